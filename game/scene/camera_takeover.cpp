/*
 * Ties the replaced camera's enabled flag, inverted, to this component's enable and disable
 * callbacks; an unset reference is skipped.
 */
#include "game/scene/camera_takeover.h"

#include "engine/core/clone_map.h"

namespace game {

CameraTakeover::CameraTakeover() {
    DeclareReference(&CameraTakeover::replaced);
}

void CameraTakeover::OnEnable() {
    if (replaced) replaced->SetEnabled(false);
}

void CameraTakeover::OnDisable() {
    if (replaced) replaced->SetEnabled(true);
}

}  // namespace game
