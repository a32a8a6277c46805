#pragma once
// HandSpherePos: each time it is enabled, puts its object midway between two other objects.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "game/core/game_component.h"

namespace game {

class HandSpherePos : public GameComponent {
public:
    HandSpherePos();
    /// The point the fraction `percent` of the way from `start` to `end`; `start` itself when the two
    /// are closer than 0.00001.
    [[nodiscard]] static engine::Vector3 GetBetweenPoint(const engine::Vector3& start,
                                                         const engine::Vector3& end, float percent);

    engine::Ref<engine::GameObject> lPos;  // set by the scene
    engine::Ref<engine::GameObject> rPos;

protected:
    void OnEnable() override;
};

}  // namespace game
