#pragma once
// Drop: the drop sequence, on the drop button. The button is hidden from creation until ShowDropBtn
// (the elevator has entered the camera trigger); each time it shows it pops (scale 1.1 in 0.3 s, then
// 0.9 in 0.1 s, where it rests). The scene binds its click to StartDrop; AutoDrop (the count-down at
// zero) runs StartDrop too.
//
// StartDrop at t = 0, with d = dropTime: the count-down stops and the joystick goes (StopCountTimer,
// HideJoystick), the character holds still, the elevator lowers to local z -1.1 in d (linear), the
// steering goes off, the button shrinks away in 0.3 s, a light buzz. Then:
//   t = d       the elevator is down: the droop, and the IK weight rises to 1 in 1 s (in-out cubic);
//   t = d + 1   the catch step: the six catch objects come on; "双手距离太大" / "双脚距离太大" when the
//               hands / feet are 0.45 or more apart;
//   t = 4       Rise (a named delayed call, run although the button is hidden): the catch objects go
//               off and the elevator rises to local z 0 in d (in-out sine);
//   t = 4 + d   the pony tail swings again and MoveCar hands over to the unload.
// With d of 3 s or more the catch step comes only after Rise, and the catch objects stay on until the
// next drop's Rise: the scene keeps d shorter.
//
// A drop is under way from StartDrop until MoveCar; a StartDrop in that time (a press in the count-
// down's last second followed by its AutoDrop) is ignored, so the elevator goes down and up once.
//
// The references to the character, the elevator, the car and "Bone.013" are filled when the button is
// created, so that an AutoDrop that comes before the button was ever shown still finds them.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/spring_bone.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "game/core/game_component.h"
#include "game/ride/horizontal_move.h"

namespace game {

class Drop : public GameComponent {
public:
    Drop();

    /// Handler of ShowDropBtn: activates the button.
    void Show();
    /// The click, and the handler of AutoDrop: lowers the elevator onto the props (ignored while a drop
    /// is under way).
    void StartDrop();
    /// 4 s after StartDrop: the catch objects off, the elevator up, then MoveCar.
    void Rise();
    /// Runs `action` (when one is given) `duration` seconds of game time from now. The wait belongs to
    /// the button: it ends when the button is hidden or destroyed.
    engine::Sequence WaitForSeconds(float duration, std::function<void()> action = {});
    /// True from StartDrop until MoveCar is sent.
    [[nodiscard]] bool dropping() const { return dropping_; }

    engine::Ref<engine::Transform> elevator;     // the object named "Elevator"
    engine::Ref<HorizontalMove> horizontalMove;  // the steering on the object named "Car"
    float dropTime = 0.0f;                       // seconds down, and again up; set by the scene
    engine::Ref<engine::GameObject> player;      // tagged "Player"
    engine::Ref<engine::Animator> playerAnim;
    engine::Ref<engine::FullBodyBipedIK> playerIK;
    engine::Ref<engine::GameObject> sphereHands;  // the catch objects, set by the scene
    engine::Ref<engine::GameObject> sphereFeet;
    engine::Ref<engine::GameObject> sphereLeg1;
    engine::Ref<engine::GameObject> sphereLeg2;
    engine::Ref<engine::GameObject> dynamicMeshUp;    // the limb shape that goes with the hands
    engine::Ref<engine::GameObject> dynamicMeshDown;  // the one that goes with the feet
    engine::Ref<engine::Transform> lHand;             // the points of the distance checks, set by the scene
    engine::Ref<engine::Transform> rHand;
    engine::Ref<engine::Transform> lFoot;
    engine::Ref<engine::Transform> rFoot;
    engine::Ref<engine::GameObject> bone013;  // the object named "Bone.013"

    /// The elevator's local z at the top and at the bottom.
    static constexpr float kTopZ = 0.0f;
    static constexpr float kBottomZ = -1.1f;
    /// Hands or feet this far apart (or more) are logged as too far apart.
    static constexpr float kTooFarApart = 0.45f;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindReferences();
    // The elevator is down: the droop and the IK weight up; then the catch step.
    void Arrive();
    void Catch();
    void SetSpringBone(bool on);

    bool dropping_ = false;
};

}  // namespace game
