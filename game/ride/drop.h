#pragma once
// Drop: the drop sequence, on the drop button; the scene binds its click to StartDrop, and the count-
// down's AutoDrop runs it too. The elevator goes down onto the props, the catch objects come on and
// gather what they touch, and 4 s after the start Rise (a named delayed call, so it runs although the
// button is hidden by then) takes them off and brings the elevator up; MoveCar at the top hands over to
// the unload.
//
// A drop is under way from StartDrop until MoveCar, and a StartDrop in that time is ignored: a press in
// the count-down's last second is followed by its AutoDrop, and the elevator must go down and up once.
// The scene keeps dropTime under 3 s; with more, the catch would come only after Rise, and its objects
// would stay on until the next drop.
//
// The references are filled when the button is created, not when it first shows, so that an AutoDrop
// that comes before the button was ever shown still finds them.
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
