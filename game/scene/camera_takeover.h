#pragma once
// CameraTakeover: on the riding camera. While its object is active it switches `replaced` (the camera
// rig's own camera) off, so that one camera draws the ride: the riding camera then alone is the main
// camera, and the frame is drawn once instead of twice. When the riding camera goes off at the end of
// the ride, the rig's camera comes back on.
#include "engine/camera/camera.h"
#include "engine/core/ref.h"
#include "game/core/game_component.h"

namespace game {

class CameraTakeover : public GameComponent {
public:
    CameraTakeover();
    engine::Ref<engine::Camera> replaced;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
