#include "game/scene/camera_takeover.h"

#include "engine/core/clone_map.h"

namespace game {

void CameraTakeover::OnEnable() {
    if (replaced) replaced->SetEnabled(false);
}

void CameraTakeover::OnDisable() {
    if (replaced) replaced->SetEnabled(true);
}

void CameraTakeover::RemapReferences(const engine::CloneMap& map) {
    replaced.Remap(map);
}

}  // namespace game
