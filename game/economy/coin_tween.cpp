#include "game/economy/coin_tween.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween_service.h"

namespace game {

using engine::TweenService;
using engine::Vector3;
using engine::Vector4;

namespace {
constexpr float kArrivalScale = 2.0f;
constexpr float kFadeSeconds = 0.3f;
const Vector4 kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Vector4 kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

CoinTween::CoinTween() {
    DeclareReference(&CoinTween::targetTrans);
    DeclareReference(&CoinTween::image);
}

void CoinTween::Awake() {
    image = GetComponent<engine::Image>();
    if (!image) engine::Log::Warning("CoinTween '{}': no image on the coin; it flies unseen", name());
}

void CoinTween::Move(int32_t coinIndex, const Vector3& start, const Vector3& mid, engine::Transform* target,
                     int32_t speed, std::function<void()> arrival) {
    index = coinIndex;
    startPos = start;
    midPos = mid;
    targetTrans = target;
    accelerate = speed;
    onComplete = std::move(arrival);
    lastEnd_ = target ? target->position() : start;

    gameObject().SetActive(true);  // creation runs here the first time: the image is found
    // A fade of an earlier flight must not free the coin in the middle of this one.
    TweenService& tweens = TweenService::Of(scene());
    tweens.KillTarget(gameObject());
    tweens.KillTarget(*this);
    if (image) image->color = kOpaqueWhite;
    transform().SetLocalScale(Vector3(1.0f));
    transform().SetPosition(startPos);
    tweenTimer = 0.0f;
}

Vector3 CoinTween::GetBezierPos(float t, const Vector3& start, const Vector3& center, const Vector3& end) {
    const float u = 1.0f - t;
    const float uu = u * u;
    const float tu2 = 2.0f * t * u;
    const float tt = t * t;
    return Vector3(uu * start.x + tu2 * center.x + tt * end.x, uu * start.y + tu2 * center.y + tt * end.y,
                   uu * start.z + tu2 * center.z + tt * end.z);
}

void CoinTween::Update() {
    if (tweenTimer == 1.0f) return;
    if (const engine::Transform* target = targetTrans.get()) lastEnd_ = target->position();
    transform().SetPosition(GetBezierPos(tweenTimer, startPos, midPos, lastEnd_));
    const float speed =
        accelerate != -1 ? static_cast<float>(accelerate) : 1.0f + 0.1f * static_cast<float>(index);
    tweenTimer += time().deltaTime() * speed;
    if (tweenTimer < 0.0f) {
        tweenTimer = 0.0f;
        return;
    }
    if (tweenTimer > 1.0f) tweenTimer = 1.0f;
    if (tweenTimer == 1.0f) Arrive();
}

void CoinTween::Arrive() {
    if (onComplete) onComplete();
    if (tweenTimer != 1.0f) return;  // the action started a new flight of this very coin
    TweenService& tweens = TweenService::Of(scene());
    tweens.Scale(transform(), kArrivalScale, kFadeSeconds);
    // The fade is a tween of this component (its getter and setter hold nothing but the coin, so
    // starting it allocates nothing); its end frees the coin.
    tweens
        .To([this] { return image ? image->color : kClearWhite; },
            [this](Vector4 color) {
                if (image) image->color = color;
            },
            kClearWhite, kFadeSeconds)
        .SetTarget(*this)
        .OnComplete([this] { gameObject().SetActive(false); });
}

}  // namespace game
