#pragma once
// CircleCollider: when the pointer pressed on its object's pick collider is released, its parent turns
// flat: the parent's local rotation goes to the Euler angles (-90, 0, 0) in 0.2 s, the shortest way.
#include "engine/input/pick_collider.h"
#include "game/core/game_component.h"

namespace game {

class CircleCollider : public GameComponent, public engine::PointerReceiver {
public:
    void OnPointerUp() override;

protected:
};

}  // namespace game
