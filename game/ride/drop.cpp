/*
 * Runs a drop as a chain of timed steps, linked by tween completions and one delayed call. The
 * button is inactive for most of that time, so the later steps hang on tweens with other targets
 * and on the named call Rise. StartDrop sets `dropping_` and the top of the rise clears it; starts
 * in between are ignored. A missing elevator, steering or pony tail is logged at creation, and the
 * steps that use it are skipped.
 */
#include "game/ride/drop.h"

#include "engine/math/math.h"

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"
#include "game/core/pop.h"
#include "game/core/scene_names.h"
#include "game/core/wait_for_seconds.h"
#include "game/services/vibrator_manager.h"

namespace game {

using engine::TweenService;

Drop::Drop() {
    DeclareReference(&Drop::elevator);
    DeclareReference(&Drop::horizontalMove);
    DeclareReference(&Drop::player);
    DeclareReference(&Drop::playerAnim);
    DeclareReference(&Drop::playerIK);
    DeclareReference(&Drop::sphereHands);
    DeclareReference(&Drop::sphereFeet);
    DeclareReference(&Drop::sphereLeg1);
    DeclareReference(&Drop::sphereLeg2);
    DeclareReference(&Drop::dynamicMeshUp);
    DeclareReference(&Drop::dynamicMeshDown);
    DeclareReference(&Drop::lHand);
    DeclareReference(&Drop::rHand);
    DeclareReference(&Drop::lFoot);
    DeclareReference(&Drop::rFoot);
    DeclareReference(&Drop::bone013);
    DeclareMethod("Rise", &Drop::Rise);
}

// Both registrations have to work while the button is inactive, because Show is what activates it
// again.
void Drop::Awake() {
    Listen(MyEventType::AutoDrop, &Drop::StartDrop);
    Listen(MyEventType::ShowDropBtn, &Drop::Show);
    FindReferences();
    gameObject().SetActive(false);
}

void Drop::FindReferences() {
    engine::Scene& world = scene();
    const PlayerParts character = FindPlayer(*this, PlayerNeeds::Both);
    player = character.player;
    playerIK = character.ik;
    playerAnim = character.animator;
    if (engine::GameObject* found = world.Find(scene_names::kElevator))
        elevator = found->transform();
    else
        engine::Log::Error("Drop: no object named \"Elevator\"; the drop moves nothing");
    if (engine::GameObject* car = world.Find(scene_names::kCar))
        horizontalMove = car->GetComponent<HorizontalMove>();
    // One message covers both cases: no car, or a car without the component.
    if (!horizontalMove) engine::Log::Error("Drop: no HorizontalMove on an object named \"Car\"");
    bone013 = world.Find(scene_names::kPonyTail);
    if (!bone013) engine::Log::Error("Drop: no object named \"Bone.013\"");
}

void Drop::Start() {
    if (playerAnim) playerAnim->SetBool("isDroop", true);
}

void Drop::Show() {
    gameObject().SetActive(true);
}

void Drop::OnEnable() {
    // Not PopIn: the button settles at 0.9, below its rest scale.
    TweenService& tweens = TweenService::Of(scene());
    tweens.Scale(transform(), 1.1f, 0.3f).OnComplete([this, &tweens] {
        tweens.Scale(transform(), 0.9f, 0.1f);
    });
}

// Stops a pop still under way, whose callback holds a bare `this`. The elevator's tween has
// another target, so hiding the button does not end it.
void Drop::OnDisable() {
    if (TweenService* tweens = scene().GetService<TweenService>()) tweens->KillTarget(transform());
}

void Drop::StartDrop() {
    if (dropping_) return;  // the elevator is already on its way down or up
    // Set before the broadcasts, so that a handler that leads back here finds the drop already
    // under way.
    dropping_ = true;
    EventCenter::Broadcast(MyEventType::StopCountTimer);
    EventCenter::Broadcast(MyEventType::HideJoystick);
    if (playerAnim) {
        playerAnim->SetBool("isStaticIdle", true);
        playerAnim->SetBool("isDroop", false);
        playerAnim->speed = 0.3f;
    }
    SetSpringBone(false);
    TweenService& tweens = TweenService::Of(scene());
    // With a dropTime of 2, the elevator is down at 2 s, the catch objects come on at 3 s, Rise
    // runs at 4 s and MoveCar goes out at 6 s. The callback holds a Ref because the elevator's
    // tween may outlast the button.
    if (elevator)
        tweens.LocalMoveZ(*elevator, kBottomZ, dropTime)
            .SetEase(engine::Ease::Linear)
            .OnComplete([self = engine::Ref<Drop>(*this)] {
                if (self) self->Arrive();
            });
    if (horizontalMove) horizontalMove->SetEnabled(false);
    Invoke("Rise", 4.0f);
    ShrinkAway(transform(), 0.3f, [this] { gameObject().SetActive(false); });
    VibratorManager::Trigger(1);
}

void Drop::Arrive() {
    if (playerAnim) playerAnim->SetBool("isDroop", true);
    if (!playerIK) {
        engine::Log::Error("Drop: no IK rig to blend; the catch objects come on at once");
        Catch();
        return;
    }
    // Getter and setter share their own Ref to the rig: if it goes away during the blend, the
    // getter reports the end weight 1 and the setter does nothing. The tween's target is this
    // component, not the transform that OnDisable passes to KillTarget.
    engine::Ref<engine::FullBodyBipedIK> rig = playerIK;
    TweenService::Of(scene())
        .To([rig] { return rig ? rig->solver().GetIKPositionWeight() : 1.0f; },
            [rig](float weight) {
                if (rig) rig->solver().SetIKPositionWeight(weight);
            },
            1.0f, 1.0f)
        .SetEase(engine::Ease::InOutCubic)
        .SetTarget(*this)
        .OnComplete([this] { Catch(); });
}

void Drop::Catch() {
    for (const engine::Ref<engine::GameObject>& object :
         {sphereHands, dynamicMeshUp, sphereFeet, sphereLeg1, sphereLeg2, dynamicMeshDown})
        if (object) object->SetActive(true);
    // A missing point counts as not apart, so its pair logs nothing. The limit is inclusive: 0.45
    // is logged, 0.44 is not.
    auto apart = [](const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) {
        return a && b && glm::distance(a->position(), b->position()) >= kTooFarApart;
    };
    if (apart(lHand, rHand)) engine::Log::Info("双手距离太大");
    if (apart(lFoot, rFoot)) engine::Log::Info("双脚距离太大");
}

void Drop::Rise() {
    for (const engine::Ref<engine::GameObject>& object :
         {dynamicMeshUp, dynamicMeshDown, sphereHands, sphereFeet, sphereLeg1, sphereLeg2})
        if (object) object->SetActive(false);
    // `dropping_` is cleared before MoveCar goes out, so its handlers already see the drop as
    // over. Without an elevator this runs at once, 4 s after the start, and the unload still
    // follows.
    auto atTop = [self = engine::Ref<Drop>(*this)] {
        if (!self) return;
        self->SetSpringBone(true);
        self->dropping_ = false;
        EventCenter::Broadcast(MyEventType::MoveCar);
    };
    if (!elevator) {
        atTop();
        return;
    }
    TweenService::Of(scene())
        .LocalMoveZ(*elevator, kTopZ, dropTime)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete(std::move(atTop));
}

// A missing bone returns quietly because FindReferences has logged it. A bone without the
// component is logged at each call, so twice in a full drop.
void Drop::SetSpringBone(bool on) {
    if (!bone013) return;
    if (auto* spring = bone013->GetComponent<engine::SpringBone>())
        spring->SetEnabled(on);
    else
        engine::Log::Error("Drop: \"Bone.013\" has no SpringBone");
}

// The `game::` is needed: inside the class the bare name finds this member, not the free function.
engine::Sequence Drop::WaitForSeconds(float duration, std::function<void()> action) {
    return game::WaitForSeconds(*this, duration, std::move(action));
}

}  // namespace game
