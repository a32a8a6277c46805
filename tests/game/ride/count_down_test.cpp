// The count-down: a ride with no press (21 ticks from 20 to 0, the time-out with the car right of
// x 1.5 at once and with the car left of it after its move), a press part-way, the next ride starting
// at 20 again; and the unload: the car to the box in the character's x seconds, the box opened with
// an empty prop holder and with a catch, "NowLevel" advanced, the camera at the result pose.
#include "game/ride/count_down.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/ride/drop.h"
#include "tests/game/ride/drop_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// A scene for the count-down tests: the shared ride-end scene plus a panel, a counter carrying the
// ring, label and CountDown, and plain objects standing in for the drop button and the result
// camera's pose. A test calls StartRide once, then RunReading for each stretch of time, and
// compares the collected labels, the event journal and the object states. The counter is built
// inactive and activating it starts the count, so times in the tests are seconds since that
// moment. Inside namespace game, `testing::` means game::testing, so GoogleTest's own names need
// the leading `::`.
class CountDownTest : public testing::RideEndScene {
protected:
    CountDownTest() {
        panel = &engine::CreateUiObject(scene, "CountDownPanel").gameObject();
        // Zero scale at the start, so that the pop to 1.5 and the later shrink to exactly 0 can
        // both be told apart from the resting state.
        panel->transform().SetLocalScale(Vector3(0.0f));
        counter = &engine::CreateUiObject(scene, "CountDown", &panel->transform()).gameObject();
        ring = &counter->AddComponent<engine::Image>();
        label = &engine::CreateUiObject(scene, "CountDownText", &counter->transform())
                     .gameObject()
                     .AddComponent<engine::Text>();
        countDown = &counter->AddComponent<CountDown>();
        // Off before the scene loads; otherwise the count would start with the load and not with
        // StartRide.
        counter->SetActive(false);
        dropButton = &scene.CreateObject("DropBtn");
        countDown->dropBtn = dropButton;
        resultView = &scene.CreateObject("ResultView");
        resultView->transform().SetPosition({-0.2f, 3.0f, 0.6f});
        resultView->transform().SetEulerAngles({-22.0f, 0.0f, 0.0f});
        countDown->resultCam = resultView->transform();
        // The steering has to be on beforehand, or the check that MoveCar switches it off would
        // prove nothing.
        steering->SetEnabled(true);
    }

    /// Loads and starts the ride's count-down, as the done button does.
    void StartRide() {
        scene.Load();
        scene.Frame(kDt);
        counter->SetActive(true);
    }
    /// Runs frames for `seconds`, writing down each new label text with the time it appeared.
    void RunReading(float seconds) {
        // Half a frame is taken off the end so that rounding in the summed frame times can't add
        // an extra frame. At 1/60 s a frame, 0.29 s runs 17 frames.
        const double until = Now() + seconds - kDt / 2;
        while (Now() < until) {
            scene.Frame(kDt);
            // The first reading is taken whatever it says, so a cleared `shown` picks up the
            // current label again; after that only a change is written down.
            if (shown.empty() || label->text != shown.back()) {
                shown.push_back(label->text);
                shownAt.push_back(Now());
            }
        }
    }
    [[nodiscard]] float PanelScale() const { return panel->transform().localScale().x; }

    GameObject* panel = nullptr;
    GameObject* counter = nullptr;
    engine::Image* ring = nullptr;
    engine::Text* label = nullptr;
    CountDown* countDown = nullptr;
    GameObject* dropButton = nullptr;
    GameObject* resultView = nullptr;
    // Runs parallel to `shownAt`: entry i of one belongs to entry i of the other. Clearing only
    // `shown` breaks the pairing, which matters only to a test that reads the times afterwards.
    std::vector<std::string> shown;
    std::vector<double> shownAt;
};

// The labels expected for a count, both ends included: Countdown(20, 7) gives 14 strings. With
// `from` below `to` the result is empty.
std::vector<std::string> Countdown(int from, int to) {
    std::vector<std::string> numbers;
    for (int n = from; n >= to; --n) numbers.push_back(std::to_string(n));
    return numbers;
}

struct TimeOutCase {
    const char* name;
    float carX;
    double dropAt;  // seconds after the ride's start
    float carXAtDrop;
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const TimeOutCase& c, std::ostream* os) {
    *os << c.name;
}

class CountDownTimeOut : public CountDownTest, public ::testing::WithParamInterface<TimeOutCase> {};

TEST_P(CountDownTimeOut, ARideWithNoPressCountsTwentyOneTicksAndDrops) {
    const TimeOutCase c = GetParam();
    car->transform().SetPosition({c.carX, 3.3f, -4.0f});
    StartRide();
    float carXAtDrop = 0.0f;
    // Samples the car's position while AutoDrop is being journalled; reading it after the run
    // would miss where the car was at that very moment.
    journal.then = [&](const std::string& entry) {
        if (entry == "AutoDrop") carXAtDrop = CarX();
    };
    RunReading(0.3f);
    EXPECT_NEAR(PanelScale(), 1.5f, 1e-4f) << "the panel pops to 1.5";
    // Ends 0.05 s, three frames, past the expected time-out: at 20.05 s or 21.05 s after the
    // start.
    RunReading(c.dropAt - 0.3 + 0.05);
    EXPECT_EQ(shown, Countdown(20, 0));
    // Stops the test here if the count is wrong, since front() and back() on an empty vector are
    // undefined. From 20 to 0 there are 21 labels but only 20 one-second gaps.
    ASSERT_EQ(shownAt.size(), 21u);
    EXPECT_NEAR(shownAt.back() - shownAt.front(), 20.0, 1.5 * kDt) << "the last tick 20 s after the first";
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"AutoDrop", "HideJoystick"}));
    EXPECT_NEAR(carXAtDrop, c.carXAtDrop, 1e-4f);
    EXPECT_FALSE(counter->activeSelf());

    // Now about 0.35 s after the time-out: the button has shrunk away while the panel is still up.
    // The next stretch reaches 1.35 s, by which time the panel has gone too.
    RunReading(0.3f);
    EXPECT_FALSE(dropButton->activeSelf());
    EXPECT_EQ(dropButton->transform().localScale(), Vector3(0.0f));
    EXPECT_GT(PanelScale(), 1.0f) << "TimeIsUp is 1 s away";
    RunReading(1.0f);
    EXPECT_EQ(PanelScale(), 0.0f);
    RunReading(3.0f);
    EXPECT_EQ(shown.back(), "0");
    EXPECT_TRUE(journal.Take().empty()) << "no second time-out";
}

// At x 2 the car is already right of the line, so tick 0 drops at 20 s where it stands. At x 1 it
// first moves to 1.5, which takes 1 s, so the drop comes at 21 s.
INSTANTIATE_TEST_SUITE_P(Cars, CountDownTimeOut,
                         ::testing::Values(TimeOutCase{"RightOfTheDropLine", 2.0f, 20.0, 2.0f},
                                           TimeOutCase{"LeftOfIt", 1.0f, 21.0, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The readings fall at 0.05, 0.95 and 1.05 s, so the last two lie on either side of the second
// tick.
TEST_F(CountDownTest, EachTickSweepsTheRingFromFullToEmpty) {
    StartRide();
    RunReading(0.05f);
    EXPECT_GT(ring->fillAmount, 0.9f);
    RunReading(0.9f);
    EXPECT_LT(ring->fillAmount, 0.05f);
    RunReading(0.1f);
    EXPECT_GT(ring->fillAmount, 0.8f) << "the next tick starts afresh";
}

TEST_F(CountDownTest, APressAtSevenLeftStopsTheCountAndShrinksThePanel) {
    StartRide();
    // The tick at 13 s is the fourteenth, 20 - 13 = 7; the extra 0.05 s lets it show before the
    // press.
    RunReading(13.05f);
    ASSERT_EQ(shown.back(), "7");
    EventCenter::Broadcast(MyEventType::StopCountTimer);
    // The shrink lasts 0.3 s, or 18 frames. The checks come after 17 frames and after 19, so the
    // counter must stay active until the shrink ends and be off right after it.
    RunReading(0.29f);
    EXPECT_TRUE(counter->activeSelf());
    RunReading(0.03f);
    EXPECT_EQ(PanelScale(), 0.0f);
    EXPECT_FALSE(counter->activeSelf());
    // Long enough to pass the 20 s mark, where a count still running would have sent AutoDrop.
    RunReading(10.0f);
    EXPECT_EQ(shown, Countdown(20, 7)) << "no further ticks";
    EXPECT_EQ(label->text, "7");
    EXPECT_EQ(journal.Count("AutoDrop"), 0);
}

TEST_F(CountDownTest, TheNextRideStartsAgainAtTwenty) {
    StartRide();
    RunReading(5.05f);
    EventCenter::Broadcast(MyEventType::StopCountTimer);
    RunReading(4.0f);
    ASSERT_FALSE(counter->activeSelf());
    ASSERT_EQ(PanelScale(), 0.0f);
    // Drops the first ride's labels so that the second count is compared alone; 2.3 s of it shows
    // 20, 19 and 18.
    shown.clear();
    counter->SetActive(true);
    RunReading(0.3f);
    EXPECT_NEAR(PanelScale(), 1.5f, 1e-4f);
    RunReading(2.0f);
    EXPECT_EQ(shown, Countdown(20, 18));
}

TEST_F(CountDownTest, TheTimeOutsDropRunsWholeInsideItsTickBeforeTheTickHidesTheJoystick) {
    // A real Drop listens here, on an object of its own, because the fixture's "DropBtn" is only a
    // plain object.
    GameObject& button = scene.CreateObject("Button");
    button.AddComponent<Drop>().dropTime = 1.5f;
    car->transform().SetPosition({2.0f, 3.3f, -4.0f});
    StartRide();
    RunReading(20.05f);
    // Broadcasts run their listeners before returning, so the drop's StopCountTimer and
    // HideJoystick land between the tick's AutoDrop and its own HideJoystick. The stop arrives in
    // the middle of the tick and must not keep the label from showing "0".
    EXPECT_EQ(journal.Take(),
              (std::vector<std::string>{"AutoDrop", "StopCountTimer", "HideJoystick", "HideJoystick"}));
    EXPECT_EQ(label->text, "0");
    RunReading(1.6f);
    EXPECT_NEAR(ElevatorZ(), Drop::kBottomZ, 1e-5f);
}

TEST_F(CountDownTest, ATimeOutWithAPressInItsLastSecondLowersTheElevatorOnce) {
    GameObject& button = scene.CreateObject("Button");
    Drop& drop = button.AddComponent<Drop>();
    drop.dropTime = 1.5f;
    car->transform().SetPosition({1.0f, 3.3f, -4.0f});
    StartRide();
    RunReading(20.5f);  // the tick of 0 brings the car to x 1.5; the player presses on the way
    drop.StartDrop();
    RunReading(1.0f);  // the car arrives and the time-out sends AutoDrop
    EXPECT_EQ(journal.Count("AutoDrop"), 1);
    EXPECT_EQ(journal.Count("StopCountTimer"), 1);
    // A drop restarted by AutoDrop at 21 s would still be at the bottom at 25 s, so a clearly
    // raised elevator shows that the first drop, begun at 20.5 s, kept its own timing.
    RunReading(3.5f);  // 4.5 s after the press: rising since 4 s
    EXPECT_GT(ElevatorZ(), Drop::kBottomZ + 0.1f);
    RunReading(1.5f);
    EXPECT_EQ(journal.Count("MoveCar"), 1);
}

struct UnloadCase {
    const char* name;
    int props;
    const char* storedLevel;  // nullptr: no stored "NowLevel"
    int32_t levelAfter;
    int32_t pendingAfter;  // what the box will pay for the catch, saved with the level
};

void PrintTo(const UnloadCase& c, std::ostream* os) {
    *os << c.name;
}

class CountDownUnload : public CountDownTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(CountDownUnload, TheCarCarriesTheCatchToTheBoxAndTheLevelGoesUp) {
    const UnloadCase c = GetParam();
    // Without a stored value the key stays unset, and the expected level 2 shows that a missing
    // level counts as 1.
    if (c.storedLevel) store->SetInt("NowLevel", std::stoi(c.storedLevel));
    const std::vector<GameObject*> props = CatchProps(c.props);
    StartRide();
    RunReading(5.05f);
    EventCenter::Broadcast(MyEventType::StopCountTimer);
    RunReading(1.0f);
    journal.Take();
    animator->SetBool("isDroop", true);
    engine::Log::Capture log;

    // The counter has been inactive since its shrink ended, so the unload has to work from an
    // inactive object.
    EventCenter::Broadcast(MyEventType::MoveCar);
    EXPECT_FALSE(steering->enabled());
    RunReading(1.5f);
    // The character hangs at x 3, so the move takes 3 s. Halfway through, the car has covered 1.6
    // of the 3.2 to the box and stands at x 1.4.
    EXPECT_NEAR(CarX(), 3.0f - 3.2f * 0.5f, 0.05f) << "linear, in 3 s: the character's world x";
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"MoveCar"});
    RunReading(1.5f);  // arrived
    EXPECT_NEAR(CarX(), CountDown::kBoxX, 1e-4f);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"SetIKWeight:0"});
    EXPECT_FALSE(animator->GetBool("isDroop"));
    EXPECT_EQ(Read(*store, PrefKeys::NowLevel), c.levelAfter);
    EXPECT_EQ(Read(*store, PrefKeys::PendingMoney), c.pendingAfter);
    EXPECT_FALSE(store->HasKey("TotalMoney")) << "nothing is paid yet";
    EXPECT_EQ(boxObject->activeSelf(), c.props > 0) << "with a catch the box opens as the car arrives";

    RunReading(0.25f);
    // The number logged must be taken before the props leave the holder; afterwards it would read
    // 0.
    const std::string counted = "propparent子物体数量：" + std::to_string(c.props);
    EXPECT_EQ(log.Count(counted), c.props > 0 ? 1 : 0);
    for (GameObject* prop : props) {
        EXPECT_EQ(prop->transform().parent(), &boxContainer->transform());
        auto* body = prop->GetComponent<engine::Rigidbody>();
        EXPECT_FALSE(body->isKinematic());
        EXPECT_TRUE(body->useGravity());
    }
    EXPECT_GT(glm::distance(camera->transform().position(), resultView->transform().position()), 0.1f)
        << "on its way";

    RunReading(0.8f);  // 1.05 s after the arrival
    EXPECT_NEAR(glm::distance(camera->transform().position(), resultView->transform().position()), 0.0f,
                1e-4f)
        << "the camera at the result pose";
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(camera->transform().rotation(), resultView->transform().rotation())), 1.0f,
                1e-5f);
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"SetIKWeight:0"});
    EXPECT_TRUE(animator->GetBool("isDroop"));
    EXPECT_EQ(boxObject->activeSelf(), c.props > 0);
    // An empty holder opens the box only in this last stretch, so from here on both kinds of case
    // must look alike.
    RunReading(1.0f);  // 2.05 s
    EXPECT_TRUE(boxObject->activeSelf());
    EXPECT_TRUE(box->enabled());
    EXPECT_TRUE(boxVolume->enabled());
    if (c.props == 0) {
        EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    }
    // The props hung at y 3.3 - 0.3 - 1.0 = 2.0, so being below 1.0 means physics has really taken
    // them.
    for (GameObject* prop : props) EXPECT_LT(prop->transform().position().y, 1.0f) << "fallen";
}

INSTANTIATE_TEST_SUITE_P(Catches, CountDownUnload,
                         ::testing::Values(UnloadCase{"EmptyHolderNoStoredLevel", 0, nullptr, 2, 0},
                                           UnloadCase{"TwelvePropsFromLevelOne", 12, "1", 2, 25 + 50},
                                           UnloadCase{"ThreePropsFromLevelFive", 3, "5", 6, 0},
                                           // A stored level at the top of the range stays there.
                                           UnloadCase{"FivePropsAtTheLastLevel", 5, "2147483647", 2147483647,
                                                      25}),
                         [](const auto& info) { return std::string(info.param.name); });

// The character's x gives the move its duration, and -1 would make that negative. The car must
// then be at the box within two frames, and the arrival steps, the saved level among them, must
// still run.
TEST_F(CountDownTest, ACharacterAtOrLeftOfTheOriginMakesTheUnloadMoveEndAtOnce) {
    car->transform().SetPosition({-1.0f, 3.3f, -4.0f});
    StartRide();
    RunReading(2.05f);
    EventCenter::Broadcast(MyEventType::StopCountTimer);
    RunReading(0.5f);
    journal.Take();
    EventCenter::Broadcast(MyEventType::MoveCar);
    RunReading(2.0f * kDt);
    EXPECT_NEAR(CarX(), CountDown::kBoxX, 1e-4f);
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"MoveCar", "SetIKWeight:0"}));
    EXPECT_EQ(Read(*store, PrefKeys::NowLevel), 2);
}

}  // namespace
}  // namespace game
