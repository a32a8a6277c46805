// The end of a level's ride through the game's scene: the elevator reaches the field and the drop
// button shows; its click lowers the character onto the field, switches the catch objects on and off,
// raises it again, and the count-down's unload carries the car to the box, opens the box, advances the
// level and brings the riding camera to the result view. The count-down alone ends a ride with no
// press the same way. A run killed anywhere between the level's advance and the box's pay starts
// again with the level moved on and the whole catch in the wallet.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/memory_settings_store.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/ride/drop.h"
#include "game/ride/horizontal_move.h"
#include "game/scene/drop_values.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;

class GameSceneDrop : public GameSceneTest {
protected:
    /// Start, one handle pressed, done: the ride has started once this returns.
    void PlayToTheRide() {
        scene.Load();
        Run(0.2f);
        Click(Named("StartBtn"));
        Run(1.3f);
        Click(Named("LeftHandHandle"));
        Run(3.2f);
        Click(Named("DoneBtn"));
        Run(4.6f);
        ASSERT_TRUE(Named("CountDown").activeInHierarchy());
    }
    /// Holds the joystick to the right for `seconds`.
    void SteerRight(float seconds) {
        const engine::Vector2 at = *input.ScreenPointOf(Named("OnScreenJoystick"));
        input.InjectPointerDown(at);
        scene.Frame(kDt);
        input.InjectPointerMove(at + engine::Vector2(60.0f, 0.0f));
        Run(seconds);
        input.InjectPointerUp();
        scene.Frame(kDt);
    }
    /// Takes every prop off the field, so that a drop catches nothing wherever it lands.
    void ClearTheField() {
        engine::Transform& spawner = Named("PropSpawner").transform();
        std::vector<GameObject*> props;
        for (int i = 0; i < spawner.childCount(); ++i) props.push_back(&spawner.GetChild(i)->gameObject());
        for (GameObject* prop : props) scene.Destroy(*prop);
        scene.Frame(kDt);
        ASSERT_EQ(spawner.childCount(), 0);
    }
    [[nodiscard]] float ElevatorZ() { return Named("Elevator").transform().localPosition().z; }
    [[nodiscard]] float CarX() { return Named("Car").transform().position().x; }
    /// `count` props caught the way the limbs catch them: under the prop holder, kinematic.
    void CatchProps(int count) {
        engine::Transform& holder = Named("PropParent").transform();
        const engine::Transform& kinds = Named("PropTemplates").transform();
        for (int i = 0; i < count; ++i) {
            GameObject& prop = scene.Instantiate(kinds.GetChild(i % 4)->gameObject(), &holder);
            prop.transform().SetLocalPosition(engine::Vector3(0.12f * static_cast<float>(i % 4) - 0.18f, 0.0f,
                                                              0.12f * static_cast<float>(i / 4)));
            if (auto* body = prop.GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
        }
    }
    [[nodiscard]] bool CatchOn() {
        return Named("SphereHands").activeSelf() && Named("DynamicMeshUp").activeSelf() &&
               Named("SphereFeet").activeSelf() && Named("DynamicMeshDown").activeSelf() &&
               Named("SphereLeg1").activeSelf() && Named("SphereLeg2").activeSelf();
    }
};

TEST_F(GameSceneDrop, ThePressDropsCatchesRisesAndTheCountDownUnloadsIntoTheBox) {
    PlayToTheRide();
    GameObject& button = Named("DropBtn");
    ASSERT_FALSE(button.activeSelf());
    SteerRight(1.5f);
    Run(0.5f);
    ASSERT_TRUE(button.activeSelf()) << "the elevator entered the camera trigger";
    ASSERT_TRUE(Named("CountDown").activeSelf());
    ClearTheField();  // this drop catches nothing

    Click(button);
    const float d = drop_values::kDropTime;
    EXPECT_FALSE(Named("Car").GetComponent<HorizontalMove>()->enabled());
    Run(d + 0.1f);
    EXPECT_NEAR(ElevatorZ(), Drop::kBottomZ, 1e-4f);
    EXPECT_FALSE(Named("CountDown").activeSelf()) << "the count stopped";
    Run(1.1f);  // the IK weight is up
    EXPECT_TRUE(CatchOn());
    Run(4.0f - (d + 1.2f) + 0.1f);
    EXPECT_FALSE(Named("SphereHands").activeSelf()) << "Rise";
    EXPECT_FALSE(Named("DynamicMeshUp").activeSelf());

    // At the top the unload starts: the car travels to the box in the character's x seconds.
    Run(d);
    EXPECT_NEAR(ElevatorZ(), Drop::kTopZ, 1e-4f);
    const float seconds = Named("Player").transform().position().x;
    ASSERT_GT(seconds, 0.5f);
    Run(seconds + 0.1f);
    EXPECT_NEAR(CarX(), -0.2f, 1e-3f);
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 2);
    Run(0.7f);
    const GameObject& riding = Named("PlayingCam");
    EXPECT_EQ(engine::Camera::main(scene), riding.GetComponent<engine::Camera>());
    EXPECT_LT(glm::distance(riding.transform().position(), Named("ResultView").transform().position()), 1e-3f)
        << "the camera that draws the ride is at the result view";
    EXPECT_FALSE(Named("Box").activeSelf()) << "nothing was caught: the box opens 2 s after the arrival";
    Run(1.4f);
    EXPECT_TRUE(Named("Box").activeSelf());
}

TEST_F(GameSceneDrop, ARideWithNoPressEndsWithTheCountDownsDrop) {
    PlayToTheRide();
    log.Clear();
    Run(19.9f);  // 20.5 s into the count: the tick of 0 found the car over the box, it travels to x 1.5
    EXPECT_GT(CarX(), 0.5f);
    EXPECT_EQ(ElevatorZ(), Drop::kTopZ);
    Run(1.0f);
    EXPECT_NEAR(CarX(), 1.5f, 1e-3f);
    EXPECT_LT(ElevatorZ(), Drop::kTopZ - 0.3f) << "the count-down's AutoDrop lowers the elevator";
    Run(8.0f);
    EXPECT_NEAR(CarX(), -0.2f, 1e-3f);
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 2);
}

// What a start on `state` (the store a kill left) shows once it has run a moment.
struct StartAfterKill {
    int32_t totalMoney;
    int32_t pendingMoney;
    int32_t nowLevel;
    std::string wallet;
    bool paidLine;
};

StartAfterKill StartAgainOn(const engine::MemorySettingsStore& state) {
    ResetClassLevelState();
    engine::Log::Capture log;
    engine::Scene again{1};
    engine::SettingsStore& store =
        AddGameServices(again, std::make_unique<engine::MemorySettingsStore>(state));
    BuildGameScene(again);
    again.Load();
    for (int frame = 0; frame < 30; ++frame) again.Frame(1.0f / 60.0f);
    const engine::GameObject* wallet = again.Find("TotalMoneyText");
    StartAfterKill seen{Read(store, PrefKeys::TotalMoney), Read(store, PrefKeys::PendingMoney),
                        Read(store, PrefKeys::NowLevel),
                        wallet ? wallet->GetComponent<engine::Text>()->text : "(no wallet)",
                        log.Contains("DataManager: the last run ended before the box paid for its catch; ")};
    again.Shutdown();
    ResetClassLevelState();
    return seen;
}

TEST_F(GameSceneDrop, ARunKilledBetweenTheLevelAndThePayStartsAgainWithTheWholeCatchPaid) {
    PlayToTheRide();
    ClearTheField();  // the catch is the twelve props placed below, whatever the limbs would reach
    SteerRight(1.5f);
    Run(0.5f);
    ClearTheField();  // the catch is the twelve props put into it below, not what the drop reaches
    Click(Named("DropBtn"));
    Run(drop_values::kDropTime + 1.2f);  // at the bottom, the catch is on
    CatchProps(12);                      // with the defaults the box pays 25 at the 5th and 50 at the 10th
    constexpr int32_t kCatchPays = 75;

    // Every store the rest of the level leaves between two frames is one a kill can leave.
    auto& memory = dynamic_cast<engine::MemorySettingsStore&>(store);
    std::vector<engine::MemorySettingsStore> kept{memory};
    for (float t = 0.0f; t < 14.0f; t += kDt) {
        scene.Frame(kDt);
        if (memory.Entries() != kept.back().Entries()) kept.push_back(memory);
    }
    ASSERT_TRUE(log.Contains("比较金额")) << "the level ended";
    EXPECT_EQ(Read(store, PrefKeys::TotalMoney), kCatchPays);
    EXPECT_EQ(Read(store, PrefKeys::PendingMoney), 0);
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 2);

    // The level never moves on without its catch: before the advance nothing is paid or pending, from
    // it on the wallet and the pending amount always make the whole catch.
    std::set<std::pair<int32_t, int32_t>> moments;  // (wallet, pending) once the level moved on
    for (const engine::MemorySettingsStore& state : kept) {
        const int32_t total = Read(state, PrefKeys::TotalMoney);
        const int32_t pending = Read(state, PrefKeys::PendingMoney);
        if (Read(state, PrefKeys::NowLevel) == 1) {
            EXPECT_EQ(total, 0);
            EXPECT_EQ(pending, 0);
        } else {
            EXPECT_EQ(total + pending, kCatchPays) << "wallet " << total << ", pending " << pending;
            moments.insert({total, pending});
        }
    }
    // The props fall in together, so the settlements may come in one frame; the first and last are there.
    EXPECT_TRUE(moments.contains({0, kCatchPays})) << "the advance saves the whole catch as pending";
    EXPECT_TRUE(moments.contains({kCatchPays, 0})) << "the settlements pay it off";

    // A start on any of them: the level it had reached, and the catch paid once it had moved on.
    scene.Shutdown();
    for (const engine::MemorySettingsStore& state : kept) {
        const bool movedOn = Read(state, PrefKeys::NowLevel) == 2;
        const int32_t pending = Read(state, PrefKeys::PendingMoney);
        const StartAfterKill seen = StartAgainOn(state);
        SCOPED_TRACE(::testing::Message() << "killed with " << Read(state, PrefKeys::TotalMoney)
                                          << " paid and " << pending << " pending");
        EXPECT_EQ(seen.nowLevel, movedOn ? 2 : 1);
        EXPECT_EQ(seen.totalMoney, movedOn ? kCatchPays : 0);
        EXPECT_EQ(seen.wallet, std::to_string(seen.totalMoney));
        EXPECT_EQ(seen.pendingMoney, 0);
        EXPECT_EQ(seen.paidLine, pending != 0) << "the start says when it pays a catch";
    }
}

TEST_F(GameSceneTest, AStartClearsAPendingAmountThatIsNoAmountWithAWarning) {
    store.SetInt("TotalMoney", 40);
    store.SetInt("PendingMoney", -5);
    scene.Load();
    Run(0.2f);
    EXPECT_EQ(Read(store, PrefKeys::TotalMoney), 40);
    EXPECT_EQ(Read(store, PrefKeys::PendingMoney), 0);
    EXPECT_TRUE(
        log.Contains("warning: DataManager: stored \"PendingMoney\" is -5, not an amount to pay; cleared"));
}

}  // namespace
}  // namespace game::testing
