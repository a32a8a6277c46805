// The ride's own aids on the joystick's touch area: JoystickArea, which lets the area take the pointer
// only between ShowJoystick and HideJoystick, and SteerHint, which shows the steer hint from the ride's
// start until the player first steers.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>

#include "engine/input/key.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "game/ride/joystick_area.h"
#include "game/ride/steer_hint.h"
#include "tests/game/ride/ride_fixture.h"

namespace game {
namespace {

using engine::Vector2;

// --- JoystickArea ---

class JoystickAreaTest : public testing::RideTest {
protected:
    // `joystick` is built by the RideTest base, so it exists by the time `area` is added to its
    // object. The reference is set here, before any test calls Load().
    JoystickAreaTest() { area.joystick = &joystick; }
    /// Whether a press at the joystick's centre is the UI's (and so never reaches the world behind).
    bool TakesThePointer() { return ui.Raycast(kStickCentre) != nullptr; }

    JoystickArea& area = joystick.gameObject().AddComponent<JoystickArea>();
};

// The steps run on one scene without a reset, so each starts from the state the last one left.
// That is how the repeated hide and show are tested: the second event must leave the area as the
// first did.
TEST_F(JoystickAreaTest, TakesThePointerAndSteersOnlyBetweenShowAndHide) {
    struct Step {
        const char* name;
        MyEventType event;  // broadcast before the step's checks, unless it is MyEventType(-1)
        bool open;
    };
    // A value outside the real events, used as a mark for "send nothing". The first step needs it
    // to check the state that Load() alone leaves.
    const MyEventType none = static_cast<MyEventType>(-1);
    const Step steps[] = {
        {"closed from the start", none, false},
        {"a ride starts", MyEventType::ShowJoystick, true},
        {"the drop", MyEventType::HideJoystick, false},
        {"a second hide", MyEventType::HideJoystick, false},
        {"the next ride", MyEventType::ShowJoystick, true},
        {"a second show", MyEventType::ShowJoystick, true},
        {"the count-down ends", MyEventType::HideJoystick, false},
    };
    Load();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.event != none) EventCenter::Broadcast(step.event);
        Frame();
        EXPECT_EQ(area.isOpen(), step.open);
        EXPECT_EQ(TakesThePointer(), step.open);
        // Full deflection moves the pointer from (270, 300) to (370, 300), one radius of 100 to
        // the right, so an open joystick reads 1. While closed, the same press must give 0.
        HoldStick(1.0f);
        Frame();
        EXPECT_FLOAT_EQ(joystick.Horizontal(), step.open ? 1.0f : 0.0f);
        // The pointer goes up in the same frame as the key goes down, so the -1 can only come from
        // the arrow key and not from the drag to the right.
        input.InjectPointerUp();
        input.InjectKeyDown(engine::Key::Left);
        Frame();
        EXPECT_FLOAT_EQ(joystick.Horizontal(), step.open ? -1.0f : 0.0f) << "the arrow keys";
        // The key is let go and a frame passes, so that no input is still held when the next step
        // begins.
        input.InjectKeyUp(engine::Key::Left);
        Frame();
    }
}

TEST_F(JoystickAreaTest, AHideDuringADragEndsItAndLeavesOtherChildrenAlone) {
    engine::RectTransform& other = engine::CreateUiObject(scene, "Label", &joystick.transform());
    auto& label = other.gameObject().AddComponent<engine::Image>();
    // Set to false before Load() so that a show which switched on the raycast target of every
    // child would be caught by the last check.
    label.raycastTarget = false;
    Load();
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    HoldStick(0.8f);
    Run(0.1f);
    // The drag must be steering before the hide, or the zero that follows would prove nothing.
    ASSERT_GT(joystick.Horizontal(), 0.5f);
    EventCenter::Broadcast(MyEventType::HideJoystick);
    Frame();
    EXPECT_EQ(joystick.Horizontal(), 0.0f) << "the drag in progress ends";
    EXPECT_FALSE(joystick.isPressed());
    // The test never releases the pointer, so it is still down when the area opens again. The zero
    // shows that the joystick waits for a new press instead of picking up the held one.
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    Frame();
    EXPECT_EQ(joystick.Horizontal(), 0.0f) << "the old press does not come back";
    EXPECT_FALSE(label.raycastTarget) << "a child that is neither base nor handle keeps its own setting";
}

// --- SteerHint ---

class SteerHintTest : public testing::RideTest {
protected:
    SteerHintTest() {
        engine::RectTransform& made = engine::CreateUiObject(scene, "SteerHint", &canvas.transform());
        arrowRect = &engine::CreateUiObject(scene, "SteerArrow", &made.transform());
        // The rest position is away from zero on both axes, so a sway around 0 instead of around
        // the arrow's own place would fail the checks, as would a return to the origin.
        arrowRect->SetAnchoredPosition(Vector2(5.0f, 40.0f));
        hint = &made.gameObject().AddComponent<SteerHint>();
        hint->joystick = &joystick;
        hint->arrow = arrowRect;
    }
    // The hint's visibility is read from its scale: 0 is hidden, 1 is fully shown, and values
    // between are the way from one to the other.
    [[nodiscard]] float Scale() const { return hint->transform().localScale().x; }
    /// Runs `seconds`; returns the arrow's lowest and highest x on the way.
    std::pair<float, float> RunWatchingArrow(float seconds) {
        float low = arrowRect->anchoredPosition().x, high = low;
        // Adding 0.5 before the cast rounds to the nearest frame, so float error cannot drop one:
        // 2 seconds is 120 frames.
        for (int i = 0, n = static_cast<int>(seconds / testing::kFrame + 0.5f); i < n; ++i) {
            Frame();
            low = std::min(low, arrowRect->anchoredPosition().x);
            high = std::max(high, arrowRect->anchoredPosition().x);
        }
        return {low, high};
    }
    // A short steer to 0.6 of the radius and back. The frame between the press and the release is
    // needed for the deflection to be seen at all.
    void Steer() {
        HoldStick(0.6f);
        Frame();
        input.InjectPointerUp();
        Frame();
    }

    SteerHint* hint = nullptr;
    engine::RectTransform* arrowRect = nullptr;
};

TEST_F(SteerHintTest, ShowsAfterTheRideStartsAndSwaysUntilTheFirstSteer) {
    Load();
    EXPECT_EQ(Scale(), 0.0f) << "hidden before the ride";
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    // Stops 0.1 seconds short of the delay. The next run ends 0.4 seconds past it, which leaves
    // time for the hint to grow to its full scale.
    Run(hint->delay - 0.1f);
    EXPECT_EQ(Scale(), 0.0f) << "it waits for the riding view";
    Run(0.5f);
    EXPECT_TRUE(hint->isShown());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    // The run has to take in both ends of the sway, so a much slower sway would need a longer one.
    const auto [low, high] = RunWatchingArrow(2.0f);
    EXPECT_NEAR(low, 5.0f - hint->sway, 0.5f) << "the arrow sways to the left";
    EXPECT_NEAR(high, 5.0f + hint->sway, 0.5f) << "and to the right";
    EXPECT_TRUE(hint->isShown()) << "a released joystick keeps it";

    Steer();
    Run(0.3f);
    EXPECT_FALSE(hint->isShown());
    EXPECT_TRUE(hint->hasSteered());
    EXPECT_EQ(Scale(), 0.0f);
    // Compared exactly, so the arrow must be put back at its rest position and not merely left
    // near it.
    EXPECT_EQ(arrowRect->anchoredPosition(), Vector2(5.0f, 40.0f)) << "the arrow back at rest";
    Run(1.0f);
    EXPECT_EQ(arrowRect->anchoredPosition(), Vector2(5.0f, 40.0f)) << "and still";

    EventCenter::Broadcast(MyEventType::HideJoystick);
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    Run(hint->delay + 0.5f);
    EXPECT_EQ(Scale(), 0.0f) << "a player who has steered is not told again";
}

struct EarlyCase {
    const char* name;
    bool steerEarly;  // the player steers before the hint has appeared
    bool hideEarly;   // the ride ends before the hint has appeared
    bool shownAfterDelay;
    bool shownNextRide;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EarlyCase. Failed cases are then shown by name instead of as raw bytes.
void PrintTo(const EarlyCase& c, std::ostream* os) {
    *os << c.name;
}

class SteerHintEarly : public SteerHintTest, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(SteerHintEarly, TheRideEndingOrAnEarlySteerDecideWhetherItShows) {
    const EarlyCase& c = GetParam();
    Load();
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    // Must stay shorter than the hint's delay, or the steer and the hide below would no longer
    // come early.
    Run(0.2f);
    if (c.steerEarly) Steer();
    if (c.hideEarly) EventCenter::Broadcast(MyEventType::HideJoystick);
    Run(hint->delay + 0.5f);
    EXPECT_EQ(hint->isShown(), c.shownAfterDelay);
    EXPECT_EQ(Scale(), c.shownAfterDelay ? 1.0f : 0.0f);
    // Sent in every case, so for a ride that ended early it is a second hide. The 0.3 seconds
    // after it let a shown hint shrink away before the next ride.
    EventCenter::Broadcast(MyEventType::HideJoystick);
    Run(0.3f);
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    Run(hint->delay + 0.5f);
    EXPECT_EQ(hint->isShown(), c.shownNextRide);
    EXPECT_EQ(Scale(), c.shownNextRide ? 1.0f : 0.0f);
}

// After the name, the flags are steerEarly, hideEarly, shownAfterDelay and shownNextRide. An early
// steer rules out both rides, while an early hide costs only the current one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SteerHintEarly,
    ::testing::Values(EarlyCase{"a player who steers at once never sees it", true, false, false, false},
                      EarlyCase{"a ride that ends before it appeared drops it; the next ride shows it", false,
                                true, false, true},
                      EarlyCase{"a ride left alone shows it, and the next one again", false, false, true,
                                true}));

TEST_F(SteerHintTest, HideShrinksItAwayAndTheNextRideShowsItAgain) {
    Load();
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    Run(hint->delay + 0.5f);
    ASSERT_TRUE(hint->isShown());
    EventCenter::Broadcast(MyEventType::HideJoystick);
    // Checked partway through the shrinking: at 0.1 seconds some scale must be left, and by 0.4
    // seconds none. A hide that took effect at once would fail here.
    Run(0.1f);
    EXPECT_GT(Scale(), 0.0f) << "it shrinks";
    Run(0.3f);
    EXPECT_EQ(Scale(), 0.0f);
    // The end of a ride does not count as steering, which is why the next ride may show the hint
    // again.
    EXPECT_FALSE(hint->hasSteered());
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    Run(hint->delay + 0.5f);
    EXPECT_TRUE(hint->isShown());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
}  // namespace game
