/*
 * Stops tweens on the component's object at destroy, when a tween service exists.
 */
#include "game/core/game_component.h"

#include "engine/core/scene.h"
#include "engine/tween/tween_service.h"

namespace game {

void GameComponent::OnDestroyed() {
    if (auto* tweens = scene().GetService<engine::TweenService>()) tweens->KillTarget(gameObject());
}

}  // namespace game
