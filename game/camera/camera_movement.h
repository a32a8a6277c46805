#pragma once
// CameraMovement, on the riding camera: keeps the camera's start position, and once ChangeCam is
// broadcast follows its target sideways. Each frame while following, with t = frame time ×
// moveSpeed held within 0 to 1, its world x becomes x + (target x − x) × t; y and z stay. Each enable
// puts it back at its start position and switches its first child on; each disable stops following.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "game/core/game_component.h"

namespace game {

class CameraMovement : public GameComponent {
public:
    CameraMovement();
    /// The object whose x position the camera follows.
    engine::Ref<engine::GameObject> followTarget;
    /// Follow rate, per second.
    float moveSpeed = 0.0f;
    /// Following is on.
    bool a = false;
    /// The camera's world position at creation.
    engine::Vector3 initialPos{0.0f};

    /// Handler of ChangeCam: starts following.
    void ChangeCam();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
