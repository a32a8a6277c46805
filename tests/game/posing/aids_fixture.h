#pragma once
// A scene for the posing aids: the tween service, an in-memory store, a screen, the input, the UI with
// one canvas and a physics world. Build the objects, then Load(); Run(seconds) drives frames of 1/60 s.
// The event center is emptied before each test and after it (the scene is shut down first, so that
// the components' destroy steps find their registrations).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_center.h"

namespace game::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class AidsFixture : public ::testing::Test {
protected:
    AidsFixture()
        : screen(scene.AddService<engine::Screen>(1080, 2400)),
          input(scene.AddService<engine::Input>(scene)),
          ui(scene.AddService<engine::UiSystem>(scene)),
          tweens(scene.AddService<engine::TweenService>(scene)),
          store(scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store()),
          physics(scene.AddService<engine::PhysicsWorld>(scene)),
          canvas(engine::CreateUiObject(scene, "Canvas").gameObject().AddComponent<engine::Canvas>()) {}

    void SetUp() override { GameState::Of(scene); }
    void TearDown() override { scene.Shutdown(); }

    engine::GameObject& Object(const std::string& name,
                               const engine::Vector3& position = engine::Vector3(0.0f),
                               engine::Transform* parent = nullptr) {
        engine::GameObject& object = scene.CreateObject(name, parent);
        object.transform().SetPosition(position);
        return object;
    }
    /// A UI object under `parent` (the canvas when null), pinned to its parent's centre.
    engine::RectTransform& UiObject(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::CreateUiObject(scene, name, parent ? parent : &canvas.transform());
    }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) scene.Frame(kFrame);
    }

    engine::Log::Capture log;
    engine::Scene scene;
    engine::Screen& screen;
    engine::Input& input;
    engine::UiSystem& ui;
    engine::TweenService& tweens;
    engine::SettingsStore& store;
    engine::PhysicsWorld& physics;
    engine::Canvas& canvas;
};

}  // namespace game::testing
