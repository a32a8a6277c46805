#pragma once
// DoneBtn: the done button, which ends the posing stage. Hidden from creation until a limb handle asks
// for it (ShowDoneButton); it pops in (scale 1.2 in 0.2 s, then 1 in 0.1 s) each time it is shown.
// The scene binds the button's click to Done.
//
// Done, at the press t = 0: the handles, markers, picture and guide hand go off (seven broadcasts, in
// order), the IK weight starts falling to 0, the button shrinks away in 0.3 s, a light buzz. Then, on
// named delayed calls that run although the button's object is inactive by then:
//   t = 1 s  ChangeIkWeight: the IK weight rises to 1 in 1 s, then falls to 0 in 1 s;
//   t = 2 s  ChangeAnim: the droop animation starts;
//   t = 4 s  StartSliding: the camera to the riding view, the joystick, the count-down and the car's
//            steering.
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
