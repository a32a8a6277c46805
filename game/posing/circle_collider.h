#pragma once
// CircleCollider: when the pointer pressed on its object's pick collider is released, its parent turns
// flat: the parent's local rotation goes to the Euler angles (-90, 0, 0) in 0.2 s, the shortest way.
#include "engine/core/component.h"
#include "engine/input/pick_collider.h"

namespace game {

class CircleCollider : public engine::Component, public engine::PointerReceiver {
public:
    void OnPointerUp() override;

protected:
    void OnDestroy() override;
};

}  // namespace game
