#pragma once
// DragToMove: a limb handle, a small object in front of the character with a pick collider; the IK
// effector of its limb (`jointNode`) follows it, so dragging the handle drags the hand or foot. A drag
// keeps the handle at the distance from the camera it had when pressed; a release puts it on its handle
// sphere, which moves with the limb, so the handle stays with the limb it drives.
//
// Every press schedules one more ShowDoneButton (3 s later); DragToMove(false) cancels them all, so
// that a button asked for late cannot come back after the posing is over. DragToMove never changes an
// IK weight: the level start, the done button and the drop own it.
#include <array>
#include <cstdint>

#include "engine/anim/full_body_biped_ik.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/pick_collider.h"
#include "game/core/game_component.h"

namespace game {

class DragToMove : public GameComponent, public engine::PointerReceiver {
public:
    /// Which limb a handle drives, in the game's limb order.
    enum class JointNode : int32_t { LeftHand = 0, RightHand = 1, LeftFoot = 2, RightFoot = 3 };

    DragToMove();

    /// Handler of DragToMove: the pick collider on (true) or off (false); pending "ShowDoneBtn" calls
    /// of this handle are cancelled either way.
    void StopDrag(bool isRun);
    /// Handler of MoveDragColliderPosition: pose set (level - 1) mod 4 for levels from 1; level 0 gives
    /// pose set 3; a negative level does nothing.
    void MoveToTargetPos(int level);
    /// Handler of OpenCircleCollider2D.
    void ColliderSwitch(bool isOpen);
    /// Handler of ResetDragPosition.
    void ResetDragPos();
    /// The scheduled step, 3 s after a press: broadcasts ShowDoneButton.
    void ShowDoneBtn();
    /// The second half of a release: the handle to `_pos`, and the limb's effector onto the handle.
    void Move();

    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUp() override;

    engine::Vector3 depth{0.0f};  // the handle in screen space at the press; z is the drag distance
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::GameObject> handleSphere;  // set by the scene
    engine::Vector3 _pos{0.0f};                    // handleSphere's world position at the last release
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::FullBodyBipedIK> playerIK;
    engine::Ref<engine::PickCollider> circleCollider2D;
    engine::Vector3 initialPos{0.0f};                          // world position when created
    JointNode jointNode = JointNode::LeftHand;                 // set by the scene
    std::array<engine::Ref<engine::GameObject>, 4> targetPos;  // one per pose set; set by the scene

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game
