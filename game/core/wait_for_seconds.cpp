/*
 * Builds a sequence of an interval and an optional callback in the owner's scene.
 */
#include "game/core/wait_for_seconds.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"

namespace game {

engine::Sequence WaitForSeconds(engine::Component& owner, float duration, std::function<void()> action) {
    engine::Sequence wait = engine::TweenService::Of(owner.scene()).CreateSequence();
    // The target ties the wait to the owner's object, so killing that object's tweens also drops a
    // pending action.
    wait.AppendInterval(duration).SetTarget(owner.gameObject());
    if (action) wait.AppendCallback(std::move(action));
    return wait;
}

}  // namespace game
