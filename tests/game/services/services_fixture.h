#pragma once
// A scene for the services: an in-memory store, the tween service and the input, the scene's own game
// state (so the event center, the vibration switch, the haptics and the ad placements start afresh with
// each test), a fresh ad network and device, and a recording Android bridge installed as the current one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/platform/recording_android_bridge.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/game_state.h"
#include "game/services/android_taptic.h"
#include "game/services/vibrator_manager.h"
#include "game/services/video_manager.h"

namespace game::testing {

inline void ResetClassLevelState() {
    engine::DeviceInfo::ResetToDefaults();
    engine::AdNetwork::SetCurrent(nullptr);  // a fresh client that never starts, without old handlers
}

class ServicesTest : public ::testing::Test {
protected:
    ServicesTest()
        : bridge(std::make_shared<engine::RecordingAndroidBridge>()),
          store(scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store()),
          tweens(scene.AddService<engine::TweenService>(scene)),
          input(scene.AddService<engine::Input>(scene)) {
        GameState::Of(scene);
    }

    void SetUp() override {
        ResetClassLevelState();
        engine::AndroidBridge::SetCurrent(bridge);
        engine::Log::SetStdoutEnabled(false);
    }
    void TearDown() override {
        scene.Shutdown();  // destroy steps first: they take their registrations back
        engine::Log::SetStdoutEnabled(true);
        engine::AndroidBridge::SetCurrent(nullptr);
        ResetClassLevelState();
    }

    /// An object with a vibrator manager; the scene is not loaded yet.
    VibratorManager& AddVibratorManager() {
        return scene.CreateObject("VibratorManager").AddComponent<VibratorManager>();
    }
    void Frame() { scene.Frame(1.0f / 60.0f); }

    /// The bridge's calls after the haptics' first use (activity and vibrator service fetched).
    [[nodiscard]] std::vector<std::string> VibrationCalls() const {
        std::vector<std::string> calls = bridge->calls();
        if (calls.size() >= 2 && calls[0] == "currentActivity" &&
            calls[1] == "getSystemService(\"vibrator\")")
            calls.erase(calls.begin(), calls.begin() + 2);
        else if (!calls.empty() && calls[0] == "currentActivity")
            calls.erase(calls.begin());
        return calls;
    }

    engine::Log::Capture log;
    std::shared_ptr<engine::RecordingAndroidBridge> bridge;
    engine::Scene scene;
    engine::SettingsStore& store;
    engine::TweenService& tweens;
    engine::Input& input;
};

}  // namespace game::testing
