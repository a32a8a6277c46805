// The developer hooks, under the services object: InEdit (the frame-rate target) and GAInitializer
// (the first-run mark) always; the screenshot key only when asked for, since a shot freezes the game.
#include "game/devtools/ga_initializer.h"
#include "game/devtools/in_edit.h"
#include "game/devtools/screen_shot.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {

void BuildDeveloperHooks(engine::Scene& scene, engine::GameObject& services, bool screenshotKey) {
    engine::GameObject& hooks = scene_kit::AddObject(scene, "DeveloperHooks", &services.transform());
    hooks.AddComponent<InEdit>();
    hooks.AddComponent<GAInitializer>();
    if (screenshotKey) hooks.AddComponent<ScreenShot>();
}

}  // namespace game
