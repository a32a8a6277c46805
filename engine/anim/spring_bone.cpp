/*
 * Swings a chain of bones behind its animated pose with one damped particle per bone that has a
 * child in the chain. Rebuild turns the chain into nodes; Step then takes each bone's animated
 * rotation, moves the particle in world space, aims the bone at it and remembers the result. The
 * baselines in the nodes tie these together: they must be released before the nodes are dropped or
 * the component goes idle, or the sprung pose would pass for the animated one.
 */
#include "engine/anim/spring_bone.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

constexpr float kSubstep = 1.0f / 120.0f;
constexpr int kMaxSubsteps = 64;

// Negative settings become 0, while NaN and infinity take the fallback.
float NonNegative(float v, float fallback) {
    return std::isfinite(v) ? std::max(v, 0.0f) : fallback;
}

}  // namespace

// The nodes, the built flag and the stamp keep their defaults, so a copy builds its own chain
// instead of driving the source's bones.
SpringBone::SpringBone(const SpringBone& other)
    : Component(other),
      stiffness(other.stiffness),
      damping(other.damping),
      gravity(other.gravity),
      maxDeltaTime(other.maxDeltaTime),
      bones(other.bones) {}

void SpringBone::CollectChain(Transform& from, std::vector<Transform*>& out) const {
    out.push_back(&from);
    for (Transform* child : from.children()) CollectChain(*child, out);
}

void SpringBone::Rebuild() {
    for (Node& node : nodes_)  // let go of the old chain in its animated pose
        if (Transform* bone = node.bone.get()) node.baseline.Release(*bone);
    std::vector<Transform*> chain;
    if (bones.empty()) {
        CollectChain(transform(), chain);
    } else {
        for (const Ref<Transform>& bone : bones)
            if (Transform* t = bone.get()) chain.push_back(t);
    }
    nodes_.clear();
    nodes_.reserve(chain.size());
    for (Transform* t : chain) {
        Node node;
        node.bone = t;
        for (Transform* candidate : chain) {
            // Only a direct child counts, and at a fork the first in chain order wins.
            if (candidate->parent() == t) {
                node.tail = candidate;
                break;
            }
        }
        nodes_.push_back(node);
    }
    built_ = true;
    resetMotion_ = true;
}

void SpringBone::Step(float deltaTime) {
    if (!built_) Rebuild();
    const float dt =
        std::clamp(std::isfinite(deltaTime) ? deltaTime : 0.0f, 0.0f, NonNegative(maxDeltaTime, 0.1f));
    // A dt of 0.02 s is 2.4 substeps, rounded up to 3 of about 0.0067 s. A dt of 0 runs none, and
    // the bone is still aimed at where its particle stands.
    const int substeps = std::min(kMaxSubsteps, static_cast<int>(std::ceil(dt / kSubstep)));
    const float h = substeps > 0 ? dt / static_cast<float>(substeps) : 0.0f;
    const float k = NonNegative(stiffness, 60.0f);
    const float c = NonNegative(damping, 8.0f);
    // One NaN or infinite component makes the sum non-finite, so a single test covers all three.
    const Vector3 g = std::isfinite(gravity.x + gravity.y + gravity.z) ? gravity : Vector3(0.0f);

    // Parents must come before children: turning a bone moves the head and rest that the next one
    // reads.
    for (Node& node : nodes_) {
        Transform* bone = node.bone.get();
        if (!bone) continue;
        node.baseline.Take(*bone);
        Transform* tail = node.tail.get();
        if (!tail) {
            node.baseline.Remember(*bone);
            continue;
        }
        const Vector3 head = bone->position();
        const Vector3 rest = tail->position();  // where the animated pose puts the child
        const float length = glm::length(rest - head);
        if (resetMotion_ || length < 1e-6f) {
            node.position = rest;
            node.velocity = Vector3(0.0f);
        }
        for (int i = 0; i < substeps; ++i) {
            // Velocity is updated before position, which keeps the spring steadier than the
            // reverse order. With k = 60, 0.1 m off and h = 1/120, a resting particle gains 0.05
            // m/s and moves 0.0004 m.
            const Vector3 acceleration = k * (rest - node.position) - c * node.velocity + g;
            node.velocity += acceleration * h;
            node.position += node.velocity * h;
            // Keep the bone's length; the speed along the bone is lost with it.
            const Vector3 offset = node.position - head;
            const float distance = glm::length(offset);
            if (distance > 1e-6f) {
                const Vector3 radial = offset / distance;
                node.position = head + radial * length;
                node.velocity -= radial * glm::dot(node.velocity, radial);
            } else {
                node.position = rest;
            }
        }
        // The turn is applied on the left, in world space, on top of the animated rotation. A bone
        // without length has no direction to aim.
        if (length >= 1e-6f)
            bone->SetRotation(FromToRotation(rest - head, node.position - head) * bone->rotation());
        node.baseline.Remember(*bone);
    }
    // Cleared after the loop, so that a reset reaches the whole chain.
    resetMotion_ = false;
}

void SpringBone::Awake() {
    // Taken here and not in OnEnable, so enabling again passes the same stamp.
    stamp_ = NextAnimationCreationStamp();
}

void SpringBone::OnEnable() {
    if (!built_) Rebuild();
    resetMotion_ = true;
    if (auto* system = scene().GetService<AnimationSystem>()) system->Add(*this, stamp_);
}

void SpringBone::OnDisable() {
    if (auto* system = scene().GetService<AnimationSystem>()) system->Remove(*this);
    for (Node& node : nodes_)
        if (Transform* bone = node.bone.get()) node.baseline.Release(*bone);
}

void SpringBone::OnDestroy() {
    if (auto* system = scene().GetService<AnimationSystem>()) system->Remove(*this);
}

void SpringBone::RemapReferences(const CloneMap& map) {
    for (Ref<Transform>& bone : bones) bone.Remap(map);
}

}  // namespace engine
