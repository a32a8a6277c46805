/*
 * Reads the joystick, tests the car's present x, and only then writes a new position, so the band
 * check looks at the place before the step.
 */
#include "game/ride/horizontal_move.h"

#include "engine/core/clone_map.h"
#include "engine/core/scene.h"

namespace game {

HorizontalMove::HorizontalMove() {
    DeclareReference(&HorizontalMove::joystick);
}

void HorizontalMove::Update() {
    const engine::OnScreenJoystick* stick = joystick.get();
    if (!stick || !stick->IsActiveAndEnabled()) return;
    const float h = stick->Horizontal();
    engine::Vector3 position = transform().position();
    const float x = position.x;
    const bool inBand = leftBoundary < x && x < rightBoundary;
    // With leftBoundary -2, a car at -2.1 stays put for h = -0.5 and moves for h = 0.5.
    const bool backFromLeft = x <= leftBoundary && h > 0.0f;
    const bool backFromRight = x >= rightBoundary && h < 0.0f;
    if (!inBand && !backFromLeft && !backFromRight) return;
    position.x += h * moveSpeed * time().deltaTime();
    transform().SetPosition(position);
}

}  // namespace game
