/*
 * Both effects are scale tweens from the scene's tween service, and each function returns the
 * tween it starts first.
 */
#include "game/core/pop.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_service.h"

namespace game {

namespace {
constexpr float kSettleTime = 0.1f;
}  // namespace

engine::Tween PopIn(engine::Transform& transform, float peak, float upTime) {
    engine::TweenService& tweens = engine::TweenService::Of(transform.gameObject().scene());
    // The settling tween starts only when the rise completes, so the returned tween covers
    // `upTime` alone. The callback holds references: the transform and the service must outlive
    // the rise.
    return tweens.Scale(transform, engine::Vector3(peak), upTime).OnComplete([&tweens, &transform] {
        tweens.Scale(transform, engine::Vector3(1.0f), kSettleTime);
    });
}

engine::Tween ShrinkAway(engine::Transform& transform, float time, std::function<void()> done) {
    engine::Tween shrink = engine::TweenService::Of(transform.gameObject().scene())
                               .Scale(transform, engine::Vector3(0.0f), time);
    if (done) shrink.OnComplete(std::move(done));
    return shrink;
}

}  // namespace game
