#pragma once
// CornerFollow: a corner of a catch shape that goes along with a limb but neither turns nor rises
// with it. Each late update it puts its object, in `frame`'s space (the character's), beside
// `target`: `offset` away from it across and along, at `offset`'s height above the frame's origin
// (the character's soles), however the ankle turns or the foot is lifted; and further out along x by
// `reach` times how far `target` stands from `awayFrom` along that axis, so that the corners of two
// feet spread apart stand further apart than the feet. A piece of the scene: it has no say in the game.
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/core/game_component.h"

namespace game {

class CornerFollow : public GameComponent {
public:
    CornerFollow();
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> frame;
    engine::Ref<engine::Transform> awayFrom;
    engine::Vector3 offset{0.0f};
    float reach = 0.0f;

    /// Puts the corner beside its target now.
    void Follow();

protected:
    void Awake() override { Follow(); }
    void LateUpdate() override { Follow(); }
};

}  // namespace game
