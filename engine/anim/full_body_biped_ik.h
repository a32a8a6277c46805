#pragma once
// FullBodyBipedIK: pulls the hands and feet of a humanoid toward targets, over the animated pose.
// The solver has four limb effectors (left hand, right hand, left foot, right foot), each with a target
// transform and a position weight, and one overall position weight that blends the whole IK result in
// or out. Each frame, after the animator (see AnimationSystem), each limb whose effector has a target is
// solved analytically as a chain of two bones (upper arm/leg, lower arm/leg, hand/foot):
//   - the end bone is pulled toward the point `weight` of the way from its animated position to the
//     target, weight = positionWeight x IKPositionWeight (both 0..1); at weight 1 onto the target;
//   - a point out of reach straightens the limb toward it (end bone on the line to it, at full length);
//   - the middle joint bends in the plane of the animated limb, or toward the limb's bend goal, or, for
//     a straight animated limb, along the limb's default bend direction (elbows back, knees forward,
//     in the IK object's space, whose forward is -z).
// Only the local rotations of the upper and lower bones change; the end bone keeps its local rotation.
// The solve always starts from the animated pose: a bone that no animator rewrote since the last solve
// gets back the pose the last solve started from, so nothing accumulates. Disabling the component puts
// that pose back (pure animation). A bone should be moved by one post-process only (IK or spring bone).
#include <array>
#include <cstdint>

#include "engine/anim/humanoid_rig.h"
#include "engine/anim/pose_math.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

/// Which limb end; the order of the game's joint numbers (0 left hand ... 3 right foot).
enum class FullBodyBipedEffector { LeftHand, RightHand, LeftFoot, RightFoot };

/// Where a limb's end bone is pulled.
struct IKEffector {
    Ref<Transform> target;        // null: the limb is not pulled
    float positionWeight = 1.0f;  // 0..1, times the solver's IKPositionWeight
};

/// The bones of one arm or leg and how its middle joint bends.
struct IKLimb {
    Ref<Transform> upper;                            // upper arm / upper leg
    Ref<Transform> lower;                            // lower arm / lower leg
    Ref<Transform> end;                              // hand / foot
    Ref<Transform> bendGoal;                         // optional: the elbow / knee points toward it
    float bendGoalWeight = 1.0f;                     // 0..1
    Vector3 defaultBendDirection{0.0f, 0.0f, 1.0f};  // IK object's space; for a straight animated limb
    [[nodiscard]] bool complete() const { return upper && lower && end; }
};

class IKSolverFullBodyBiped {
public:
    IKSolverFullBodyBiped();
    /// A copy takes the settings; it has solved nothing yet.
    IKSolverFullBodyBiped(const IKSolverFullBodyBiped& other);
    IKSolverFullBodyBiped& operator=(const IKSolverFullBodyBiped&) = delete;

    IKEffector leftHandEffector;
    IKEffector rightHandEffector;
    IKEffector leftFootEffector;
    IKEffector rightFootEffector;
    IKLimb leftArm;
    IKLimb rightArm;
    IKLimb leftLeg;
    IKLimb rightLeg;

    /// The master weight, 0 (animation only) to 1 (limbs at their effector targets).
    [[nodiscard]] float GetIKPositionWeight() const { return ikPositionWeight_; }
    /// Clamped to 0..1; a value that is not a number is ignored.
    void SetIKPositionWeight(float weight);

    [[nodiscard]] IKEffector& GetEffector(FullBodyBipedEffector which);
    [[nodiscard]] IKLimb& GetLimb(FullBodyBipedEffector which);
    /// Takes the limb bones from a humanoid rig (arms: upper arm, lower arm, hand; legs likewise).
    void SetReferences(const HumanoidRig& rig);
    [[nodiscard]] bool hasBones() const;

private:
    friend class FullBodyBipedIK;
    struct LimbCache {
        RotationBaseline upper;
        RotationBaseline lower;
        bool reported = false;  // an incomplete limb with a target was logged
    };
    void RemapReferences(const CloneMap& map);

    float ikPositionWeight_ = 1.0f;
    std::array<LimbCache, 4> caches_{};
};

class FullBodyBipedIK : public Component {
public:
    FullBodyBipedIK() = default;
    FullBodyBipedIK(const FullBodyBipedIK& other) = default;

    [[nodiscard]] IKSolverFullBodyBiped& solver() { return solver_; }
    [[nodiscard]] const IKSolverFullBodyBiped& solver() const { return solver_; }

    /// One solve of the four limbs from the current (animated) pose. The AnimationSystem calls it each
    /// frame after the animators; tests and tools may call it directly.
    void Solve();

protected:
    /// Takes the bones from a HumanoidRig on this object (or below) when none were set.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(const CloneMap& map) override;

private:
    friend class AnimationSystem;  // reads the creation stamp
    void SolveLimb(IKLimb& limb, const IKEffector& effector, float weight);

    IKSolverFullBodyBiped solver_;
    uint64_t stamp_ = 0;
};

}  // namespace engine
