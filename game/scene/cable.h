#pragma once
// Cable: a piece of the scene's scenery, the cable between the car and the elevator. Each late update
// it stretches its object (a unit cylinder along y) from `top` to `bottom`, so that it follows the
// elevator up and down. It has no say in the game.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/core/game_component.h"

namespace game {

class Cable : public GameComponent {
public:
    Cable();
    engine::Ref<engine::Transform> top;
    engine::Ref<engine::Transform> bottom;
    /// Thickness of the cable (metres).
    float radius = 0.02f;

    /// Puts the cable between the two ends now.
    void Stretch();

protected:
    void Awake() override { Stretch(); }
    void LateUpdate() override { Stretch(); }
};

}  // namespace game
