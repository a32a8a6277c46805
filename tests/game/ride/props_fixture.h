#pragma once
// A scene with a physics world for the props: helpers for a prop (a ball with a rigid body, tagged as
// asked) and for a trigger box volume, frames of 1/60 s. The event center is emptied before each test
// and after the scene has shut down.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/core/event_center.h"

namespace game::testing {

inline constexpr float kPropFrame = 1.0f / 60.0f;

class PropsFixture : public ::testing::Test {
protected:
    PropsFixture() { GameState::Of(scene); }
    ~PropsFixture() override {
        scene.Shutdown();
        engine::Log::SetStdoutEnabled(true);
    }

    /// A ball of radius 0.05 with a rigid body at `at`, tagged `tag`, floating (no gravity) unless
    /// `falls`.
    engine::GameObject& Prop(const std::string& tag, const engine::Vector3& at, bool falls = false,
                             engine::Transform* parent = nullptr) {
        engine::GameObject& prop = scene.CreateObject("Prop" + std::to_string(++props_), parent);
        prop.SetTag(tag);
        prop.transform().SetPosition(at);
        prop.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        prop.AddComponent<engine::Rigidbody>().SetUseGravity(falls);
        return prop;
    }
    /// An object with a trigger box of `size` at `at`.
    engine::GameObject& Volume(const std::string& name, const engine::Vector3& at,
                               const engine::Vector3& size = engine::Vector3(1.0f)) {
        engine::GameObject& volume = scene.CreateObject(name);
        volume.transform().SetPosition(at);
        auto& box = volume.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(true);
        return volume;
    }
    void Frame() { scene.Frame(kPropFrame); }
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kPropFrame + 0.5f); i < n; ++i) Frame();
    }
    [[nodiscard]] static bool Kinematic(const engine::GameObject& prop) {
        return prop.GetComponent<engine::Rigidbody>()->isKinematic();
    }

    engine::Log::Capture log;
    engine::Scene scene;
    engine::PhysicsWorld& physics = scene.AddService<engine::PhysicsWorld>(scene);

private:
    int props_ = 0;
};

}  // namespace game::testing
