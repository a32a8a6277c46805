#include "game/scene/game_scene.h"

#include "game/core/game_state.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/services/vibrator_manager.h"

namespace game {

void BuildServices(engine::Scene& scene, SceneParts& parts) {
    // The game's class-level services that live on an object of the scene.
    engine::GameObject& services = scene_kit::AddObject(scene, "Services", nullptr);
    // Stored for the later builders: BuildGameScene dereferences it for the developer hooks
    // without a null check.
    parts.services = &services;
    scene_kit::AddObject(scene, "VibratorManager", &services.transform()).AddComponent<VibratorManager>();
    BuildSound(scene, services);
    BuildAdPlacements(scene, services);
}

void BuildGameScene(engine::Scene& scene, const GameSceneOptions& options) {
    GameState::Of(scene);  // the game's state, empty: from now on the class-level operations reach it
    SceneParts parts;
    BuildCameras(scene, parts);
    BuildRoom(scene, parts);
    BuildCharacter(scene, parts);
    BuildServices(scene, parts);
    BuildUserInterface(scene, parts);
    BuildSoundButton(scene, parts);
    BuildWallet(scene, parts);
    BuildOfflineEarnings(scene, parts);
    BuildPosingAids(scene, parts);
    BuildProps(scene, parts);
    BuildDrop(parts);
    BuildCoins(scene, parts);
    BuildFeedback(scene, parts);
    BuildRefillOffer(scene, parts);
    BuildLevelSequence(scene);
    BuildDeveloperHooks(scene, *parts.services, options.devHooks);
    ConnectCameras(parts);
}

}  // namespace game
