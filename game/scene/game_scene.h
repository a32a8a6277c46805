#pragma once
// Builds the game's scene: every object, component, wiring and tuning value. The scene is loaded once
// and lives until the game closes.
#include "engine/core/scene.h"

namespace game {

void BuildGameScene(engine::Scene& scene);

}  // namespace game
