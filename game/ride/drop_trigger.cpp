/*
 * Turns the elevator's entry into a fixed schedule: DropProp starts the car and elevator tweens
 * and queues three named calls, which let the catch go and send the car back. The steps do not
 * wait for one another; their order rests on the delays alone. Steering and drop button go off at
 * the start and come back when the return tween completes.
 */
#include "game/ride/drop_trigger.h"

#include <string_view>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"
#include "game/core/scene_names.h"
#include "game/ride/horizontal_move.h"

namespace game {

using engine::TweenService;

DropTrigger::DropTrigger() {
    DeclareReference(&DropTrigger::player);
    DeclareReference(&DropTrigger::playerAnim);
    DeclareReference(&DropTrigger::car);
    DeclareReference(&DropTrigger::elevator);
    DeclareReference(&DropTrigger::propParent);
    DeclareReference(&DropTrigger::box);
    DeclareReference(&DropTrigger::dropBtn);
    DeclareMethod("ChangeIk", &DropTrigger::ChangeIk);
    DeclareMethod("DropTheProp", &DropTrigger::DropTheProp);
    DeclareMethod("MoveCar", &DropTrigger::MoveCar);
}

void DropTrigger::Start() {
    engine::Scene& world = scene();
    const PlayerParts character = FindPlayer(*this, PlayerNeeds::Animator);
    player = character.player;
    playerAnim = character.animator;
    // Logs a missing object and gives null, so the steps that need it can test for that. Without
    // the prop holder, OnTriggerEnter ignores every entry.
    auto named = [&world](std::string_view name) -> engine::Transform* {
        engine::GameObject* found = world.Find(name);
        if (!found) engine::Log::Error("DropTrigger: no object named \"{}\"", name);
        return found ? &found->transform() : nullptr;
    };
    car = named(scene_names::kCar);
    elevator = named(scene_names::kElevator);
    propParent = named(scene_names::kPropParent);
    box = named(scene_names::kBox);
}

void DropTrigger::OnTriggerEnter(engine::Collider& other) {
    // The same constant serves here as a tag and in Start as an object name, so the elevator needs
    // both.
    if (!other.CompareTag(scene_names::kElevator) || !propParent || propParent->childCount() < 1) return;
    DropProp();
    engine::Log::Info("进入");
}

void DropTrigger::DropProp() {
    SetSteering(false);
    TweenService& tweens = TweenService::Of(scene());
    // The 0.5 s matches ChangeIk's delay, so the droop lets go as the car arrives; the props
    // follow 0.2 s later. MoveCar at 3 s plus its 1.5 s of travel gives the steering back at 4.5
    // s.
    if (car) tweens.MoveX(*car, kBoxX, 0.5f).SetEase(engine::Ease::Linear);
    Invoke("ChangeIk", 0.5f);
    Invoke("DropTheProp", 0.7f);
    if (elevator) tweens.LocalMoveZ(*elevator, 0.0f, 1.0f).SetEase(engine::Ease::Linear);
    if (dropBtn) dropBtn->SetActive(false);
    Invoke("MoveCar", 3.0f);
}

void DropTrigger::ChangeIk() {
    if (playerAnim) playerAnim->SetBool("isDroop", false);
    EventCenter::Broadcast(MyEventType::SetIKWeight, 0);
}

void DropTrigger::DropTheProp() {
    engine::Log::Info("执行1111");
    if (!propParent) return;
    if (!box) engine::Log::Error("DropTrigger: no box to drop into; the props fall where they are");
    // Counts down because SetParent takes the prop out of this holder. With three props the
    // indices 2, 1, 0 stay valid; counting up, moving child 0 would shift the rest and skip one.
    for (int i = propParent->childCount() - 1; i >= 0; --i) {
        engine::Transform* prop = propParent->GetChild(i);
        if (box) prop->SetParent(box.get(), true);
        if (auto* body = prop->gameObject().GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
        }
    }
}

void DropTrigger::MoveCar() {
    if (playerAnim) playerAnim->SetBool("isDroop", true);
    if (!car) return;
    // The tween belongs to the car and may outlast this volume, hence the Ref.
    TweenService::Of(scene()).MoveX(*car, kBackX, 1.5f).OnComplete([self = engine::Ref<DropTrigger>(*this)] {
        if (!self) return;
        self->SetSteering(true);
        if (self->dropBtn) self->dropBtn->SetActive(true);
    });
}

// The car and elevator tweens started above have other transforms as targets, so this does not
// match them.
void DropTrigger::KillTweens() {
    if (TweenService* tweens = scene().GetService<TweenService>()) tweens->KillTarget(transform(), true);
}

// Quiet without a car, since Start has logged that already.
void DropTrigger::SetSteering(bool on) {
    if (!car) return;
    if (auto* steering = car->gameObject().GetComponent<HorizontalMove>())
        steering->SetEnabled(on);
    else
        engine::Log::Error("DropTrigger: the car has no HorizontalMove");
}

}  // namespace game
