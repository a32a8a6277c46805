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

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options = {});

/// Puts the game's class-level state (the event table, the single instances, the once-a-launch flags
/// such as the offline panel's) back to what a fresh launch of the app starts with, so that a process
/// can play the game more than once as separate launches (the balance simulation's sessions). Call it
/// when no game scene exists.
void ResetLaunchState();

}  // namespace game
