#pragma once
// A delayed step that belongs to a component's object: waits `duration` seconds of game time, then
// runs `action` when one is given. It is dropped when the object is destroyed (the game's components
// kill their object's tweens then).
#include <functional>

#include "engine/tween/tween.h"

namespace engine {
class Component;
}

namespace game {

engine::Sequence WaitForSeconds(engine::Component& owner, float duration, std::function<void()> action = {});

}  // namespace game
