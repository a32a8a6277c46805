#pragma once
// DestroyProp, on a trigger volume where props leave play (around the field, outside its border): the
// collider of every prop that comes in is destroyed; the prop keeps its object and its rigid body and
// sinks out of sight through whatever it rested on. A second later, far below, the prop's object is
// switched off, so that a prop that left play costs nothing more: no physics body falling for ever
// (which would also keep the resting pile's world from skipping its steps), no drawing. Colliders not
// tagged "Prop" are ignored.
#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace game {

class DestroyProp : public GameComponent, public engine::TriggerReceiver {
public:
    DestroyProp();

    /// Game seconds a prop sinks before its object is switched off.
    static constexpr float kSinkSeconds = 1.0f;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The oldest sinking prop's time is up (every prop sinks equally long: they come due in order).
    void RetireNext();

    std::deque<engine::Ref<engine::GameObject>> sinking_;
};

}  // namespace game
