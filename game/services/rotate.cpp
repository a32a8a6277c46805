/*
 * Turns sideways pointer movement into rotation, comparing the pointer with its place one frame
 * earlier.
 */
#include "game/services/rotate.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"

namespace game {

void Rotate::Update() {
    const engine::Input* input = engine::Input::Find(scene());
    if (!input) return;
    if (input->GetMouseButton()) {
        if (!isPressLeft) {
            // The first frame only records the start; otherwise the turn would be measured from
            // where the previous drag ended.
            oldPosition = input->mousePosition();
            isPressLeft = true;
            return;
        }
        newPosition = input->mousePosition();
        const float dx = newPosition.x - oldPosition.x;
        const float dy = newPosition.y - oldPosition.y;
        if (std::abs(dx) > 0.5f && std::abs(dx) > std::abs(dy)) {
            // Rotate in world space by the Euler angles (0, -dx * dt * speed, 0).
            const float degrees = -dx * time().deltaTime() * speed;
            // With dx 10, a frame of 0.02 s and speed 50, the turn is -10 degrees.
            const engine::Quaternion turn = engine::EulerToQuaternion(engine::Vector3(0.0f, degrees, 0.0f));
            transform().SetRotation(turn * transform().rotation());
        }
        // Moves on even without a turn, so small steps never add up.
        oldPosition = newPosition;
    }
    if (input->GetMouseButtonUp()) isPressLeft = false;
}

}  // namespace game
