/*
 * Turns one click into the timed passage from posing to riding. Done sends the broadcasts at once
 * and schedules ChangeIkWeight and StartSliding by name; ChangeIkWeight in turn schedules
 * ChangeAnim. The car, rig and animator they work on are looked up in Start, and a missing car or
 * animator skips its own part without stopping the rest.
 */
#include "game/posing/done_btn.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"
#include "game/core/pop.h"
#include "game/core/scene_names.h"
#include "game/ride/horizontal_move.h"
#include "game/services/vibrator_manager.h"

namespace game {

DoneBtn::DoneBtn() {
    DeclareReference(&DoneBtn::car);
    DeclareReference(&DoneBtn::player);
    DeclareReference(&DoneBtn::playerIK);
    DeclareReference(&DoneBtn::playerAnim);
    DeclareReference(&DoneBtn::countDown);
    DeclareMethod("ChangeIkWeight", &DoneBtn::ChangeIkWeight);
    DeclareMethod("ChangeAnim", &DoneBtn::ChangeAnim);
    DeclareMethod("StartSliding", &DoneBtn::StartSliding);
}

void DoneBtn::Awake() {
    // Registered before the object goes inactive, because Show is what activates it again.
    Listen(MyEventType::ShowDoneButton, &DoneBtn::Show);
    gameObject().SetActive(false);
}

void DoneBtn::Start() {
    car = scene().Find(scene_names::kCar);
    if (!car) engine::Log::Error("DoneBtn: no object named \"Car\"; the ride starts without steering");
    const PlayerParts character = FindPlayer(*this, PlayerNeeds::Both);
    player = character.player;
    playerIK = character.ik;
    playerAnim = character.animator;
}

void DoneBtn::Show() {
    gameObject().SetActive(true);
}

void DoneBtn::OnEnable() {
    PopIn(transform(), 1.2f, 0.2f);
}

void DoneBtn::Done() {
    // Also cancels the handles' pending ShowDoneBtn calls. Without that, a handle pressed 1 s
    // before this click would bring the button back 2 s after it.
    EventCenter::Broadcast(MyEventType::DragToMove, false);
    EventCenter::Broadcast(MyEventType::HideBodySpheres);
    EventCenter::Broadcast(MyEventType::HideTargetPoints);
    EventCenter::Broadcast(MyEventType::HideImage);
    EventCenter::Broadcast(MyEventType::OpenCircleCollider2D, false);
    EventCenter::Broadcast(MyEventType::SetIKWeight, 0);
    EventCenter::Broadcast(MyEventType::ShowGuideHand, false);
    Invoke("ChangeIkWeight", 1.0f);
    // The object is deactivated only when the shrink ends; doing it at once would hide the button
    // before the animation could be seen.
    ShrinkAway(transform(), 0.3f, [this] { gameObject().SetActive(false); });
    if (playerAnim) {
        playerAnim->speed = 1.0f;
        playerAnim->SetBool("isDroop", false);
    }
    Invoke("StartSliding", 4.0f);
    VibratorManager::Trigger(1);
}

void DoneBtn::ChangeIkWeight() {
    Invoke("ChangeAnim", 1.0f);
    // The fall waits for the rise, as two tweens at once would both write the same weight. The
    // rise ends 2 s after Done, when ChangeAnim is due, and the fall at 3 s, before StartSliding.
    TweenIkWeight(1.0f).OnComplete([this] { TweenIkWeight(0.0f); });
}

engine::Tween DoneBtn::TweenIkWeight(float weight) {
    // The rig is read at every step; a missing rig ends the tween with this message in the log.
    auto solver = [this]() -> engine::IKSolverFullBodyBiped& {
        if (!playerIK) throw std::runtime_error("DoneBtn: no IK rig to blend");
        return playerIK->solver();
    };
    // The tween outlives this call, so both accessors hold a copy of `solver`; a reference to the
    // local would dangle.
    return engine::TweenService::Of(scene())
        .To([solver] { return solver().GetIKPositionWeight(); },
            [solver](float value) { solver().SetIKPositionWeight(value); }, weight, 1.0f)
        .SetEase(engine::Ease::InOutCubic)
        .SetTarget(transform());
}

void DoneBtn::ChangeAnim() {
    if (!playerAnim) return;
    playerAnim->SetBool("isDroop", true);
    playerAnim->SetBool("isStaticIdle", false);
}

void DoneBtn::StartSliding() {
    EventCenter::Broadcast(MyEventType::MoveCamera, 2);
    EventCenter::Broadcast(MyEventType::ShowJoystick);
    if (countDown)
        countDown->SetActive(true);
    else
        engine::Log::Error("DoneBtn: no count-down object set; the ride has no count-down");
    // ChangeAnim has set this 2 s earlier; repeating it matters only if something cleared it in
    // between.
    if (playerAnim) playerAnim->SetBool("isDroop", true);
    if (car) {
        if (auto* steering = car->GetComponent<HorizontalMove>())
            steering->SetEnabled(true);
        else
            engine::Log::Error("DoneBtn: the car has no HorizontalMove to enable");
    }
}

}  // namespace game
