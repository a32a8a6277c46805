#pragma once
// Trigger, on an object with a trigger box collider: catches every prop that comes into the volume.
// One second after its first frame it switches its own box collider on (the scene may build it off);
// from then a collider tagged "Prop" that enters is put under `myParent`, keeping its place in the
// world, and its rigid body turns kinematic. Anything else (an "OldProp" too) is ignored.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace game {

class Trigger : public GameComponent, public engine::TriggerReceiver {
public:
    Trigger();

    /// Where caught props go.
    engine::Ref<engine::Transform> myParent;

    /// Switches the box collider of its own object on ("OpenTrigger", 1 s after the first frame).
    void OpenTrigger();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
};

}  // namespace game
