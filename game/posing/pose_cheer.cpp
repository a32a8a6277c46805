/*
 * Counts limbs in place as bits and answers changes with sound, and a full set with a scale
 * animation and particles. Reached is the entry point: it drops calls that change nothing, then
 * chimes, then calls Cheer once all four bits are set.
 */
#include "game/posing/pose_cheer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/tween/tween_service.h"

namespace game {

namespace {
constexpr float kPeak = 1.25f;
constexpr float kPopTime = 0.18f;
constexpr float kSettleTime = 0.1f;
constexpr float kShrinkTime = 0.25f;
}  // namespace

using engine::TweenService;
using engine::Vector3;

PoseCheer::PoseCheer() {
    DeclareReference(&PoseCheer::confetti);
    DeclareReference(&PoseCheer::voice);
}

void PoseCheer::Awake() {
    transform().SetLocalScale(Vector3(0.0f));
}

// Forgets the limbs, so after the next enable each one has to be reported again before a cheer.
void PoseCheer::OnDisable() {
    posed_.reset();
}

void PoseCheer::Reached(int limb, bool inside) {
    if (limb < 0 || limb >= static_cast<int>(posed_.size())) return;
    if (posed_.test(static_cast<size_t>(limb)) == inside) return;
    posed_.set(static_cast<size_t>(limb), inside);
    if (!inside) return;
    // The bit was set just above, so the count is at least 1 and the subtraction cannot wrap. With
    // three chimes, the fourth limb gives min(4, 3) - 1 = 2, the last.
    if (!chimes.empty()) Play(chimes[std::min(static_cast<size_t>(posedCount()), chimes.size()) - 1]);
    if (posed_.all()) Cheer();
}

void PoseCheer::Cheer() {
    TweenService& tweens = TweenService::Of(scene());
    // Stops an earlier cheer still running, which would otherwise fight the new sequence over the
    // same scale.
    tweens.KillTarget(transform());
    tweens.CreateSequence()
        .Append(tweens.Scale(transform(), Vector3(kPeak), kPopTime))
        .Append(tweens.Scale(transform(), Vector3(1.0f), kSettleTime))
        .AppendInterval(showTime)
        .Append(tweens.Scale(transform(), Vector3(0.0f), kShrinkTime))
        .SetTarget(transform());
    for (const auto& piece : confetti)
        if (engine::ParticleEffect* effect = piece.get()) effect->Play();
    Play(fanfare);
}

void PoseCheer::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (engine::AudioSource* source = voice.get(); source != nullptr && clip != nullptr)
        source->PlayOneShot(clip);
}

}  // namespace game
