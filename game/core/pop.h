#pragma once
// How the game's aids appear and go: a pop scales an object up past its rest scale of 1 and settles
// it there in 0.1 s; a shrink scales it to nothing. Each caller gives its own peak and times. The
// tweens target the object, so the object's own kill (a component's destroy step) stops them.
#include <functional>

#include "engine/tween/tween.h"

namespace engine {
class Transform;
}

namespace game {

/// Scales `transform` to `peak` (uniform) in `upTime` seconds, then back to 1 in 0.1 s.
engine::Tween PopIn(engine::Transform& transform, float peak, float upTime);
/// Scales `transform` to 0 in `time` seconds, then runs `done` when one is given.
engine::Tween ShrinkAway(engine::Transform& transform, float time, std::function<void()> done = {});

}  // namespace game
