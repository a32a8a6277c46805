#pragma once
// Turns its object about the vertical axis while the player drags sideways anywhere on the screen:
// each frame of a press after the first, a horizontal move of more than 0.5 pixel that is larger than
// the vertical one turns the object about the world down axis by dx × frame time × speed degrees.
#include "engine/math/math.h"
#include "game/core/game_component.h"

namespace game {

class Rotate : public GameComponent {
public:
    /// Degrees per pixel per second; set by the scene.
    float speed = 0.0f;

    // The drag as the code tracks it.
    bool isPressLeft = false;           // a press is in progress and its start has been taken
    engine::Vector2 newPosition{0.0f};  // pointer position this frame, screen pixels
    engine::Vector2 oldPosition{0.0f};  // pointer position in the previous frame of the press

protected:
    void Update() override;
};

}  // namespace game
