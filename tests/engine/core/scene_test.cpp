#include <gtest/gtest.h>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

TEST(Scene, FindsByNameAndTagInHierarchyOrderActiveOrNot) {
    Scene scene;
    GameObject& a = scene.CreateObject("A");
    GameObject& hidden = scene.CreateObject("Box", &a.transform());
    hidden.SetTag("Box");
    hidden.SetActive(false);
    GameObject& second = scene.CreateObject("Box");
    second.SetTag("Box");
    EXPECT_EQ(scene.Find("Box"), &hidden);
    EXPECT_EQ(scene.FindWithTag("Box"), &hidden);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Box"), (std::vector<GameObject*>{&hidden, &second}));
    EXPECT_EQ(scene.Find("Nothing"), nullptr);
}

TEST(Scene, FindsTheFirstObjectCarryingAComponentType) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    scene.CreateObject("Plain");
    scene.CreateObject("Carrier").AddComponent<Recorder>(journal, "R");
    GameObject* found = scene.FindByComponentType("Recorder");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name(), "Carrier");
    EXPECT_EQ(scene.FindByComponentType("Missing"), nullptr);
}

// A component with references inside and outside its tree.
class Linked : public Component {
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Linked> sibling;
    int value = 0;

protected:
    void RemapReferences(const CloneMap& map) override {
        inside.Remap(map);
        outside.Remap(map);
        sibling.Remap(map);
    }
};

TEST(Scene, InstantiateCopiesTheTreeAndRemapsReferencesInsideIt) {
    Scene scene;
    GameObject& world = scene.CreateObject("World");
    GameObject& prop = scene.CreateObject("Prop");
    prop.SetTag("Prop");
    prop.transform().SetLocalPosition({1, 2, 3});
    GameObject& part = scene.CreateObject("Part", &prop.transform());
    Linked& link = prop.AddComponent<Linked>();
    Linked& partLink = part.AddComponent<Linked>();
    link.inside = &part;
    link.outside = &world;
    link.sibling = &partLink;
    link.value = 7;
    scene.Load();

    GameObject& copy = scene.Instantiate(prop, &world.transform());
    EXPECT_EQ(copy.name(), "Prop");
    EXPECT_EQ(copy.tag(), "Prop");
    EXPECT_EQ(copy.transform().parent(), &world.transform());
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
    const Linked* copied = copy.GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copied->inside.get(), &copy.transform().GetChild(0)->gameObject());
    EXPECT_EQ(copied->outside.get(), &world);
    EXPECT_EQ(copied->sibling.get(), copy.transform().GetChild(0)->gameObject().GetComponent<Linked>());
    EXPECT_EQ(link.inside.get(), &part);  // the original is untouched
}

TEST(Scene, InstantiateRunsCreationAndEnableAtOnce) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    GameObject& original = scene.CreateObject("Template");
    original.AddComponent<Recorder>(journal, "T");
    original.SetActive(false);
    scene.Load();
    GameObject& copy = scene.Instantiate(original);
    EXPECT_EQ(journal.Take(), "");  // copied inactive
    copy.SetActive(true);
    EXPECT_EQ(journal.Take(), "T:awake T:enable");
}

TEST(Scene, RefsTurnNullOnceTheObjectIsGone) {
    Scene scene;
    GameObject& object = scene.CreateObject("Doomed");
    scene.CreateObject("Child", &object.transform());
    Ref<GameObject> ref = &object;
    Ref<Transform> child = object.transform().GetChild(0);
    scene.Load();
    scene.Destroy(object);
    EXPECT_TRUE(ref);  // deferred to the end of the frame
    EXPECT_TRUE(object.isDestroyed());
    scene.Frame(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(child);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(scene.Find("Child"), nullptr);
}

TEST(Scene, DestroyingAComponentLeavesItsObject) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    GameObject& object = scene.CreateObject("Keep");
    Recorder& recorder = object.AddComponent<Recorder>(journal, "R");
    recorder.recordFrames = false;
    scene.Load();
    journal.Take();
    scene.Destroy(recorder);
    scene.Frame(0.1f);
    EXPECT_EQ(journal.Take(), "R:start R:disable R:destroy");
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("Keep"), &object);
}

TEST(Scene, PhaseHooksRunInFrameOrder) {
    Scene scene;
    std::string order;
    for (const auto& [phase, name] : {std::pair{FramePhase::EndOfFrame, "end"},
                                      {FramePhase::Input, "input"},
                                      {FramePhase::Tweens, "tweens"},
                                      {FramePhase::Physics, "physics"},
                                      {FramePhase::Render, "render"},
                                      {FramePhase::FrameStart, "start"},
                                      {FramePhase::Animation, "animation"}})
        scene.AddPhaseHook(phase, name, [&order, n = std::string(name)] { order += n + " "; });
    scene.AddPhaseHook(FramePhase::Input, "broken", [] { throw std::runtime_error("hook failed"); });
    Log::Capture log;
    scene.Load();
    scene.Frame(0.1f);
    EXPECT_EQ(order, "start input physics tweens animation render end ");
    EXPECT_TRUE(log.Contains("exception in broken: hook failed"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Destroys a sibling component from its disable step, as a component that owns a collider does.
class DropsSibling : public Component {
public:
    Component* sibling = nullptr;

protected:
    void OnDisable() override {
        if (sibling) scene().Destroy(*sibling);
    }
};

TEST(Scene, ADisableStepMayDestroyASiblingWhileItsObjectIsDestroyed) {
    Journal journal;
    Scene scene;
    GameObject& object = scene.CreateObject("Mesh");
    DropsSibling& dropper = object.AddComponent<DropsSibling>();
    dropper.sibling = &object.AddComponent<Recorder>(journal, "Collider");
    scene.Load();
    scene.Destroy(object);
    scene.Frame(0.1f);  // under ASan: no use of the freed sibling
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace engine
