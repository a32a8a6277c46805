/*
 * Two flags steer the hint: shown_ pairs each Appear with one Hide, and steered_, once set, blocks
 * Show and Appear for good. Show only schedules; Appear starts the tweens, and Hide undoes both
 * the schedule and the tweens.
 */
#include "game/ride/steer_hint.h"

#include "engine/core/clone_map.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/pop.h"

namespace game {

using engine::TweenService;

SteerHint::SteerHint() {
    DeclareReference(&SteerHint::joystick);
    DeclareReference(&SteerHint::arrow);
    DeclareMethod("Appear", &SteerHint::Appear);
}

void SteerHint::Awake() {
    transform().SetLocalScale(engine::Vector3(0.0f));
    // The rest place is read once, before a sway can move the arrow; StopSway and each new sway
    // start from it.
    if (engine::RectTransform* part = arrow.get()) armRest_ = part->anchoredPosition();
    Listen(MyEventType::ShowJoystick, &SteerHint::Show);
    Listen(MyEventType::HideJoystick, &SteerHint::Hide);
}

void SteerHint::Show() {
    if (steered_) return;
    // A second ShowJoystick restarts the wait instead of leaving two pops pending.
    CancelInvoke("Appear");
    Invoke("Appear", delay);
}

void SteerHint::Appear() {
    if (steered_ || shown_) return;
    shown_ = true;
    TweenService::Of(scene()).KillTarget(transform());
    PopIn(transform(), 1.15f, 0.2f);
    if (engine::RectTransform* part = arrow.get()) {
        StopSway();
        // Starts at the left end so the yoyo swings evenly: with rest x 100 and sway 14 it runs
        // between 86 and 114.
        part->SetAnchoredPosition(armRest_ - engine::Vector2(sway, 0.0f));
        engine::TweenAnchorPosX(TweenService::Of(scene()), *part, armRest_.x + sway, swayTime)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void SteerHint::Hide() {
    CancelInvoke("Appear");
    if (!shown_) return;
    shown_ = false;
    StopSway();
    TweenService::Of(scene()).KillTarget(transform());
    ShrinkAway(transform(), 0.2f);
}

void SteerHint::Update() {
    if (steered_) return;
    const engine::OnScreenJoystick* control = joystick.get();
    if (!control || control->Horizontal() == 0.0f) return;
    // Set before Hide, and also when the hint is not showing, so a later Show does nothing.
    steered_ = true;
    Hide();
}

void SteerHint::StopSway() {
    engine::RectTransform* part = arrow.get();
    if (!part) return;
    TweenService::Of(scene()).KillTarget(part->transform());
    part->SetAnchoredPosition(armRest_);
}

}  // namespace game
