#pragma once
// A loaded scene with a physics world, objects made in one line each, and a component that writes the
// trigger contacts it hears about into a list, as "enter Other (Tag)" / "exit Other (Tag)".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_receiver.h"

namespace engine::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class TriggerLog : public Component, public TriggerReceiver {
public:
    std::vector<std::string> lines;
    void OnTriggerEnter(Collider& other) override { lines.push_back("enter " + Describe(other)); }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + Describe(other)); }

private:
    static std::string Describe(const Collider& other) { return other.name() + " (" + other.tag() + ")"; }
};

/// The regular octahedron of the given radius around the local origin, as the limb shapes build it.
inline std::shared_ptr<Mesh> Octahedron(float r) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "octahedron";
    mesh->positions = {{0, r, 0}, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}, {0, -r, 0}};
    mesh->indices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1};
    return mesh;
}

struct PhysicsScene {
    Scene scene;
    PhysicsWorld& world;

    PhysicsScene() : world(scene.AddService<PhysicsWorld>(scene)) { scene.Load(); }

    GameObject& Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject& o = scene.CreateObject(name, parent);
        o.transform().SetPosition(position);
        return o;
    }
    BoxCollider& Box(GameObject& o, const Vector3& size, bool trigger = false) {
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return box;
    }
    /// A static floor whose top is at y = 0.
    GameObject& Floor() {
        GameObject& floor = Object("Floor", {0, -0.5f, 0});
        Box(floor, {20, 1, 20});
        return floor;
    }
    void Run(float seconds, float dt = kFrame) {
        for (int i = 0, n = static_cast<int>(seconds / dt + 0.5f); i < n; ++i) scene.Frame(dt);
    }
};

}  // namespace engine::testing
