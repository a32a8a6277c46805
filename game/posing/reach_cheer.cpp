/*
 * Turns trigger contacts of one matching body marker into scale tweens, a particle burst and a
 * report to the shared cheer. Start derives from the object's name which limb it stands for and
 * which collider counts. Both trigger callbacks lead to Change, which acts only when `reached_`
 * flips, while disabling and destruction lead to Rest, which restores the parts without animation.
 */
#include "game/posing/reach_cheer.h"

#include <iterator>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_service.h"
#include "game/core/scene_names.h"

namespace game {

namespace {
constexpr float kPeak = 1.45f;
constexpr float kPopTime = 0.12f;
constexpr float kSettleTime = 0.12f;
constexpr float kGlowTime = 0.18f;
constexpr float kRestTime = 0.15f;
}  // namespace

using engine::TweenService;
using engine::Vector3;

ReachCheer::ReachCheer() {
    DeclareReference(&ReachCheer::badge);
    DeclareReference(&ReachCheer::glow);
    DeclareReference(&ReachCheer::sparkles);
    DeclareReference(&ReachCheer::cheer);
}

void ReachCheer::Start() {
    limb_ = -1;
    sphereName_.clear();
    // Both name tables share one order, so index i gives the limb number and its body marker
    // together. Without a match the sphere name stays empty, which makes Change ignore every
    // contact.
    for (size_t i = 0; i < std::size(scene_names::kTargetMarkers); ++i)
        if (name() == scene_names::kTargetMarkers[i]) {
            limb_ = static_cast<int>(i);
            sphereName_ = scene_names::kBodyMarkers[i];
        }
    if (engine::GameObject* g = glow.get()) g->transform().SetLocalScale(Vector3(0.0f));
}

void ReachCheer::OnTriggerEnter(engine::Collider& other) {
    Change(other, true);
}

void ReachCheer::OnTriggerExit(engine::Collider& other) {
    Change(other, false);
}

void ReachCheer::Change(engine::Collider& other, bool inside) {
    if (sphereName_.empty() || other.name() != sphereName_ || reached_ == inside) return;
    reached_ = inside;
    TweenService& tweens = TweenService::Of(scene());
    for (const auto& part : badge) {
        engine::GameObject* object = part.get();
        if (object == nullptr) continue;
        engine::Transform& t = object->transform();
        // A quick exit can come in the middle of the pop; without this the old sequence would go
        // on pulling the scale toward `reachedScale`.
        tweens.KillTarget(t);
        if (inside) {
            tweens.CreateSequence()
                .Append(tweens.Scale(t, Vector3(kPeak), kPopTime))
                .Append(tweens.Scale(t, Vector3(reachedScale), kSettleTime))
                .SetTarget(t);
        } else {
            tweens.Scale(t, Vector3(1.0f), kRestTime);
        }
    }
    if (engine::GameObject* g = glow.get()) {
        tweens.KillTarget(g->transform());
        tweens.Scale(g->transform(), Vector3(inside ? 1.0f : 0.0f), inside ? kGlowTime : kRestTime);
    }
    if (inside) {
        if (engine::ParticleEffect* effect = sparkles.get()) effect->Play();
    }
    if (PoseCheer* c = cheer.get()) c->Reached(limb_, inside);
}

void ReachCheer::OnDisable() {
    Rest();
}

void ReachCheer::OnDestroy() {
    Rest();
}

void ReachCheer::Rest() {
    // The service may be null here; the parts are then still put at rest, just with no tweens to
    // stop.
    TweenService* tweens = scene().GetService<TweenService>();
    for (const auto& part : badge)
        if (engine::GameObject* object = part.get()) {
            // Stopped before the scale is set, since a tween still running would overwrite it.
            if (tweens) tweens->KillTarget(object->transform());
            object->transform().SetLocalScale(Vector3(1.0f));
        }
    if (engine::GameObject* g = glow.get()) {
        if (tweens) tweens->KillTarget(g->transform());
        g->transform().SetLocalScale(Vector3(0.0f));
    }
    // Reports only a limb that was in place, and clears the flag first, so a destroy that follows
    // a disable does not tell the cheer twice.
    if (reached_) {
        reached_ = false;
        if (PoseCheer* c = cheer.get()) c->Reached(limb_, false);
    }
}

}  // namespace game
