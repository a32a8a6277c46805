#pragma once
// DoneBtn: the done button, which ends the posing stage. Hidden from creation until a limb handle asks
// for it (ShowDoneButton); the scene binds its click to Done.
//
// Done hides the posing aids at once and then moves on to the ride on named delayed calls
// (ChangeIkWeight, ChangeAnim, StartSliding): they run although the button's own object is inactive by
// then (named calls keep running while their object is inactive; see the lifecycle).
#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "game/core/game_component.h"

namespace game {

class DoneBtn : public GameComponent {
public:
    DoneBtn();

    /// Handler of ShowDoneButton: activates the button (already shown: nothing happens).
    void Show();
    /// The click: ends the posing stage.
    void Done();
    /// 4 s after Done: broadcasts MoveCamera(2) and ShowJoystick, activates the count-down, keeps the
    /// droop and enables the car's steering.
    void StartSliding();
    /// 1 s after Done: plays the IK weight up to 1 and down to 0 again, and schedules ChangeAnim.
    void ChangeIkWeight();
    /// 2 s after Done: "isDroop" on, "isStaticIdle" off.
    void ChangeAnim();

    engine::Ref<engine::GameObject> car;  // the object named "Car"
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::FullBodyBipedIK> playerIK;
    engine::Ref<engine::Animator> playerAnim;
    engine::Ref<engine::GameObject> countDown;  // set by the scene

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    // Tweens the IK weight from its current value to `weight` in 1 s, in-out cubic.
    engine::Tween TweenIkWeight(float weight);
};

}  // namespace game
