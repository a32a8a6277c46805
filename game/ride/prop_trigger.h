#pragma once
// PropTrigger, on an object with a trigger box collider: catches each prop that comes into the volume
// under the character's parent, one second after that prop came in (wherever it is by then). Before
// its first frame it takes `newParent`, the parent of the object tagged "Player", and one second later
// switches its own box collider on (the scene may build it off). Colliders not tagged "Prop" are
// ignored. The waiting catches run on game time, also while this object is inactive.
#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace game {

class PropTrigger : public GameComponent, public engine::TriggerReceiver {
public:
    PropTrigger();

    /// The character's parent, where caught props go (filled before the first frame).
    engine::Ref<engine::Transform> newParent;

    /// Switches the box collider of its own object on ("OpenCollider", 1 s after the first frame).
    void OpenCollider();
    /// Catches `other`: under `newParent`, keeping its place in the world, and kinematic.
    void OpenKinematic(engine::GameObject& other);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    // The oldest waiting prop's turn (every wait is equally long, so they come due in entry order).
    void CatchNext();

    std::deque<engine::Ref<engine::GameObject>> waiting_;
};

}  // namespace game
