/*
 * Lets the pointer move a handle that an IK effector follows. A press stores the handle's screen
 * depth, each drag step uses that depth to turn the pointer into a world position, and a release
 * snaps the handle to its sphere and hands its transform to the effector through Move. The other
 * methods are event handlers that switch the collider or reposition the handle between poses.
 */
#include "game/posing/drag_to_move.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"

namespace game {

DragToMove::DragToMove() {
    DeclareMethod("ShowDoneBtn", &DragToMove::ShowDoneBtn);
    DeclareReference(&DragToMove::mainCam);
    DeclareReference(&DragToMove::handleSphere);
    DeclareReference(&DragToMove::player);
    DeclareReference(&DragToMove::playerIK);
    DeclareReference(&DragToMove::circleCollider2D);
    DeclareReference(&DragToMove::targetPos);
}

void DragToMove::Awake() {
    // Taken at creation, before a drag or an event can move the handle; MoveToTargetPos and
    // ResetDragPos both build on it.
    initialPos = transform().position();
    Listen(MyEventType::DragToMove, &DragToMove::StopDrag);
    Listen(MyEventType::MoveDragColliderPosition, &DragToMove::MoveToTargetPos);
    Listen(MyEventType::OpenCircleCollider2D, &DragToMove::ColliderSwitch);
    Listen(MyEventType::ResetDragPosition, &DragToMove::ResetDragPos);
}

void DragToMove::Start() {
    mainCam = engine::Camera::main(scene());
    if (!mainCam)
        engine::Log::Error("DragToMove on '{}': no main camera; the handle cannot be dragged", name());
    const PlayerParts character = FindPlayer(*this, PlayerNeeds::IK);
    player = character.player;
    playerIK = character.ik;
    circleCollider2D = GetComponent<engine::PickCollider>();
    if (!circleCollider2D) engine::Log::Error("DragToMove on '{}': no pick collider on its object", name());
}

void DragToMove::OnPointerDown() {
    // Only z is used later. Keeping it from the press holds the handle at one depth, since a
    // pointer position has no depth of its own.
    if (mainCam) depth = mainCam->WorldToScreenPoint(transform().position());
    EventCenter::Broadcast(MyEventType::ShowGuideHand, false);
    Invoke("ShowDoneBtn", 3.0f);
}

void DragToMove::OnPointerDrag() {
    const engine::Input* input = engine::Input::Find(scene());
    if (!input || !mainCam) return;
    // With a second finger down the handle stays at its last position, and the drag goes on once
    // one finger is left.
    if (input->touchCount() > 1) return;
    const engine::Vector2 pointer = input->mousePosition();
    transform().SetPosition(mainCam->ScreenToWorldPoint(engine::Vector3(pointer.x, pointer.y, depth.z)));
}

void DragToMove::OnPointerUp() {
    if (handleSphere) {
        _pos = handleSphere->transform().position();
    } else {
        engine::Log::Error("DragToMove on '{}': no handle sphere; the handle stays where it was let go",
                           name());
        _pos = transform().position();
    }
    Move();
}

void DragToMove::Move() {
    transform().SetPosition(_pos);
    const auto limb = static_cast<int32_t>(jointNode);
    if (limb < 0 || limb > 3) return;  // not a limb: the handle moves and no effector follows it
    if (!playerIK) return;
    // The effector gets the transform, not a position, so later drags move its target without
    // another assignment.
    playerIK->solver().GetEffector(static_cast<engine::FullBodyBipedEffector>(limb)).target = transform();
}

void DragToMove::ShowDoneBtn() {
    EventCenter::Broadcast(MyEventType::ShowDoneButton);
}

void DragToMove::MoveToTargetPos(int level) {
    const int r = level % 4;  // truncating: the sign of level
    if (r < 0) return;
    // Indexed by the remainder: level 1 gives pose set 0, level 3 gives 2, level 4 (remainder 0)
    // gives 3, and level 5 starts again at 0.
    constexpr std::array<int, 4> kPoseSetOfRemainder{3, 0, 1, 2};
    const int index = kPoseSetOfRemainder[static_cast<size_t>(r)];
    const engine::GameObject* target = targetPos[static_cast<size_t>(index)].get();
    if (!target) {
        engine::Log::Error("DragToMove on '{}': no target for pose set {}; the handle stays", name(), index);
        return;
    }
    // x and y come from initialPos, not from the current position, so earlier drags leave no
    // offset behind.
    transform().SetPosition(engine::Vector3(initialPos.x, initialPos.y, target->transform().position().z));
}

void DragToMove::StopDrag(bool isRun) {
    // Looked up on the object itself, because circleCollider2D is empty until Start has run.
    if (auto* collider = GetComponent<engine::PickCollider>()) collider->SetEnabled(isRun);
    CancelInvoke("ShowDoneBtn");
}

void DragToMove::ColliderSwitch(bool isOpen) {
    // Before the first frame the collider has not been taken yet; it is the one on this object.
    engine::PickCollider* collider =
        circleCollider2D ? circleCollider2D.get() : GetComponent<engine::PickCollider>();
    if (collider) collider->SetEnabled(isOpen);
}

void DragToMove::ResetDragPos() {
    // The effector's target is left as it is, so a limb already bound to this handle is aimed at
    // the initial position too.
    transform().SetPosition(initialPos);
}

}  // namespace game
