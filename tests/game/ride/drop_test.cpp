// The drop: the button's hiding, showing and pop; the timeline of a press for a short and a long
// dropTime (elevator, IK weight, catch objects, Rise, MoveCar); the distance checks of the catch; a
// second StartDrop while a drop is under way; a drop started by AutoDrop before the button was shown.
#include "game/ride/drop.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/ride/drop_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// A scene for the drop's tests: the ride-end scene plus a button carrying Drop, six catch objects
// that start inactive and four points for the hands and feet. Most tests call LoadAndShow, start a
// drop by StartDrop or by AutoDrop, and then run frames while reading the elevator, the journal
// and the catch objects. Times are counted from the press: down after dropTime, the catch 1 s
// later, Rise at 4 s and the top at 4 s plus dropTime.
class DropTest : public testing::RideEndScene {
protected:
    DropTest() {
        // The order matters: the assignments below pick the catch objects by index.
        const char* names[] = {"SphereHands", "SphereFeet",    "SphereLeg1",
                               "SphereLeg2",  "DynamicMeshUp", "DynamicMeshDown"};
        for (size_t i = 0; i < catchers.size(); ++i) {
            catchers[i] = &scene.CreateObject(names[i], &player->transform());
            catchers[i]->SetActive(false);
        }
        for (size_t i = 0; i < points.size(); ++i)
            points[i] = &scene.CreateObject("Point", &player->transform());
        button = &scene.CreateObject("DropBtn");  // active at load, as the scene builds it
        drop = &button->AddComponent<Drop>();
        drop->dropTime = 1.5f;
        drop->sphereHands = catchers[0];
        drop->sphereFeet = catchers[1];
        drop->sphereLeg1 = catchers[2];
        drop->sphereLeg2 = catchers[3];
        drop->dynamicMeshUp = catchers[4];
        drop->dynamicMeshDown = catchers[5];
        drop->lHand = points[0]->transform();
        drop->rHand = points[1]->transform();
        drop->lFoot = points[2]->transform();
        drop->rFoot = points[3]->transform();
        steering->SetEnabled(true);
    }
    /// Loads, shows the button and lets its pop end.
    void LoadAndShow() {
        scene.Load();
        scene.Frame(kDt);
        EventCenter::Broadcast(MyEventType::ShowDropBtn);
        // Outlasts the 0.4 s pop, so no button animation is still running when a test presses; the
        // journal is then emptied of what the showing wrote.
        Run(0.5f);
        journal.Take();
    }
    /// The hands `hands` apart and the feet `feet` apart, along x.
    void SpreadLimbs(float hands, float feet) {
        // The hands part along x and the feet along z, so the catch has to measure a full
        // distance; a difference in x alone would read 0 for the feet.
        points[0]->transform().SetPosition({0.0f, 1.0f, 0.0f});
        points[1]->transform().SetPosition({hands, 1.0f, 0.0f});
        points[2]->transform().SetPosition({0.0f, 0.0f, 0.0f});
        points[3]->transform().SetPosition({0.0f, 0.0f, feet});
    }
    // 6 means all on and 0 all off. A partly switched set matches neither, so tests that wait for
    // one of these values also check that the six change together.
    [[nodiscard]] int CatchersOn() const {
        int on = 0;
        for (const GameObject* object : catchers) on += object->activeSelf() ? 1 : 0;
        return on;
    }
    [[nodiscard]] float Scale() const { return button->transform().localScale().x; }

    std::array<GameObject*, 6> catchers{};
    std::array<GameObject*, 4> points{};
    GameObject* button = nullptr;
    Drop* drop = nullptr;
};

TEST_F(DropTest, HiddenFromCreationThenShownWithAPopThatRestsAtNineTenths) {
    scene.Load();
    scene.Frame(kDt);
    EXPECT_FALSE(button->activeSelf());
    // Cleared first, so that the true read below can only come from the button being shown.
    animator->SetBool("isDroop", false);
    EventCenter::Broadcast(MyEventType::ShowDropBtn);
    EXPECT_TRUE(button->activeSelf());
    float peak = 0.0f;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        scene.Frame(kDt);
        // The pop overshoots to 1.1 and falls back to 0.9, so the highest value has to be kept
        // along the way.
        peak = std::max(peak, Scale());
    }
    EXPECT_NEAR(peak, 1.1f, 1e-4f);
    EXPECT_TRUE(animator->GetBool("isDroop")) << "its first frame keeps the droop";
    Run(0.1f);
    EXPECT_NEAR(Scale(), 0.9f, 1e-4f);
}

struct TimelineCase {
    float dropTime;
    double catchAt;   // when the catch objects come on
    double catchOff;  // when they go off again (never: -1)
};

void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << "dropTime " << c.dropTime << " s";
}

class DropTimeline : public DropTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(DropTimeline, APressLowersCatchesRisesAndHandsOver) {
    const TimelineCase c = GetParam();
    drop->dropTime = c.dropTime;
    LoadAndShow();
    // Speed and weight start away from the 0.3 and 1 that the drop sets, otherwise those checks
    // would pass without it.
    animator->speed = 1.0f;
    ik->solver().SetIKPositionWeight(0.0f);
    engine::Log::Capture log;
    drop->StartDrop();
    const double start = Now();

    // Both events are already in the journal before any frame has run, so StartDrop sends them
    // itself.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"StopCountTimer", "HideJoystick"}));
    EXPECT_TRUE(animator->GetBool("isStaticIdle"));
    EXPECT_FALSE(animator->GetBool("isDroop"));
    EXPECT_FLOAT_EQ(animator->speed, 0.3f);
    EXPECT_FALSE(springBone->enabled());
    EXPECT_FALSE(steering->enabled());
    EXPECT_EQ(log.Count("[VibratorManager]:VibratorEnable==False"), 1)
        << "the buzz, with the switch off here";

    // -1 stands for "not seen yet"; each time is written once, at the first frame where its
    // condition holds.
    double hiddenAt = -1, downAt = -1, droopAt = -1, onAt = -1, offAt = -1, topAt = -1;
    float weightWhenOn = -1.0f;
    const double d = c.dropTime;
    while (Now() - start < 4.0 + d + 0.5) {
        scene.Frame(kDt);
        const double t = Now() - start;
        if (hiddenAt < 0 && !button->activeSelf()) hiddenAt = t;
        if (downAt < 0 && ElevatorZ() <= Drop::kBottomZ + 1e-5f) downAt = t;
        if (droopAt < 0 && animator->GetBool("isDroop")) droopAt = t;
        if (onAt < 0 && CatchersOn() == 6) {
            onAt = t;
            // Read in the very frame the catch objects come on, as the weight must be full by then
            // and not some time later.
            weightWhenOn = IkWeight();
        }
        // All six are off before the catch as well, so switching off counts only once they have
        // been seen on.
        if (onAt >= 0 && offAt < 0 && CatchersOn() == 0) offAt = t;
        if (topAt < 0 && journal.Count("MoveCar") == 1) {
            topAt = t;
            EXPECT_NEAR(ElevatorZ(), Drop::kTopZ, 1e-5f);
            EXPECT_TRUE(springBone->enabled()) << "the pony tail swings again before MoveCar";
        }
        if (t < d - 2 * kDt) {
            EXPECT_GT(ElevatorZ(), Drop::kBottomZ);
        }
        // One frame is left out at either end, where the elevator may still be at the bottom or
        // already at the top.
        if (t > 4.0 + kDt && t < 4.0 + d - kDt) {
            EXPECT_LT(ElevatorZ(), Drop::kTopZ) << "rising at " << t;
            EXPECT_GT(ElevatorZ(), Drop::kBottomZ) << "rising at " << t;
        }
    }
    // A change is seen only at the end of a frame, so it may read up to one frame late; the other
    // half frame covers rounding.
    constexpr double kTol = 1.5 * kDt;
    EXPECT_NEAR(hiddenAt, 0.3, kTol);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_NEAR(downAt, d, kTol);
    EXPECT_NEAR(droopAt, d, kTol);
    EXPECT_NEAR(onAt, c.catchAt, kTol);
    EXPECT_FLOAT_EQ(weightWhenOn, 1.0f);
    if (c.catchOff < 0)
        EXPECT_LT(offAt, 0.0) << "switched on after Rise, they stay on";
    else
        EXPECT_NEAR(offAt, c.catchOff, kTol);
    EXPECT_NEAR(topAt, 4.0 + d, kTol);
    EXPECT_EQ(journal.Count("MoveCar"), 1);
    EXPECT_FALSE(steering->enabled()) << "the unload, not the drop, decides the steering";
}

// The catch comes at dropTime + 1 s and Rise at 4 s. With 1.5 the objects are on from 2.5 to 4 s;
// with 3.0 the catch falls at 4 s, after Rise has done its switching off, so they stay on.
INSTANTIATE_TEST_SUITE_P(DropTimes, DropTimeline,
                         ::testing::Values(TimelineCase{1.5f, 2.5, 4.0}, TimelineCase{3.0f, 4.0, -1.0}));

TEST_F(DropTest, TheCatchObjectsOfALongDropStayOnUntilTheNextRise) {
    drop->dropTime = 3.5f;
    LoadAndShow();
    drop->StartDrop();
    // With dropTime 3.5 the catch comes at 4.5 s, after Rise, and the elevator is up at 7.5 s, so
    // this drop has ended before the next begins.
    Run(8.0f);
    ASSERT_EQ(journal.Count("MoveCar"), 1);
    ASSERT_EQ(CatchersOn(), 6);
    EventCenter::Broadcast(MyEventType::ShowDropBtn);
    Run(0.5f);
    drop->StartDrop();
    // The second drop is read at 3.9, 4.1 and 4.6 s: before its Rise, just after it, and after its
    // own catch at 4.5 s.
    Run(3.9f);
    EXPECT_EQ(CatchersOn(), 6);
    Run(0.2f);
    EXPECT_EQ(CatchersOn(), 0) << "the next Rise";
    Run(0.5f);
    EXPECT_EQ(CatchersOn(), 6) << "and that drop's own catch step, 4.5 s after its press";
}

struct Spread {
    float hands, feet;
    std::vector<std::string> lines;
};

void PrintTo(const Spread& c, std::ostream* os) {
    *os << "hands " << c.hands << " apart, feet " << c.feet << " apart";
}

class DropSpread : public DropTest, public ::testing::WithParamInterface<Spread> {};

TEST_P(DropSpread, TheCatchLogsTheLimbsTooFarApartAndSwitchesAllSixOn) {
    const Spread c = GetParam();
    LoadAndShow();
    SpreadLimbs(c.hands, c.feet);
    engine::Log::Capture log;
    drop->StartDrop();
    // Just past the catch at 1.5 + 1 = 2.5 s.
    Run(2.6f);
    std::vector<std::string> distances;
    // The capture also holds other lines, such as the vibration message of the press, so only the
    // two distance messages are kept, in the order they were logged.
    for (const std::string& line : log.lines())
        if (line == "双手距离太大" || line == "双脚距离太大") distances.push_back(line);
    EXPECT_EQ(distances, c.lines);
    EXPECT_EQ(CatchersOn(), 6);
}

// Hands 0.44 apart pass and 0.5 are reported; feet 0.3 apart pass and 0.46 are reported. When both
// are too wide, the hands are logged first. The distances only produce messages and never hold the
// catch back.
INSTANTIATE_TEST_SUITE_P(HandsAndFeet, DropSpread,
                         ::testing::Values(Spread{0.5f, 0.3f, {"双手距离太大"}},
                                           Spread{0.3f, 0.46f, {"双脚距离太大"}},
                                           Spread{0.6f, 0.8f, {"双手距离太大", "双脚距离太大"}},
                                           Spread{0.44f, 0.1f, {}}));

TEST_F(DropTest, ASecondStartDuringADropChangesNothing) {
    LoadAndShow();
    drop->StartDrop();
    Run(0.5f);
    // A press in the count-down's last second, then its AutoDrop; and once more as the elevator rises.
    EventCenter::Broadcast(MyEventType::AutoDrop);
    Run(3.8f);  // 4.3 s
    const float rising = ElevatorZ();
    drop->StartDrop();
    EXPECT_EQ(journal.Count("StopCountTimer"), 1);
    EXPECT_EQ(journal.Count("HideJoystick"), 1);
    Run(0.1f);
    EXPECT_GT(ElevatorZ(), rising) << "still on its way up";
    Run(1.3f);  // 5.7 s: at the top since 5.5 s
    EXPECT_EQ(journal.Count("MoveCar"), 1);
    // Runs to 10.7 s. A drop wrongly restarted at 4.3 s would have sent its MoveCar at 9.8 s,
    // inside this stretch.
    Run(5.0f);
    EXPECT_EQ(journal.Count("MoveCar"), 1) << "no second Rise";
    EXPECT_NEAR(ElevatorZ(), Drop::kTopZ, 1e-5f);
    EXPECT_EQ(CatchersOn(), 0);
    EXPECT_FALSE(drop->dropping());

    // Once the elevator is back, the next level's drop runs again.
    drop->StartDrop();
    EXPECT_EQ(journal.Count("StopCountTimer"), 2);
    Run(1.6f);
    EXPECT_NEAR(ElevatorZ(), Drop::kBottomZ, 1e-5f);
}

// The button is inactive throughout, so both hearing AutoDrop and running the whole timeline must
// work without an active object. The top is reached at 5.5 s, and the run ends at 5.6 s.
TEST_F(DropTest, AnAutoDropBeforeTheButtonWasEverShownStillDrops) {
    scene.Load();
    scene.Frame(kDt);
    EventCenter::Broadcast(MyEventType::AutoDrop);
    Run(1.6f);
    EXPECT_NEAR(ElevatorZ(), Drop::kBottomZ, 1e-5f);
    EXPECT_FALSE(steering->enabled());
    Run(4.0f);
    EXPECT_EQ(journal.Count("MoveCar"), 1);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(DropTest, AWaitRunsItsActionOnceAndEndsWithTheButtonHidden) {
    LoadAndShow();
    int runs = 0;
    drop->WaitForSeconds(0.5f, [&] { ++runs; });
    Run(0.6f);
    EXPECT_EQ(runs, 1);
    drop->WaitForSeconds(0.5f, [&] { ++runs; });
    // Hiding the button ends a pending wait without running its action. A drop hides its own
    // button after 0.3 s, so its later steps can't depend on such a wait.
    button->SetActive(false);
    Run(0.6f);
    EXPECT_EQ(runs, 1);
}

TEST_F(DropTest, DestroyedItHearsNeitherEvent) {
    LoadAndShow();
    scene.Destroy(*button);
    // A frame passes after Destroy before the event is sent, so the button is gone by then. A
    // listener left registered would still lower the elevator or send StopCountTimer.
    scene.Frame(kDt);
    EventCenter::Broadcast(MyEventType::AutoDrop);
    Run(2.0f);
    EXPECT_EQ(ElevatorZ(), Drop::kTopZ);
    EXPECT_EQ(journal.Count("StopCountTimer"), 0);
}

}  // namespace
}  // namespace game
