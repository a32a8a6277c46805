// The lifecycle the game relies on: which steps run, in which order, for objects active or inactive at
// load, activated later, enabled and disabled, destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using testing::Journal;
using testing::Recorder;

// One row of the table. Each expected string holds only the steps written since the previous
// check, because Take empties the journal every time.
struct LifecycleCase {
    const char* name;
    // Builds objects before load; returns what to do after the first frame.
    std::function<std::function<void(Scene&)>(Scene&, Journal&)> build;
    const char* atLoad;       // steps run by Load
    const char* firstFrame;   // steps of frame 1
    const char* afterAction;  // steps of the action and the frame after it
};

// GoogleTest finds this overload through the namespace of LifecycleCase and uses it to show the
// parameter, so it has to stay in the same namespace as the type.
void PrintTo(const LifecycleCase& c, std::ostream* os) {
    *os << c.name;
}

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, RecordsTheStepsInOrder) {
    const LifecycleCase& c = GetParam();
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    const auto action = c.build(scene, journal);
    scene.Load();
    EXPECT_EQ(journal.Take(), c.atLoad);
    scene.Frame(0.1f);
    EXPECT_EQ(journal.Take(), c.firstFrame);
    // Steps that the action triggers directly and those of the following frame land in one string.
    // Activating an inactive object, for example, gives awake and enable from the action, then
    // start, update and late from the frame.
    action(scene);
    scene.Frame(0.1f);
    EXPECT_EQ(journal.Take(), c.afterAction);
}

// Helpers that build the cases.
Recorder& Add(Scene& scene, Journal& journal, const char* name, bool active = true,
              Transform* parent = nullptr) {
    // The object gets its active state before the component is added, and its name doubles as the
    // label in the journal. The returned reference lets a case adjust the recorder before load.
    GameObject& object = scene.CreateObject(name, parent);
    object.SetActive(active);
    return object.AddComponent<Recorder>(journal, name);
}

const LifecycleCase kCases[] = {
    {"ActiveAtLoad",
     [](Scene& s, Journal& j) {
         Add(s, j, "A");
         return [](Scene&) {};
     },
     "A:awake A:enable", "A:start A:update A:late", "A:update A:late"},
    {"InactiveAtLoadIsCreatedAtFirstActivation",
     [](Scene& s, Journal& j) {
         Add(s, j, "A", false);
         return [](Scene& scene) { scene.Find("A")->SetActive(true); };
     },
     "", "", "A:awake A:enable A:start A:update A:late"},
    {"NeverActivatedNeverCreated",
     [](Scene& s, Journal& j) {
         Add(s, j, "A", false);
         return [](Scene&) {};
     },
     "", "", ""},
    {"ChildOfInactiveParentWaitsForTheParent",
     [](Scene& s, Journal& j) {
         Recorder& parent = Add(s, j, "P", false);
         // The child is active itself but waits for its parent. Once P is switched on, awake and
         // enable run as a pair for each object, parent first, while start, update and late each
         // go through all objects before the next step begins.
         Add(s, j, "C", true, &parent.transform());
         return [](Scene& scene) { scene.Find("P")->SetActive(true); };
     },
     "", "", "P:awake P:enable C:awake C:enable P:start C:start P:update C:update P:late C:late"},
    {"DeactivateRunsDisableDepthFirst",
     [](Scene& s, Journal& j) {
         Recorder& parent = Add(s, j, "P");
         Add(s, j, "C", true, &parent.transform());
         // The parent's disable step comes before the child's. The frame that follows adds
         // nothing, as neither object is active any more.
         return [](Scene& scene) { scene.Find("P")->SetActive(false); };
     },
     "P:awake P:enable C:awake C:enable", "P:start C:start P:update C:update P:late C:late",
     "P:disable C:disable"},
    {"DisabledComponentIsCreatedButNotEnabled",
     [](Scene& s, Journal& j) {
         // A disabled component on an active object still gets awake at load. Enable, start and
         // the frame steps wait until it is switched on.
         Add(s, j, "A").SetEnabled(false);
         return [](Scene& scene) { scene.Find("A")->GetComponent<Recorder>()->SetEnabled(true); };
     },
     "A:awake", "", "A:enable A:start A:update A:late"},
    {"ReEnableRunsEnableButNotStartAgain",
     [](Scene& s, Journal& j) {
         Add(s, j, "A");
         return [](Scene& scene) {
             auto* r = scene.Find("A")->GetComponent<Recorder>();
             // Both steps run within these calls, so switching off and on again before a frame
             // still leaves a disable and an enable in the journal.
             r->SetEnabled(false);
             r->SetEnabled(true);
         };
     },
     "A:awake A:enable", "A:start A:update A:late", "A:disable A:enable A:update A:late"},
    {"DestroyIsDeferredToTheEndOfTheFrame",
     [](Scene& s, Journal& j) {
         Recorder& parent = Add(s, j, "P");
         Add(s, j, "C", true, &parent.transform());
         // The request comes before the second frame, so P and C still go through all of that
         // frame. Then every disable step runs before the first destroy step, parent first in both
         // rounds.
         return [](Scene& scene) { scene.Destroy(*scene.Find("P")); };
     },
     "P:awake P:enable C:awake C:enable", "P:start C:start P:update C:update P:late C:late",
     "P:update C:update P:late C:late P:disable C:disable P:destroy C:destroy"},
    {"DestroyOfANeverCreatedObjectRunsNothing",
     [](Scene& s, Journal& j) {
         Add(s, j, "A", false);
         // An object that never had its awake step gets neither disable nor destroy.
         return [](Scene& scene) { scene.Destroy(*scene.Find("A")); };
     },
     "", "", ""},
};

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, LifecycleTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, ComponentAddedAfterLoadStartsAtOnceAndUpdatesFromTheNextFrame) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    scene.Load();
    GameObject& object = scene.CreateObject("Late");
    // On a loaded scene AddComponent itself runs awake and enable. Start waits for the next frame,
    // just ahead of the first update.
    object.AddComponent<Recorder>(journal, "L");
    EXPECT_EQ(journal.Take(), "L:awake L:enable");
    scene.Frame(0.1f);
    EXPECT_EQ(journal.Take(), "L:start L:update L:late");
}

// A component that hides its own object when created, as the game's hidden panels do.
class HidesItself : public Component {
protected:
    void Awake() override { gameObject().SetActive(false); }
};

TEST(Lifecycle, AwakeThatDeactivatesItsObjectSkipsTheEnableSteps) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    GameObject& object = scene.CreateObject("Panel");
    // The order of the two components matters: this one wakes first and hides the object, so the
    // recorder after it gets no step during load.
    object.AddComponent<HidesItself>();
    object.AddComponent<Recorder>(journal, "R");
    scene.Load();
    scene.Frame(0.1f);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(journal.Take(), "");
    // HidesItself has had its awake step and does not get it again, or it would hide the object
    // once more. Only the recorder's postponed steps run.
    object.SetActive(true);
    EXPECT_EQ(journal.Take(), "R:awake R:enable");
}

TEST(Lifecycle, AnExceptionInOneStepIsLoggedAndTheOthersGoOn) {
    Journal journal;  // outlives the scene, whose shutdown still writes to it
    Scene scene;
    // The recorder writes a step before it throws, so failed steps appear in the journal too. A
    // goes on to its late step, and B is enabled and started in spite of its failed awake.
    Add(scene, journal, "A").throwIn = "update";
    Add(scene, journal, "B").throwIn = "awake";
    // The capture has to be in place before Load, since B throws during load.
    Log::Capture log;
    scene.Load();
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(journal.Take(),
              "A:awake A:enable B:awake B:enable A:start B:start A:update B:update A:late B:late "
              "A:update B:update A:late B:late");
    EXPECT_TRUE(log.Contains("exception in Recorder.Update on 'A': A failed in update"));
    EXPECT_TRUE(log.Contains("exception in Recorder.Awake on 'B': B failed in awake"));
    // A throws in both frames and stays enabled, so the message is logged once for each.
    EXPECT_EQ(log.Count("error: exception in Recorder.Update on 'A': A failed in update"), 2);
}

TEST(Lifecycle, ShutdownRunsDisableAndDestroyOfEverything) {
    Journal journal;
    {
        // The scene is destroyed before the journal is read, so steps repeated by its destructor
        // after Shutdown would show up. B was never active and leaves no trace.
        Scene scene;
        Add(scene, journal, "A");
        Add(scene, journal, "B", false);
        scene.Load();
        journal.Take();
        scene.Shutdown();
        EXPECT_EQ(scene.objectCount(), 0u);
    }
    EXPECT_EQ(journal.Take(), "A:disable A:destroy");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(Lifecycle, AComponentSwitchedOnByInputStartsBeforeThatFramesPhysics) {
    testing::Journal journal;
    Scene scene;
    GameObject& panel = scene.CreateObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<testing::Recorder>(journal, "P");
    // Activation runs awake and enable inside the hook. Start follows before the physics phase of
    // the same frame instead of waiting until just before update.
    scene.AddPhaseHook(FramePhase::Input, "press", [&] { panel.SetActive(true); });
    scene.AddPhaseHook(FramePhase::Physics, "contacts", [&] { journal.Write("physics"); });
    scene.Load();
    scene.Frame(0.1f);
    EXPECT_EQ(journal.Take(), "P:awake P:enable P:start physics P:update P:late");
}

}  // namespace
}  // namespace engine
