// The joystick's helpers: GameJoystick's pop and shrink (scale only, active state untouched), its
// creation and enable steps; ChangeStickPos placing the on-screen joystick over its object 0.6 s
// after each enable; Stick's tilt by the axis.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/input/key.h"
#include "game/ride/change_stick_pos.h"
#include "game/ride/game_joystick.h"
#include "game/ride/stick.h"
#include "tests/game/ride/ride_fixture.h"

namespace game {
namespace {

using engine::Vector3;

// --- GameJoystick ---

class GameJoystickTest : public testing::RideTest {
protected:
    // A place away from the origin, so that the logged position and a later move of the object can
    // be told from defaults.
    GameJoystickTest() { widget.transform().SetPosition(Vector3(1.0f, 2.0f, 3.0f)); }
    float ScaleX() const { return widget.transform().localScale().x; }
    /// Runs `seconds` and returns the largest scale seen on the way.
    float RunWatchingScale(float seconds) {
        // Starts from the scale before the first frame, so a peak already reached counts too.
        float peak = ScaleX();
        // The added 0.5 rounds to the nearest whole frame; without it a quotient just under 24
        // would be cut to 23.
        for (int i = 0, n = static_cast<int>(seconds / testing::kFrame + 0.5f); i < n; ++i) {
            Frame();
            peak = std::max(peak, ScaleX());
        }
        return peak;
    }

    engine::GameObject& widget = scene.CreateObject("JoystickModel");
    GameJoystick& gameJoystick = widget.AddComponent<GameJoystick>();
};

TEST_F(GameJoystickTest, CreationHidesItAndLogsWhereItIs) {
    // The capture has to exist before Load, because the position is logged while the scene loads.
    engine::Log::Capture log;
    Load();
    EXPECT_FALSE(widget.activeSelf());
    EXPECT_EQ(widget.transform().localScale(), Vector3(0.0f));
    EXPECT_EQ(log.Count("(1.00, 2.00, 3.00)"), 1);
}

TEST_F(GameJoystickTest, ShowPopsOnlyTheScaleOfTheHiddenObject) {
    Load();
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    // Partway through the pop: the scale has left 0 but not yet reached its peak of 1.2.
    Run(0.1f);
    EXPECT_GT(ScaleX(), 0.0f);
    EXPECT_LT(ScaleX(), 1.2f);
    // The scale overshoots to 1.2 and has settled on 1 by the end of these 0.4 s. The object is
    // inactive throughout, so the animation must not depend on it being active.
    EXPECT_NEAR(RunWatchingScale(0.4f), 1.2f, 1e-4f);
    EXPECT_EQ(widget.transform().localScale(), Vector3(1.0f));
    EXPECT_FALSE(widget.activeSelf()) << "nothing becomes visible";
    // Showing leaves the position alone, unlike enabling, which moves the object to a fixed spot.
    EXPECT_EQ(widget.transform().position(), Vector3(1.0f, 2.0f, 3.0f));

    EventCenter::Broadcast(MyEventType::HideJoystick);
    // Halfway down after 0.15 s, and at 0 by 0.35 s.
    Run(0.15f);
    EXPECT_GT(ScaleX(), 0.0f);
    EXPECT_LT(ScaleX(), 1.0f);
    Run(0.2f);
    EXPECT_EQ(widget.transform().localScale(), Vector3(0.0f));
    EXPECT_FALSE(widget.activeSelf());
}

TEST_F(GameJoystickTest, HideKeepsAnActiveObjectActive) {
    Load();
    widget.SetActive(true);
    // Enabling starts a pop of its own; it has to finish first so that the hide begins from a
    // settled scale of 1.
    Run(0.5f);
    EventCenter::Broadcast(MyEventType::HideJoystick);
    Run(0.4f);
    EXPECT_EQ(widget.transform().localScale(), Vector3(0.0f));
    EXPECT_TRUE(widget.activeSelf());
}

TEST_F(GameJoystickTest, EachEnablePlacesItAndPopsIt) {
    Load();
    widget.SetActive(true);
    // Checked with no frame in between, so the placing must happen during the enable itself.
    EXPECT_EQ(widget.transform().position(), Vector3(0.26f, 0.0f, -2.4f));
    EXPECT_NEAR(RunWatchingScale(0.5f), 1.2f, 1e-4f);
    EXPECT_EQ(widget.transform().localScale(), Vector3(1.0f));

    widget.SetActive(false);
    // Position and scale are both spoiled while the object is inactive, so the second enable has
    // to restore them rather than find them still right.
    widget.transform().SetPosition(Vector3(5.0f));
    widget.transform().SetLocalScale(Vector3(0.0f));
    widget.SetActive(true);
    EXPECT_EQ(widget.transform().position(), Vector3(0.26f, 0.0f, -2.4f));
    Run(0.5f);
    EXPECT_EQ(widget.transform().localScale(), Vector3(1.0f));
}

TEST_F(GameJoystickTest, DestroyStopsItsTweensAndListensNoMore) {
    engine::Log::Capture log;
    Load();
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    // Stops in the middle of the pop, so a tween is still running when the object is destroyed.
    Run(0.1f);
    scene.Destroy(widget);
    Frame();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EventCenter::Broadcast(MyEventType::ShowJoystick);  // no listener left: nothing happens
    EventCenter::Broadcast(MyEventType::HideJoystick);
    EXPECT_EQ(tweens.ActiveCount(), 0);
    // Looks at the captured lines one by one, so that a failure prints the offending line.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
}

// --- ChangeStickPos ---

class ChangeStickPosTest : public testing::RideTest {
protected:
    // The anchor begins inactive, so loading the scene does not start its delay; a test starts it
    // by enabling the anchor. The camera is a plain pointer because it is made here in the body,
    // while the anchor and its component are bound as members before the body runs.
    ChangeStickPosTest() {
        engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.transform().SetPosition(Vector3(0.0f, 1.0f, 5.0f));
        camera = &cameraObject.AddComponent<engine::Camera>();
        anchor.transform().SetPosition(Vector3(0.5f, 0.0f, 0.0f));
        anchor.SetActive(false);
        placer.joyStick = &joystick.transform();
    }
    Vector3 StickPosition() const { return joystick.transform().position(); }

    engine::Camera* camera = nullptr;
    engine::GameObject& anchor = scene.CreateObject("StickAnchor");
    ChangeStickPos& placer = anchor.AddComponent<ChangeStickPos>();
};

// Compares by component, so a failure shows which axis is off.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(ChangeStickPosTest, PlacesTheJoystickOnItsScreenPoint06SecondsAfterEachEnable) {
    Load();
    const Vector3 before = StickPosition();
    anchor.SetActive(true);
    // The 0.5 s and the following 0.2 s bracket the delay of 0.6 s: no move at 0.5, done by 0.7.
    Run(0.5f);
    EXPECT_EQ(StickPosition(), before);
    Run(0.2f);
    const Vector3 expected = camera->WorldToScreenPoint(anchor.transform().position());
    // Guards the comparison below: the anchor has to have a positive depth for the camera for its
    // screen point to mean anything.
    ASSERT_GT(expected.z, 0.0f);
    ExpectNear(StickPosition(), expected);

    anchor.SetActive(false);
    // Moved before the second enable, so the old screen point still holding after 0.5 s shows that
    // the new delay runs in full.
    anchor.transform().SetPosition(Vector3(-0.5f, 0.5f, 1.0f));
    anchor.SetActive(true);
    Run(0.5f);
    ExpectNear(StickPosition(), expected);
    Run(0.2f);
    ExpectNear(StickPosition(), camera->WorldToScreenPoint(anchor.transform().position()));
}

TEST_F(ChangeStickPosTest, WithoutACameraTheJoystickStaysAndAWarningSaysWhy) {
    // Disabled rather than removed: a camera that is present but switched off must count as no
    // camera.
    camera->SetEnabled(false);
    Load();
    const Vector3 before = StickPosition();
    // Captures from here on, so the warning has to come from the enable below and not from
    // loading.
    engine::Log::Capture log;
    anchor.SetActive(true);
    Run(0.7f);
    EXPECT_EQ(StickPosition(), before);
    EXPECT_TRUE(log.Contains("no main camera"));
}

// --- Stick ---

struct TiltCase {
    const char* name;
    float deflection;  // of the drag; 0 with keyRight false means released
    bool keyLeft;
    bool keyRight;
    // Expected local x angle in degrees, which is -90 plus 30 times the axis: half right gives -90
    // + 15 = -75, full left -90 - 30 = -120.
    float pitch;
};

void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

class StickTilt : public testing::RideTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(StickTilt, FollowsTheAxis) {
    const TiltCase& c = GetParam();
    engine::GameObject& model = scene.CreateObject("Stick");
    // Starts with a yaw and a roll, which the expected rotation lacks: the component must set the
    // whole local rotation, not just add a pitch.
    model.transform().SetLocalEulerAngles(Vector3(0.0f, 45.0f, 10.0f));
    Stick& stick = model.AddComponent<Stick>();
    stick.virtualJoystick = &joystick;
    Load();
    // A zero deflection skips the drag altogether, so the released and the key cases run with an
    // untouched stick.
    if (c.deflection != 0.0f) HoldStick(c.deflection);
    if (c.keyLeft) input.InjectKeyDown(engine::Key::Left);
    if (c.keyRight) input.InjectKeyDown(engine::Key::Right);
    Run(3 * testing::kFrame);
    // Rotations are compared, not Euler angles: at a pitch of -90 yaw and roll cannot be told
    // apart, and one rotation can be read back as different angles.
    EXPECT_TRUE(engine::SameRotation(model.transform().localRotation(),
                                     engine::EulerToQuaternion(Vector3(c.pitch, 0.0f, 0.0f)), 1e-5f))
        << "local Euler " << model.transform().localEulerAngles().x << " "
        << model.transform().localEulerAngles().y << " " << model.transform().localEulerAngles().z;
}

INSTANTIATE_TEST_SUITE_P(Stick, StickTilt,
                         ::testing::Values(TiltCase{"Released", 0.0f, false, false, -90.0f},
                                           TiltCase{"FullLeft", 0.0f, true, false, -120.0f},
                                           TiltCase{"FullRight", 0.0f, false, true, -60.0f},
                                           TiltCase{"HalfRightDrag", 0.5f, false, false, -75.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
