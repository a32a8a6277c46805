#pragma once
// TargetPoint: a target marker ("LH", "RH", "LF" or "RF"), a trigger volume that accepts the body
// marker of its own limb ("LHSphere", ...). While that marker is inside it wears `green`; when it
// leaves it wears `white`; each change asks for a light buzz (VibratorManager::Trigger(1)). Any other
// collider, and every collider at a marker with another name, changes nothing.
#include <string>

#include "engine/physics/trigger_receiver.h"
#include "engine/render/material.h"
#include "game/core/game_component.h"

namespace game {

class TargetPoint : public GameComponent, public engine::TriggerReceiver {
public:
    /// Put on the body marker while it is inside.
    engine::Material green;
    /// Put on the body marker when it leaves.
    engine::Material white;

    /// The body marker this target accepts; empty (none) until the first frame, or for other names.
    [[nodiscard]] const std::string& sphereName() const { return sphereName_; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void Start() override;

private:
    // Puts `material` on `other` and buzzes when `other` is the accepted marker.
    void Accept(engine::Collider& other, const engine::Material& material);

    std::string sphereName_;
};

}  // namespace game
