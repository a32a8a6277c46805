#pragma once
// HorizontalMove, on the car: while enabled, each frame moves the car along world x by the on-screen
// joystick's horizontal axis, inside the band leftBoundary < x < rightBoundary. The position is never
// clamped: the last step inside the band may carry the car past a boundary by up to one frame's step,
// and from there only a push back toward the band moves it. Nothing moves while the joystick is not
// active and enabled. The ride switches it on and off through its enabled flag (on the object "Car").
#include "engine/core/ref.h"
#include "engine/ui/on_screen_joystick.h"
#include "game/core/game_component.h"

namespace game {

class HorizontalMove : public GameComponent {
public:
    HorizontalMove();
    /// The control whose horizontal axis steers the car.
    engine::Ref<engine::OnScreenJoystick> joystick;
    /// World units per second at full deflection.
    float moveSpeed = 0.0f;
    /// The upper limit of the car's world x.
    float rightBoundary = 0.0f;
    /// The lower limit of the car's world x.
    float leftBoundary = 0.0f;

protected:
    void Update() override;
};

}  // namespace game
