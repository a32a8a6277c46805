/*
 * Follows a target along x with a smoothed step per frame, gated by the flag a. Disabling clears
 * the flag, so each ride needs a new ChangeCam after the camera is switched on.
 */
#include "game/camera/camera_movement.h"

#include <algorithm>

#include "engine/core/clone_map.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/event_center.h"

namespace game {

CameraMovement::CameraMovement() {
    DeclareReference(&CameraMovement::followTarget);
}

void CameraMovement::Awake() {
    initialPos = transform().position();
    Listen(MyEventType::ChangeCam, &CameraMovement::ChangeCam);
}

void CameraMovement::OnEnable() {
    transform().SetPosition(initialPos);
    if (engine::Transform* child = transform().GetChild(0)) child->gameObject().SetActive(true);
}

void CameraMovement::Update() {
    const engine::GameObject* target = followTarget.get();
    if (!target || !a) return;
    // The upper limit keeps a long frame from overshooting the target. With 0.02 s and moveSpeed
    // 5, t is 0.1: a camera at 0 moves to 1 for a target at 10.
    const float t = std::clamp(time().deltaTime() * moveSpeed, 0.0f, 1.0f);
    engine::Vector3 position = transform().position();
    position.x += (target->transform().position().x - position.x) * t;
    transform().SetPosition(position);
}

void CameraMovement::OnDisable() {
    a = false;
}

void CameraMovement::ChangeCam() {
    a = true;
}

}  // namespace game
