/*
 * Bends each arm and leg as a chain of two bones so that its hand or foot moves toward a target,
 * on top of the animated pose. Awake gathers the bones, OnEnable registers with the
 * AnimationSystem, and Solve then runs once per frame. For each limb, Solve first returns the
 * bones to their animated rotations, lets SolveLimb turn them, and records the result in the
 * solver's per-limb cache. OnDisable uses that cache to undo the last solve.
 */
#include "engine/anim/full_body_biped_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kLimbNames = {"left arm", "right arm", "left leg", "right leg"};

// Any non-finite weight gives 0, so positive infinity switches the pull off instead of saturating
// at 1.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Any unit vector perpendicular to unit vector `v`.
Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = glm::cross(v, Vector3(0.0f, 0.0f, 1.0f));
    // The cross product with z vanishes when v lies along z, for example (0, 0, 1); x is then
    // certain to be far from parallel.
    if (glm::dot(p, p) < 1e-6f) p = glm::cross(v, Vector3(1.0f, 0.0f, 0.0f));
    return glm::normalize(p);
}

}  // namespace

IKSolverFullBodyBiped::IKSolverFullBodyBiped() {
    // The character faces -z: elbows point back (+z), knees forward (-z).
    leftArm.defaultBendDirection = rightArm.defaultBendDirection = Vector3(0.0f, 0.0f, 1.0f);
    leftLeg.defaultBendDirection = rightLeg.defaultBendDirection = Vector3(0.0f, 0.0f, -1.0f);
}

// Leaves caches_ at its defaults, since the recorded rotations describe solves done by the other
// solver.
IKSolverFullBodyBiped::IKSolverFullBodyBiped(const IKSolverFullBodyBiped& other)
    : leftHandEffector(other.leftHandEffector),
      rightHandEffector(other.rightHandEffector),
      leftFootEffector(other.leftFootEffector),
      rightFootEffector(other.rightFootEffector),
      leftArm(other.leftArm),
      rightArm(other.rightArm),
      leftLeg(other.leftLeg),
      rightLeg(other.rightLeg),
      ikPositionWeight_(other.ikPositionWeight_) {}

void IKSolverFullBodyBiped::SetIKPositionWeight(float weight) {
    // std::clamp would pass NaN through, and it would then spread into the limb weights.
    // Infinities are clamped to 0 or 1.
    if (std::isnan(weight)) return;
    ikPositionWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

IKEffector& IKSolverFullBodyBiped::GetEffector(FullBodyBipedEffector which) {
    switch (which) {
        case FullBodyBipedEffector::LeftHand:
            return leftHandEffector;
        case FullBodyBipedEffector::RightHand:
            return rightHandEffector;
        case FullBodyBipedEffector::LeftFoot:
            return leftFootEffector;
        case FullBodyBipedEffector::RightFoot:
            return rightFootEffector;
    }
    return leftHandEffector;
}

IKLimb& IKSolverFullBodyBiped::GetLimb(FullBodyBipedEffector which) {
    switch (which) {
        case FullBodyBipedEffector::LeftHand:
            return leftArm;
        case FullBodyBipedEffector::RightHand:
            return rightArm;
        case FullBodyBipedEffector::LeftFoot:
            return leftLeg;
        case FullBodyBipedEffector::RightFoot:
            return rightLeg;
    }
    return leftArm;
}

void IKSolverFullBodyBiped::SetReferences(const HumanoidRig& rig) {
    auto set = [&](IKLimb& limb, HumanBone upper, HumanBone lower, HumanBone end) {
        limb.upper = rig.GetBone(upper);
        limb.lower = rig.GetBone(lower);
        limb.end = rig.GetBone(end);
    };
    set(leftArm, HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand);
    set(rightArm, HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand);
    set(leftLeg, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot);
    set(rightLeg, HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot);
    // The baselines and the reported flags belong to the previous bones, so they start afresh.
    for (LimbCache& cache : caches_) cache = LimbCache{};
}

// One bone on any limb is enough, and Awake then leaves the rig alone, even if other limbs are
// still empty.
bool IKSolverFullBodyBiped::hasBones() const {
    for (const IKLimb* limb : {&leftArm, &rightArm, &leftLeg, &rightLeg})
        if (limb->upper || limb->lower || limb->end) return true;
    return false;
}

void IKSolverFullBodyBiped::RemapReferences(const CloneMap& map) {
    for (IKEffector* e : {&leftHandEffector, &rightHandEffector, &leftFootEffector, &rightFootEffector})
        e->target.Remap(map);
    for (IKLimb* limb : {&leftArm, &rightArm, &leftLeg, &rightLeg}) {
        limb->upper.Remap(map);
        limb->lower.Remap(map);
        limb->end.Remap(map);
        limb->bendGoal.Remap(map);
    }
}

void FullBodyBipedIK::Solve() {
    // The index serves as the effector's enum value, the slot in caches_ and the slot in
    // kLimbNames, so all three must keep the same order.
    for (int i = 0; i < 4; ++i) {
        const auto which = static_cast<FullBodyBipedEffector>(i);
        IKLimb& limb = solver_.GetLimb(which);
        const IKEffector& effector = solver_.GetEffector(which);
        auto& cache = solver_.caches_[static_cast<size_t>(i)];
        if (!limb.complete()) {
            // Logged once per limb rather than each frame, and only if a target shows that the
            // limb was meant to be used.
            if (effector.target && !cache.reported) {
                cache.reported = true;
                Log::Error("FullBodyBipedIK on '{}': the {} lacks a bone; it is not solved",
                           gameObject().name(), kLimbNames[static_cast<size_t>(i)]);
            }
            continue;
        }
        Transform& upper = *limb.upper;
        Transform& lower = *limb.lower;
        // Must come before any position is read, or the solve would start from its own last
        // result. It also runs at weight 0, so a limb whose weight drops to 0 goes back to the
        // animation.
        cache.upper.Take(upper);
        cache.lower.Take(lower);
        const float weight = Clamp01(effector.positionWeight) * solver_.GetIKPositionWeight();
        if (weight > 0.0f && effector.target) SolveLimb(limb, effector, weight);
        cache.upper.Remember(upper);
        cache.lower.Remember(lower);
    }
}

void FullBodyBipedIK::SolveLimb(IKLimb& limb, const IKEffector& effector, float weight) {
    Transform& upper = *limb.upper;
    Transform& lower = *limb.lower;
    Transform& end = *limb.end;
    const Vector3 a = upper.position();
    const Vector3 b = lower.position();
    const Vector3 c = end.position();
    const float l1 = glm::length(b - a);
    const float l2 = glm::length(c - b);
    // A bone without length has no direction to turn, so the limb keeps its animated pose.
    if (l1 < 1e-6f || l2 < 1e-6f) return;

    const Vector3 goal = Lerp(c, effector.target->position(), weight);
    const Vector3 toGoal = goal - a;
    const float reach = glm::length(toGoal);
    Vector3 dir;
    // With the goal on top of the upper joint there is no direction toward it, so the animated
    // direction of the limb, or of its upper bone, stands in.
    if (reach > 1e-6f)
        dir = toGoal / reach;
    else if (glm::length(c - a) > 1e-6f)
        dir = glm::normalize(c - a);
    else
        dir = glm::normalize(b - a);

    // The bend: keep the plane of the animated limb as the limb swings toward the goal.
    const Vector3 ac = c - a;
    const Vector3 ab = b - a;
    const float acLength2 = glm::dot(ac, ac);
    // The part of the upper bone that is perpendicular to the line from upper joint to end, which
    // is the way the middle joint sticks out.
    const Vector3 bent = acLength2 > 1e-12f ? ab - ac * (glm::dot(ab, ac) / acLength2) : Vector3(0.0f);
    Vector3 bend(0.0f);
    if (glm::length(bent) > 1e-3f * l1) {
        // Carries the bend along with the swing: if dir equals the animated direction, the two
        // cross products give back the animated bend.
        const Vector3 normal = glm::cross(ac / std::sqrt(acLength2), glm::normalize(bent));
        bend = glm::cross(normal, dir);
    }
    // Reached by a nearly straight limb, and also when the goal lies along the normal of the bend
    // plane, where the cross product vanishes.
    if (glm::dot(bend, bend) < 1e-8f) bend = transform().TransformDirection(limb.defaultBendDirection);
    if (limb.bendGoal && limb.bendGoalWeight > 0.0f) {
        const Vector3 toBendGoal = limb.bendGoal->position() - a;
        if (glm::dot(toBendGoal, toBendGoal) > 1e-12f && glm::dot(bend, bend) > 1e-12f)
            bend = Lerp(glm::normalize(bend), glm::normalize(toBendGoal), Clamp01(limb.bendGoalWeight));
    }
    // The joint position below treats dir and bend as perpendicular axes, so the part of bend
    // along dir is removed. If nothing is left, any perpendicular will do.
    bend -= dir * glm::dot(bend, dir);
    bend = glm::dot(bend, bend) > 1e-10f ? glm::normalize(bend) : AnyPerpendicular(dir);

    // Law of cosines for the angle at the upper joint; out of reach straightens the limb.
    const float minReach = std::max(std::abs(l1 - l2), 1e-4f * (l1 + l2));
    const float d = std::clamp(reach, minReach, l1 + l2);
    // With l1 = 3, l2 = 4 and d = 5, cosA is (9 + 25 - 16) / 30 = 0.6 and sinA is 0.8, so the
    // joint sits 1.8 along dir and 2.4 along bend, exactly 4 from the end goal.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const Vector3 joint = a + dir * (l1 * cosA) + bend * (l1 * sinA);
    const Vector3 endGoal = a + dir * d;

    upper.SetRotation(FromToRotation(b - a, joint - a) * upper.rotation());
    // Turning the upper bone has moved the joints below it, so both positions are read again
    // before the lower bone is aimed.
    const Vector3 b2 = lower.position();
    const Vector3 c2 = end.position();
    lower.SetRotation(FromToRotation(c2 - b2, endGoal - b2) * lower.rotation());
}

void FullBodyBipedIK::Awake() {
    stamp_ = NextAnimationCreationStamp();
    // Bones set by hand, or carried over by a copy, win over the rig.
    if (solver_.hasBones()) return;
    const HumanoidRig* rig = GetComponent<HumanoidRig>();
    if (!rig) rig = gameObject().GetComponentInChildren<HumanoidRig>(true);
    if (rig) solver_.SetReferences(*rig);
}

void FullBodyBipedIK::OnEnable() {
    if (auto* system = scene().GetService<AnimationSystem>()) system->Add(*this, stamp_);
}

void FullBodyBipedIK::OnDisable() {
    if (auto* system = scene().GetService<AnimationSystem>()) system->Remove(*this);
    for (int i = 0; i < 4; ++i) {
        IKLimb& limb = solver_.GetLimb(static_cast<FullBodyBipedEffector>(i));
        auto& cache = solver_.caches_[static_cast<size_t>(i)];
        // Limbs may be incomplete here, so each bone is checked by itself.
        if (Transform* upper = limb.upper.get()) cache.upper.Release(*upper);
        if (Transform* lower = limb.lower.get()) cache.lower.Release(*lower);
    }
}

void FullBodyBipedIK::OnDestroy() {
    if (auto* system = scene().GetService<AnimationSystem>()) system->Remove(*this);
}

void FullBodyBipedIK::RemapReferences(const CloneMap& map) {
    solver_.RemapReferences(map);
}

}  // namespace engine
