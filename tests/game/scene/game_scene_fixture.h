#pragma once
// The game's scene as the app builds it, with the services the app gives it (a 540 x 1200 screen, an
// in-memory store, input before the UI, tweens, animation, physics), class-level state reset around
// each test, a recording Android bridge, and helpers that play it like a player: click a button,
// drag a handle to a point of the screen, let time pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_system.h"
#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/ad_network.h"
#include "engine/platform/android_bridge.h"
#include "engine/platform/device_info.h"
#include "engine/platform/recording_android_bridge.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_center.h"
#include "game/core/level_manager.h"
#include "game/economy/offline_reward.h"
#include "game/scene/game_scene.h"
#include "game/services/android_taptic.h"
#include "game/services/audio_manager.h"
#include "game/services/vibrator_manager.h"
#include "game/services/video_manager.h"

namespace game::testing {

// The process-wide stand-ins; the game's own state is its scene's.
inline void ResetClassLevelState() {
    engine::DeviceInfo::ResetToDefaults();
    engine::AdNetwork::SetCurrent(nullptr);  // a fresh client that never starts, without old handlers
}

/// The services the app gives the game's scene, in its order, on `store`; returns the store.
inline engine::SettingsStore& AddGameServices(engine::Scene& scene,
                                              std::unique_ptr<engine::SettingsStore> store) {
    engine::SettingsStore& added = scene.AddService<engine::Settings>(std::move(store)).store();
    scene.AddService<engine::Input>(scene);
    scene.AddService<engine::Screen>(540, 1200);
    scene.AddService<engine::UiSystem>(scene);
    scene.AddService<engine::TweenService>(scene);
    scene.AddService<engine::AnimationSystem>(scene);
    scene.AddService<engine::PhysicsWorld>(scene);
    return added;
}

class GameSceneTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    GameSceneTest()
        : bridge(std::make_shared<engine::RecordingAndroidBridge>()),
          store(AddGameServices(scene, std::make_unique<engine::MemorySettingsStore>())),
          input(*scene.GetService<engine::Input>()) {}

    void SetUp() override {
        ResetClassLevelState();
        engine::AndroidBridge::SetCurrent(bridge);
        engine::Log::SetStdoutEnabled(false);
        BuildGameScene(scene);
    }
    void TearDown() override {
        scene.Shutdown();
        engine::Log::SetStdoutEnabled(true);
        engine::AndroidBridge::SetCurrent(nullptr);
        ResetClassLevelState();
    }

    /// The object named `name`; fails the test when there is none.
    engine::GameObject& Named(std::string_view name) const {
        engine::GameObject* object = scene.Find(name);
        if (!object) throw std::runtime_error("the scene has no object named " + std::string(name));
        return *object;
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kDt) scene.Frame(kDt);
    }
    /// Where `object` is on the screen through the main camera.
    [[nodiscard]] engine::Vector2 OnScreen(const engine::GameObject& object) const {
        const engine::Vector3 at =
            engine::Camera::main(scene)->WorldToScreenPoint(object.transform().position());
        return {at.x, at.y};
    }
    /// Presses and releases on `object` (a button under the canvas, or anything the input can locate).
    void Click(const engine::GameObject& object) {
        const std::optional<engine::Vector2> at = input.ScreenPointOf(object);
        ASSERT_TRUE(at) << object.name() << " is not on the screen";
        input.InjectPointerDown(*at);
        scene.Frame(kDt);
        input.InjectPointerUp();
        scene.Frame(kDt);
    }
    /// Presses on `object`, drags to `to` in a few steps and holds there for a while (the pointer stays
    /// down).
    void DragTo(const engine::GameObject& object, const engine::Vector2& to) {
        const std::optional<engine::Vector2> from = input.ScreenPointOf(object);
        ASSERT_TRUE(from) << object.name() << " is not on the screen";
        input.InjectPointerDown(*from);
        scene.Frame(kDt);
        constexpr int kSteps = 12;
        for (int i = 1; i <= kSteps; ++i) {
            input.InjectPointerMove(glm::mix(*from, to, static_cast<float>(i) / kSteps));
            scene.Frame(kDt);
        }
        Run(0.3f);
    }
    void Release() {
        input.InjectPointerUp();
        Run(0.2f);
    }

    engine::Log::Capture log;
    std::shared_ptr<engine::RecordingAndroidBridge> bridge;
    engine::Scene scene{1};
    engine::SettingsStore& store;
    engine::Input& input;
};

}  // namespace game::testing
