#include "game/scene/cable.h"

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "game/scene/scene_kit.h"

namespace game {

Cable::Cable() {
    DeclareReference(&Cable::top);
    DeclareReference(&Cable::bottom);
}

void Cable::Stretch() {
    if (!top || !bottom) return;
    const engine::Vector3 from = top->position(), to = bottom->position();
    transform().SetPosition((from + to) * 0.5f);
    transform().SetRotation(scene_kit::AlignY(to - from));
    // The cable's parent is unscaled scenery, so its local scale is its world size.
    transform().SetLocalScale(engine::Vector3(radius, glm::length(to - from), radius));
}

}  // namespace game
