// Two launches of the game in one process, as the balance simulation's sessions run them: the second
// scene starts with a state of its own, with nothing carried over from the first and nothing reset by
// hand in between.
#include <gtest/gtest.h>

#include <memory>

#include "engine/store/memory_settings_store.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// One launch: the app's services on a store of a second run (the first-run mark set, the level
// sequence at 2), the game's scene, loaded and run for `seconds`.
struct Launch {
    Launch(std::shared_ptr<engine::RecordingAndroidBridge> bridge, float seconds) {
        testing::ResetClassLevelState();  // the process-wide stand-ins, as the app sets them up
        engine::AndroidBridge::SetCurrent(std::move(bridge));
        auto store = std::make_unique<engine::MemorySettingsStore>();
        store->SetInt("IsFirstTimeRun", 1);
        store->SetInt("LevelNumber", 2);
        testing::AddGameServices(scene, std::move(store));
        BuildGameScene(scene);
        scene.Load();
        for (float t = 0.0f; t < seconds; t += kDt) scene.Frame(kDt);
    }
    ~Launch() {
        scene.Shutdown();
        engine::AndroidBridge::SetCurrent(nullptr);
    }
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    engine::Scene scene{1};
};

TEST(SecondLaunch, StartsAfreshWithNothingResetInBetween) {
    engine::Log::SetStdoutEnabled(false);
    const auto firstBridge = std::make_shared<engine::RecordingAndroidBridge>();
    const auto secondBridge = std::make_shared<engine::RecordingAndroidBridge>();
    {
        Launch first(firstBridge, 0.5f);
        EXPECT_FALSE(OfflineReward::isNoDestroyHandler()) << "the first launch's panel has started";
        EXPECT_EQ(LevelManager::LevelNumber(), 2);
        LevelManager::SetLevelNumber(5);  // into this launch's store only
        VibratorManager::Trigger(1);
        EXPECT_EQ(firstBridge->buzzes().size(), 1u);
        AudioManager::Switch();
        EXPECT_FALSE(AudioManager::SoundOn());
    }
    EXPECT_EQ(GameState::Current(), nullptr) << "no game scene, no game state";

    Launch second(secondBridge, 0.0f);
    const OfflineReward* panel = second.scene.FindObjectOfType<OfflineReward>();
    ASSERT_NE(panel, nullptr);
    for (int frame = 0; frame < 18; ++frame) second.scene.Frame(kDt);
    EXPECT_GT(panel->transform().localScale().x, 1.0f) << "the offline panel pops again in a new launch";
    EXPECT_EQ(LevelManager::LevelNumber(), 2) << "read afresh from the store, not the first launch's 5";
    EXPECT_TRUE(AudioManager::SoundOn());
    VibratorManager::Trigger(1);
    EXPECT_EQ(secondBridge->buzzes().size(), 1u) << "the haptics fetched the bridge of this launch";
    EXPECT_EQ(firstBridge->buzzes().size(), 1u);
    engine::Log::SetStdoutEnabled(true);
}

}  // namespace
}  // namespace game
