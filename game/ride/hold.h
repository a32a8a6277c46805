#pragma once
// Hold, on a catch volume (a trigger collider): every prop that comes in is put under `propParent`,
// keeping its place in the world, and its rigid body turns kinematic, so it rides with the holder.
// DropMoney lets every child of the holder fall again. Colliders not tagged "Prop" are ignored.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace game {

class Hold : public GameComponent, public engine::TriggerReceiver {
public:
    Hold();

    /// The prop holder caught props go under and are released from.
    engine::Ref<engine::Transform> propParent;

    /// Makes the rigid body of every child of `propParent`, first to last, dynamic again.
    void DropMoney();

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
