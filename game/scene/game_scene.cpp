#include "game/scene/game_scene.h"

#include "engine/render/camera.h"

namespace game {

void BuildGameScene(engine::Scene& scene) {
    // The camera looks at the room from the start view; the room, the character, the car and the
    // panels join it as the game grows.
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetLocalPosition({0.0f, 1.6f, 6.0f});
    camera.AddComponent<engine::Camera>();
}

}  // namespace game
