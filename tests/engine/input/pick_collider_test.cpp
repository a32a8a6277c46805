// Pick colliders seen through a real camera: which collider a press reaches, and that the drags and
// the release follow the pressed one only.
#include "engine/input/pick_collider.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.h"
#include "tests/engine/input/pointer_journal.h"

namespace engine {
namespace {

using testing::CameraScene;
using testing::PointerProbe;
using testing::RecordingConsumer;

// The fixture inherits the scene helper, so tests use `journal`, `scene` and `input` by bare name,
// and each TEST_F starts with a fresh scene. A test adds targets, loads the scene, injects pointer
// events and steps frames, then compares the journal. Take() also empties the journal, so an
// expectation covers only what arrived since the previous one.
class PickColliderTest : public ::testing::Test, protected CameraScene {
protected:
    // Takes a world point and projects it through the camera, so a press has to find its way back
    // from screen coordinates to a collider.
    void Press(const Vector3& world) { input.InjectPointerDown(ScreenOf(world)); }
};

// A component that is no pointer receiver.
class Bystander : public Component {};

TEST_F(PickColliderTest, PressDragsAndReleaseReachThePressedCollidersReceiversOnly) {
    PickCollider& a = AddTarget("A", {-2, 0, 0});
    // Sits between A's two probes, so delivery has to step over a component that is no receiver
    // and still go on to A2.
    a.gameObject().AddComponent<Bystander>();
    a.gameObject().AddComponent<PointerProbe>(journal, "A2");
    // The child has a probe but no collider. "child" is in none of the expected texts: a press on
    // A stays on A's own object and does not go down the hierarchy.
    scene.CreateObject("A child", &a.transform()).AddComponent<PointerProbe>(journal, "child");
    AddTarget("B", {2, 0, 0});
    scene.Load();

    // The frame of the press already brings a first drag after the down. Receivers are served in
    // the order they were added, and both get the down before either gets the drag.
    Press({-2, 0, 0});
    Frame();
    EXPECT_EQ(journal.Take(), "A:down A2:down A:drag A2:drag");
    Frame();
    EXPECT_EQ(journal.Take(), "A:drag A2:drag") << "held without moving still drags";
    input.InjectPointerMove(ScreenOf({2, 0, 0}));  // over B
    Frame();
    EXPECT_EQ(journal.Take(), "A:drag A2:drag");
    input.InjectPointerUp();  // released over B: still A's release
    Frame();
    EXPECT_EQ(journal.Take(), "A:up A2:up");

    // The journal is read once after press and release, so a down, a drag or a stray up would each
    // show.
    Press({0, 3, 0});  // between them: nothing there
    Frame();
    input.InjectPointerUp();
    Frame();
    EXPECT_EQ(journal.Take(), "");
}

// Near's centre is 8 units from the camera and Far's is 10, so Near should win wherever both are
// under the pointer.
TEST(PickColliders, TheNearerOfTwoOverlappingCollidersWins) {
    // The far collider is the larger: a press beside the near one, still on the far one, goes to it.
    struct Case {
        const char* name;
        bool nearFirst;  // registration order must not matter
        Vector3 pressAt;
        const char* reached;
    };
    // In the last case the ray from (0, 0, 10) to (1.5, 0, 0) passes z = 2 at x = 1.2, outside
    // Near's radius of 0.5, while the point itself lies within Far's radius of 2.
    const Case cases[] = {
        {"near made first, press the overlap", true, {0, 0, 0}, "Near:down Near:drag"},
        {"far made first, press the overlap", false, {0, 0, 0}, "Near:down Near:drag"},
        {"press the far one beside the near one", false, {1.5f, 0, 0}, "Far:down Far:drag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScene s;
        auto addNear = [&] { s.AddTarget("Near", {0, 0, 2}, 0.5f); };
        auto addFar = [&] { s.AddTarget("Far", {0, 0, 0}, 2.0f); };
        if (c.nearFirst) {
            addNear();
            addFar();
        } else {
            addFar();
            addNear();
        }
        s.scene.Load();
        s.input.InjectPointerDown(s.ScreenOf(c.pressAt));
        s.Frame();
        EXPECT_EQ(s.journal.Take(), c.reached);
    }
}

// How a collider is taken out of picking and put back.
struct SwitchCase {
    const char* name;
    // `off` and `on` have to undo each other, since the tests switch the same collider off and
    // back on and then expect it to be picked again.
    std::function<void(PickCollider&)> off;
    std::function<void(PickCollider&)> on;
};

// The parent entry follows transform().parent(), so the tests that use this table create their
// target under a parent object in every case.
const SwitchCase kSwitches[] = {
    {"collider disabled", [](PickCollider& c) { c.SetEnabled(false); },
     [](PickCollider& c) { c.SetEnabled(true); }},
    {"object inactive", [](PickCollider& c) { c.gameObject().SetActive(false); },
     [](PickCollider& c) { c.gameObject().SetActive(true); }},
    {"parent inactive", [](PickCollider& c) { c.transform().parent()->gameObject().SetActive(false); },
     [](PickCollider& c) { c.transform().parent()->gameObject().SetActive(true); }},
};

// A larger collider behind the switched one shows that a switched-off collider does not even block.
TEST(PickColliders, ADisabledColliderOrInactiveObjectGetsNothing) {
    // Switched off before the load, the collider first becomes enabled at `on`. Switched off after
    // it, the collider had already been enabled and has to drop out.
    for (const bool beforeLoad : {true, false}) {
        for (const SwitchCase& c : kSwitches) {
            SCOPED_TRACE(std::string(c.name) + (beforeLoad ? ", before load" : ", after load"));
            CameraScene s;
            Transform& parent = s.scene.CreateObject("Parent").transform();
            PickCollider& target = s.AddTarget("T", {0, 0, 1}, 0.5f, &parent);
            // Taken as a ball, Back reaches forward to z = 2, past the target's 1.5. The target's
            // expected win therefore fits nearness by centre, 9 units from the camera against 11,
            // and not by front surface.
            s.AddTarget("Back", {0, 0, -1}, 3.0f);
            if (beforeLoad) c.off(target);
            s.scene.Load();
            if (!beforeLoad) c.off(target);

            s.input.InjectPointerDown(s.ScreenOf({0, 0, 1}));
            s.Frame();
            s.input.InjectPointerUp();
            s.Frame();
            EXPECT_EQ(s.journal.Take(), "Back:down Back:drag Back:up");

            c.on(target);
            s.input.InjectPointerDown(s.ScreenOf({0, 0, 1}));
            s.Frame();
            s.input.InjectPointerUp();
            s.Frame();
            EXPECT_EQ(s.journal.Take(), "T:down T:drag T:up") << "switched back on, it is picked again";
        }
    }
}

TEST(PickColliders, AColliderSwitchedOffWhileHeldGetsNoMoreOfThatPress) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        CameraScene s;
        Transform& parent = s.scene.CreateObject("Parent").transform();
        PickCollider& target = s.AddTarget("T", {0, 0, 0}, 0.5f, &parent);
        s.scene.Load();
        s.input.InjectPointerDown(s.ScreenOf({0, 0, 0}));
        s.Frame();
        EXPECT_EQ(s.journal.Take(), "T:down T:drag");

        c.off(target);
        s.Frame();
        // These are screen coordinates, well away from the target at the middle of the screen: a
        // move must not revive the drags either.
        s.input.InjectPointerMove({100, 100});
        s.Frame();
        EXPECT_EQ(s.journal.Take(), "") << "no drags once switched off";
        c.on(target);  // back on while the same press is still held
        s.Frame();
        s.input.InjectPointerUp();
        s.Frame();
        EXPECT_EQ(s.journal.Take(), "") << "nothing more for the press it lost, not even the release";

        // The release above ended the lost press, so this one starts with nothing left over from
        // it.
        s.input.InjectPointerDown(s.ScreenOf({0, 0, 0}));
        s.Frame();
        EXPECT_EQ(s.journal.Take(), "T:down T:drag") << "a new press reaches it";
    }
}

TEST_F(PickColliderTest, AColliderDestroyedWhileHeldGetsNothingMore) {
    PickCollider& target = AddTarget("T", {0, 0, 0});
    scene.Load();
    Press({0, 0, 0});
    Frame();
    journal.Take();
    // Destroy() takes effect at the end of the next frame, which is where the one expected drag
    // comes from. `target` must not be used after that frame.
    scene.Destroy(target.gameObject());
    Frame();  // the object goes at the end of this frame
    Frame();
    input.InjectPointerUp();
    Frame();
    EXPECT_EQ(journal.Take(), "T:drag") << "only the drag of the frame it was destroyed in";
}

TEST(PickColliders, TheUiTakesThePressBeforeTheColliders) {
    struct Case {
        bool uiTakes;
        const char* press;
        const char* release;
    };
    // (270,600) is the middle of the 540 x 1200 screen, where the camera sees the origin. A
    // consumer that declines the press still sees its down, but gets neither drags nor the
    // release.
    const Case cases[] = {
        {true, "ui:down(270,600) ui:drag(270,600)", "ui:up(270,600)"},
        {false, "ui:down(270,600) T:down T:drag", "T:up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uiTakes ? "the UI takes it" : "the UI lets it through");
        CameraScene s;
        s.AddTarget("T", {0, 0, 0});
        s.scene.Load();  // the colliders join the input as World consumers here
        RecordingConsumer ui(s.journal, "ui", c.uiTakes);
        s.input.AddConsumer(ui, PointerPriority::Ui);  // added after the colliders, asked before them
        s.input.InjectPointerDown(s.ScreenOf({0, 0, 0}));
        s.Frame();
        EXPECT_EQ(s.journal.Take(), c.press);
        s.input.InjectPointerUp();
        s.Frame();
        EXPECT_EQ(s.journal.Take(), c.release);
        // `ui` is declared after the scene and so is destroyed before it, hence it leaves the
        // input first. The checks above are EXPECT, not ASSERT, so a failed one still gets here.
        s.input.RemoveConsumer(ui);
    }
}

// Overrides the down step only, so the drag and the release do nothing here.
class Thrower : public Component, public PointerReceiver {
public:
    void OnPointerDown() override { throw std::runtime_error("boom"); }
};

TEST_F(PickColliderTest, AReceiverThatThrowsIsLoggedAndTheOthersStillReceive) {
    PickCollider& target = AddTarget("T", {0, 0, 0});
    target.gameObject().AddComponent<Thrower>();
    target.gameObject().AddComponent<PointerProbe>(journal, "after");
    scene.Load();
    // The capture has to exist before the press, as the exception is logged while the frame
    // delivers it.
    Log::Capture log;
    Press({0, 0, 0});
    Frame();
    input.InjectPointerUp();
    Frame();
    // Thrower stands between the two probes, so "after:down" shows that delivery went on past the
    // exception, and the later steps show that the press itself survived it.
    EXPECT_EQ(journal.Take(), "T:down after:down T:drag after:drag T:up after:up");
    EXPECT_TRUE(log.Contains("exception in Thrower.OnPointerDown on 'T': boom"));
}

}  // namespace
}  // namespace engine
