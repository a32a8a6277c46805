#pragma once
// CameraTrigger, on a trigger volume: armed when a level starts, it tells the riding camera to follow
// when the elevator comes in. Creation switches its object off; OpenCameraTrigger switches it on.
// A collider tagged "Elevator" entering it broadcasts ChangeCam, then ShowDropBtn, and switches the
// volume off; any other collider is ignored and the volume stays armed.
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace game {

class CameraTrigger : public GameComponent, public engine::TriggerReceiver {
public:
    /// Handler of OpenCameraTrigger: arms the volume.
    void Show();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;
};

}  // namespace game
