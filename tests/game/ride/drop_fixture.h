#pragma once
// The ride's end as the drop, the count-down and the drop trigger see it: the character's scene of the
// posing tests (services, main camera, the character with animator and IK rig, a journal of every
// event) plus the car at x 3 with its steering on, the elevator under it (local z 0 at the top) with
// the character hanging from it, "Bone.013" with its spring bone, the prop holder "PropParent" under
// the elevator, and the box: "BoxContainer" with its first child "Box" (tagged "Box", an inactive
// trigger volume with its Box switched off). Physics runs, so released props fall.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/spring_bone.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/ride/box.h"
#include "game/ride/horizontal_move.h"
#include "tests/game/posing/posing_fixture.h"

namespace game::testing {

class RideEndScene : public PosingScene {
protected:
    RideEndScene() {
        scene.AddService<engine::PhysicsWorld>(scene);
        car = &scene.CreateObject("Car");
        car->transform().SetPosition({3.0f, 3.3f, -4.0f});
        steering = &car->AddComponent<HorizontalMove>();
        elevator = &scene.CreateObject("Elevator", &car->transform());
        elevator->SetTag("Elevator");
        elevator->transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
        player->transform().SetParent(&elevator->transform(), false);
        player->transform().SetLocalPosition({0.0f, -1.8f, 0.0f});
        engine::GameObject& bone = scene.CreateObject("Bone.013", &player->transform());
        springBone = &bone.AddComponent<engine::SpringBone>();
        propParent = &scene.CreateObject("PropParent", &elevator->transform());
        propParent->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});

        boxContainer = &scene.CreateObject("BoxContainer");
        boxContainer->transform().SetPosition({-0.2f, 0.0f, -4.0f});
        boxObject = &scene.CreateObject("Box", &boxContainer->transform());
        boxObject->SetTag("Box");
        boxVolume = &boxObject->AddComponent<engine::BoxCollider>();
        boxVolume->SetIsTrigger(true);
        box = &boxObject->AddComponent<Box>();
        box->SetEnabled(false);  // the unload enables it
        boxObject->SetActive(false);
    }

    /// `count` props caught under the prop holder: kinematic, without gravity, as the catch leaves them.
    std::vector<engine::GameObject*> CatchProps(int count) {
        std::vector<engine::GameObject*> props;
        for (int i = 0; i < count; ++i) {
            engine::GameObject& prop =
                scene.CreateObject("Prop" + std::to_string(i), &propParent->transform());
            prop.SetTag("Prop");
            prop.transform().SetLocalPosition(
                {0.1f * static_cast<float>(i % 4), 0.0f, 0.1f * static_cast<float>(i / 4)});
            prop.AddComponent<engine::SphereCollider>().SetRadius(0.04f);
            auto& body = prop.AddComponent<engine::Rigidbody>();
            body.SetIsKinematic(true);
            body.SetUseGravity(false);
            props.push_back(&prop);
        }
        return props;
    }
    [[nodiscard]] float ElevatorZ() const { return elevator->transform().localPosition().z; }
    [[nodiscard]] float CarX() const { return car->transform().position().x; }

    EventJournal journal;
    engine::GameObject* car = nullptr;
    HorizontalMove* steering = nullptr;
    engine::GameObject* elevator = nullptr;
    engine::SpringBone* springBone = nullptr;
    engine::GameObject* propParent = nullptr;
    engine::GameObject* boxContainer = nullptr;
    engine::GameObject* boxObject = nullptr;
    engine::BoxCollider* boxVolume = nullptr;
    Box* box = nullptr;
};

}  // namespace game::testing
