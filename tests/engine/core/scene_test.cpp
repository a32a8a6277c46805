/*
 * Exercises a scene from the outside: lookup, copying with Instantiate, deferred destruction,
 * phase hooks and the order in which components update. The tests build objects, call Load, then
 * step time by hand with Frame, because Destroy merely marks its target and the teardown comes at
 * the end of the next frame. Small components defined between the tests either hold references for
 * the copy to remap or write their lifecycle steps to a journal. A journal is declared before its
 * scene, so it is destroyed after it and shutdown can still write through the pointers the
 * components hold.
 */
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// The inactive Box sits under A and comes before the root-level Box, so a search that skipped
// inactive objects or looked at roots first would return the wrong one.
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
    // Compares addresses in sequence, so the same two objects in the other order would fail.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Box"), (std::vector<GameObject*>{&hidden, &second}));
    EXPECT_EQ(scene.Find("Nothing"), nullptr);
}

// The type is given as text, and an unknown name yields null instead of an error. The null check
// is an ASSERT because the following line dereferences the result.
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
    // Hand-written remapping: a Ref whose target was copied along moves to the copy, and one whose
    // target lies outside the tree stays as it was. A Ref added to this class needs its own line
    // here. The plain value needs none, since copying the component carries it over.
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
    // Three kinds of link: an object inside the copied tree, an object outside it, and a component
    // inside it.
    link.inside = &part;
    link.outside = &world;
    link.sibling = &partLink;
    link.value = 7;
    scene.Load();

    // Prop is a root object, while the copy is placed under World through the second argument. The
    // local position must come through unchanged by the new parent.
    GameObject& copy = scene.Instantiate(prop, &world.transform());
    EXPECT_EQ(copy.name(), "Prop");
    EXPECT_EQ(copy.tag(), "Prop");
    EXPECT_EQ(copy.transform().parent(), &world.transform());
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
    const Linked* copied = copy.GetComponent<Linked>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    // Part is Prop's one child, so child 0 of the copy is the copied Part, and both inner links
    // must lead there.
    EXPECT_EQ(copied->inside.get(), &copy.transform().GetChild(0)->gameObject());
    EXPECT_EQ(copied->outside.get(), &world);
    EXPECT_EQ(copied->sibling.get(), copy.transform().GetChild(0)->gameObject().GetComponent<Linked>());
    EXPECT_EQ(link.inside.get(), &part);  // the original is untouched
}

// The same links, declared once instead of remapped by hand; also in an array and a vector.
class Declared : public Component {
public:
    // Pointers to members name the fields, not one object's storage, so the declaration holds for
    // whichever instance is being remapped. The same call accepts a single Ref, an array and a
    // vector. The order of these calls is also the order in which ReferencedObjects lists the
    // targets.
    Declared() {
        DeclareReference(&Declared::inside);
        DeclareReference(&Declared::transforms);
        DeclareReference(&Declared::links);
    }
    Ref<GameObject> inside;
    std::array<Ref<Transform>, 2> transforms;
    std::vector<Ref<Linked>> links;
};

TEST(Scene, InstantiateRemapsDeclaredReferencesAndKeepsThoseOutsideTheCopy) {
    Scene scene;
    GameObject& world = scene.CreateObject("World");
    Linked& worldLink = world.AddComponent<Linked>();
    GameObject& prop = scene.CreateObject("Prop");
    GameObject& part = scene.CreateObject("Part", &prop.transform());
    Linked& partLink = part.AddComponent<Linked>();
    Declared& original = prop.AddComponent<Declared>();
    original.inside = &part;
    original.transforms = {&part.transform(), &world.transform()};
    // One link inside the copied tree, one outside and one null: the copy must keep all three
    // slots, with the null still in place.
    original.links = {&partLink, &worldLink, nullptr};
    scene.Load();

    GameObject& copy = scene.Instantiate(prop);
    GameObject& copiedPart = copy.transform().GetChild(0)->gameObject();
    const Declared& copied = *copy.GetComponent<Declared>();
    EXPECT_EQ(copied.inside.get(), &copiedPart);
    EXPECT_EQ(copied.transforms[0].get(), &copiedPart.transform());
    EXPECT_EQ(copied.transforms[1].get(), &world.transform());
    // Stops the test before the indexing below could run past the end of a shorter vector.
    ASSERT_EQ(copied.links.size(), 3u);
    EXPECT_EQ(copied.links[0].get(), copiedPart.GetComponent<Linked>());
    EXPECT_EQ(copied.links[1].get(), &worldLink);
    EXPECT_EQ(copied.links[2].get(), nullptr);
    // Follows the declarations: inside gives copiedPart, the two transforms give copiedPart and
    // world, and the three links give copiedPart, world and null. Components and transforms are
    // reported as the objects that own them, and duplicates and nulls are kept.
    EXPECT_EQ(copied.ReferencedObjects(), (std::vector<const GameObject*>{&copiedPart, &copiedPart, &world,
                                                                          &copiedPart, &world, nullptr}));
    EXPECT_EQ(original.inside.get(), &part);  // the original is untouched
}

// Records its destroy-step actions; the copy made by Instantiate registers only its own.
class Cleaning : public Component {
public:
    explicit Cleaning(std::string* journal) : journal_(journal) {}
    // Copies the journal pointer, so the original and its copy write into one string and their
    // entries can be compared in sequence.
    Cleaning(const Cleaning&) = default;

protected:
    // The actions capture this, so they have to be registered by the instance they act on. The
    // name is read when an action runs, not when it is registered, which is why the copy reports
    // as B although it woke before being renamed.
    void Awake() override {
        AtDestroy([this] { *journal_ += gameObject().name() + ":first "; });
        AtDestroy([this] { *journal_ += gameObject().name() + ":second "; });
    }
    void OnDestroy() override { *journal_ += gameObject().name() + ":destroy "; }
    void OnDestroyed() override { *journal_ += gameObject().name() + ":last "; }

private:
    std::string* journal_;
};

TEST(Scene, DestroyActionsRunAfterOnDestroyInReverseAndBelongToTheirComponent) {
    std::string journal;
    Scene scene;
    GameObject& original = scene.CreateObject("A");
    original.AddComponent<Cleaning>(&journal);
    scene.Load();
    GameObject& copy = scene.Instantiate(original);
    copy.SetName("B");
    // The copy registered actions too, and a B entry after this frame would mean that they had run
    // for the wrong component.
    scene.Destroy(original);
    scene.Frame(0.1f);
    EXPECT_EQ(journal, "A:destroy A:second A:first A:last ");
    journal.clear();
    // Destroying the component alone must go through the same steps, in the same order, as
    // destroying its whole object did above.
    scene.Destroy(*copy.GetComponent<Cleaning>());
    scene.Frame(0.1f);
    EXPECT_EQ(journal, "B:destroy B:second B:first B:last ");
}

TEST(Scene, InstantiateRunsCreationAndEnableAtOnce) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    GameObject& original = scene.CreateObject("Template");
    original.AddComponent<Recorder>(journal, "T");
    original.SetActive(false);
    scene.Load();
    GameObject& copy = scene.Instantiate(original);
    // Nothing has emptied the journal since the component was added, so this also shows that
    // loading the inactive original recorded nothing.
    EXPECT_EQ(journal.Take(), "");  // copied inactive
    // Awake and enable both run inside this call, with no Frame in between. There is no start
    // entry yet.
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
    // The flag is set at once, while the object itself can still be read until the frame ends.
    EXPECT_TRUE(object.isDestroyed());
    scene.Frame(0.1f);
    // From here on the object reference dangles, so the checks go through the Refs and the scene.
    // The child went with its parent although it was never destroyed by name.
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
    // Throws away what Load recorded, so the next Take begins with the frame.
    journal.Take();
    scene.Destroy(recorder);
    scene.Frame(0.1f);
    // The component was marked before its first frame, yet it still starts in that frame and is
    // torn down at the end of it.
    EXPECT_EQ(journal.Take(), "R:start R:disable R:destroy");
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("Keep"), &object);
}

TEST(Scene, PhaseHooksRunInFrameOrder) {
    Scene scene;
    std::string order;
    // Registered out of order on purpose, so the expected text can come from the phases alone.
    // Spelling out the first pair's type lets the remaining entries be bare braces.
    for (const auto& [phase, name] : {std::pair{FramePhase::EndOfFrame, "end"},
                                      {FramePhase::Input, "input"},
                                      {FramePhase::Tweens, "tweens"},
                                      {FramePhase::Physics, "physics"},
                                      {FramePhase::Render, "render"},
                                      {FramePhase::FrameStart, "start"},
                                      {FramePhase::Animation, "animation"}})
        scene.AddPhaseHook(phase, name, [&order, n = std::string(name)] { order += n + " "; });
    // A throwing hook must not cost the others their turn: all seven names still appear in the
    // order, and the exception is logged under this hook's name.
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
    // Not owned: the scene frees the component. Left null, the disable step does nothing.
    Component* sibling = nullptr;

protected:
    // Runs in the middle of a teardown, so the sibling may be asked to go while its own object is
    // already on the way out.
    void OnDisable() override {
        if (sibling) scene().Destroy(*sibling);
    }
};

TEST(Scene, ADisableStepMayDestroyASiblingWhileItsObjectIsDestroyed) {
    Journal journal;
    Scene scene;
    GameObject& object = scene.CreateObject("Mesh");
    DropsSibling& dropper = object.AddComponent<DropsSibling>();
    // Both components belong to the object destroyed below, so the sibling is requested twice:
    // once with its object and once from the disable step. It must still be torn down and freed
    // once.
    dropper.sibling = &object.AddComponent<Recorder>(journal, "Collider");
    scene.Load();
    scene.Destroy(object);
    scene.Frame(0.1f);  // under ASan: no use of the freed sibling
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Destroys come in waves, each closing the gaps it leaves in the scene's list of components: what
// stays keeps updating in creation order, once a frame, and what went never updates again.
TEST(Scene, DestroysOverSeveralFramesLeaveTheOthersUpdatingInOrder) {
    Journal journal;
    Scene scene;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = scene.CreateObject("O" + std::to_string(i));
        o.AddComponent<Recorder>(journal, std::to_string(i)).recordFrames = false;
        objects.push_back(&o);
    }
    scene.Load();
    // Frame entries are recorded from here on, once loading is over.
    for (GameObject* o : objects) o->GetComponent<Recorder>()->recordFrames = true;
    // The labels of the components that updated, in order.
    const auto updates = [&journal] {
        // Take empties the journal, so a call covers just the frames since the previous one.
        std::istringstream entries(journal.Take());
        std::string order;
        // The suffix is seven characters long, so "3:update" leaves "3". Start, disable and
        // destroy entries are dropped.
        for (std::string entry; entries >> entry;)
            if (entry.ends_with(":update")) order += entry.substr(0, entry.size() - 7);
        return order;
    };
    scene.Frame(0.1f);
    EXPECT_EQ(updates(), "01234567");
    // Two gaps in the middle of the list, with survivors before, between and after them.
    scene.Destroy(*objects[2]);
    scene.Destroy(*objects[5]);
    scene.Frame(0.1f);  // the two leave at this frame's end
    EXPECT_EQ(updates(), "01234567");
    // Now both ends: 7 is last and 0 is first. Object 0 loses its component but stays in the scene
    // itself.
    scene.Destroy(*objects[7]);
    scene.Destroy(*objects[0]->GetComponent<Recorder>());
    // Joins behind 7, which keeps its place until the frame ends, so closing that gap has to carry
    // 8 along.
    scene.CreateObject("New").AddComponent<Recorder>(journal, "8");
    scene.Frame(0.1f);
    EXPECT_EQ(updates(), "0134678");  // the new one updates from its first frame
    scene.Destroy(*objects[3]);
    scene.Frame(0.1f);
    EXPECT_EQ(updates(), "13468");
    // The destroy of 3 took effect at the end of the previous frame, leaving 1, 4, 6 and 8.
    scene.Frame(0.1f);
    EXPECT_EQ(updates(), "1468");
}

}  // namespace
}  // namespace engine
