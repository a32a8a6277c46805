#pragma once
// Builds the game's scene: every object, component, wiring and tuning value (the values live in
// scene_values.h and the values headers by area; docs/scene.md describes the layout and the road of
// a level through it). The scene is loaded once and lives until the game closes.
//
// The scene expects its services to be there already (the app adds them; tests add their own): the
// Screen (the canvas scales the UI to it), the settings store, Input before the UiSystem, the tween
// service, the AnimationSystem and the PhysicsWorld. Build it before Scene::Load.
#include "engine/core/scene.h"

namespace game {

struct GameSceneOptions {
    /// Also place the developers' screenshot key (P), which freezes the game for good when pressed.
    bool devHooks = false;
};

/// The scene gets its own GameState first (game/core/game_state.h), empty: the event table, the
/// single services' state and the once-a-launch flags start afresh with each scene, so a second game
/// in one process (the balance simulation's sessions) is simply a second scene.
void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});

}  // namespace game
