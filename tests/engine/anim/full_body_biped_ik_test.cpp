// The IK rig over an animated character: reach, weights, straightening, bending, switching off, drift.
#include "engine/anim/full_body_biped_ik.h"

#include <gtest/gtest.h>

#include "tests/engine/anim/test_character.h"

namespace engine::animtest {
namespace {

// Rows follow the numeric order of FullBodyBipedEffector, because IkRig casts the row index to
// that enum: limb, target and effector i belong together. Columns run from the root joint to the
// end, so joint 2 is the hand or foot that has to meet the target. Reordering either breaks the
// tests without a compile error.
constexpr HumanBone kLimbBones[4][3] = {
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
};

// Arms that wave (the elbows bend and unbend about the vertical), legs left in the rest pose.
std::shared_ptr<AnimatorController> WaveController() {
    auto clip = std::make_shared<AnimationClip>("Wave", true);
    for (const char* side : {"Left", "Right"}) {
        const std::string s = side;
        const float sign = s == "Left" ? 1.0f : -1.0f;
        // The sign mirrors the motion: the left lower arm goes from 20 to 60 about y while the
        // right goes from -20 to -60. The keys stop at 0.5, so the clip's length of 1 is set
        // separately below.
        clip->AddRotationKey(s + "UpperArm", 0.0f, Vector3(0.0f, 10.0f * sign, -20.0f * sign))
            .AddRotationKey(s + "UpperArm", 0.5f, Vector3(0.0f, 25.0f * sign, -5.0f * sign))
            .AddRotationKey(s + "LowerArm", 0.0f, Vector3(0.0f, 20.0f * sign, 0.0f))
            .AddRotationKey(s + "LowerArm", 0.5f, Vector3(0.0f, 60.0f * sign, 0.0f));
    }
    clip->SetLength(1.0f);
    auto controller = std::make_shared<AnimatorController>("Wave");
    controller->AddState("Wave", clip);
    return controller;
}

// Two identical waving characters on the same spot; only `posed` carries the IK rig, so `reference`
// shows the animated pose the IK works over.
class IkRig : public AnimScene {
protected:
    // The members below are initialised before this body runs, so both skeletons already exist
    // here. The two animators share one controller and get the same frames, which keeps them in
    // step. Targets and effectors are joined before Load, so the first frame already solves all
    // four limbs.
    IkRig() {
        auto controller = WaveController();
        posed.root->AddComponent<Animator>(controller);
        reference.root->AddComponent<Animator>(controller);
        ik = &posed.root->AddComponent<FullBodyBipedIK>();
        for (int i = 0; i < 4; ++i) {
            targets[i] = &scene.CreateObject("Target" + std::to_string(i)).transform();
            ik->solver().GetEffector(static_cast<FullBodyBipedEffector>(i)).target = targets[i];
        }
        // All four points lie within reach of the rest pose. The left shoulder is at (-0.2, 1.65,
        // 0), about 0.38 m from its target with an arm of 0.55 m; the left hip is at (-0.1, 1, 0),
        // about 0.67 m from its target with a leg of 0.9 m.
        targets[0]->SetPosition({-0.45f, 1.45f, -0.2f});
        targets[1]->SetPosition({0.45f, 1.45f, -0.25f});
        targets[2]->SetPosition({-0.15f, 0.4f, -0.3f});
        targets[3]->SetPosition({0.2f, 0.35f, -0.25f});
        scene.Load();
    }

    Transform& Posed(int limb, int joint) const { return *posed.Bone(kLimbBones[limb][joint]); }
    Transform& Animated(int limb, int joint) const { return *reference.Bone(kLimbBones[limb][joint]); }
    // Local rotations are compared, so a failure names the joint that is off rather than the
    // joints below it that merely follow.
    void ExpectAnimatedPose() const {
        for (int limb = 0; limb < 4; ++limb)
            for (int joint = 0; joint < 3; ++joint)
                EXPECT_TRUE(
                    NearRotation(Posed(limb, joint).localRotation(), Animated(limb, joint).localRotation()))
                    << "limb " << limb << " joint " << joint;
    }

    // Both characters stand at the origin, so world positions of one can be compared directly with
    // those of the other.
    Character posed = MakeCharacter(scene, "Posed");
    Character reference = MakeCharacter(scene, "Reference");
    FullBodyBipedIK* ik = nullptr;
    Transform* targets[4] = {};
};

// The check runs after every frame and not just at the end, since the solve has to cancel a
// different arm pose each time.
TEST_F(IkRig, ReachableTargetsAreReachedAtFullWeight) {
    for (int frame = 0; frame < 20; ++frame) {  // the arms keep waving underneath
        scene.Frame(kDt);
        for (int limb = 0; limb < 4; ++limb)
            EXPECT_TRUE(NearPoint(Posed(limb, 2).position(), targets[limb]->position(), 1e-3f))
                << "limb " << limb << " frame " << frame;
    }
}

TEST_F(IkRig, NoWeightLeavesTheAnimatedPose) {
    // Either weight at zero must be enough to release the limbs while the other stays at one.
    struct Case {
        const char* name;
        float ikPositionWeight;
        float positionWeight;
    };
    for (const Case& c : {Case{"master weight 0", 0.0f, 1.0f}, Case{"effector weight 0", 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        // Both weights go back to one first, because the previous case left one of them at zero
        // and the pull below would then not happen.
        ik->solver().SetIKPositionWeight(1.0f);
        for (int i = 0; i < 4; ++i)
            ik->solver().GetEffector(static_cast<FullBodyBipedEffector>(i)).positionWeight = 1;
        Frames(3);  // first pulled onto the targets ...
        ik->solver().SetIKPositionWeight(c.ikPositionWeight);
        for (int i = 0; i < 4; ++i)
            ik->solver().GetEffector(static_cast<FullBodyBipedEffector>(i)).positionWeight = c.positionWeight;
        Frames(1);  // ... then let go
        ExpectAnimatedPose();
    }
}

// The expected point is taken from the reference afresh each frame, as the animated hand moves.
// With an unturned left hand at x = -0.75 and the target at x = -0.45, half weight has to put the
// hand at x = -0.6.
TEST_F(IkRig, HalfWeightPullsHalfWayFromTheAnimatedPose) {
    ik->solver().SetIKPositionWeight(0.5f);
    for (int frame = 0; frame < 10; ++frame) {
        scene.Frame(kDt);
        for (int limb = 0; limb < 4; ++limb) {
            const Vector3 animated = Animated(limb, 2).position();
            const Vector3 halfWay = Lerp(animated, targets[limb]->position(), 0.5f);
            EXPECT_TRUE(NearPoint(Posed(limb, 2).position(), halfWay, 1e-3f)) << "limb " << limb;
        }
    }
}

TEST_F(IkRig, UnreachableTargetStraightensTheLimbTowardIt) {
    // About 3.1 m from the left shoulder with an arm of 0.55 m; the right foot's target below is
    // about 3.2 m from a hip whose leg is 0.9 m long.
    targets[0]->SetPosition({-3.0f, 2.5f, -1.0f});
    targets[3]->SetPosition({1.0f, -2.0f, 0.5f});
    Frames(2);
    for (const int limb : {0, 3}) {
        SCOPED_TRACE(limb);
        const Vector3 root = Posed(limb, 0).position();
        const Vector3 toTarget = glm::normalize(targets[limb]->position() - root);
        // Measured along the bones, by way of the middle joint, so it is the full reach whether or
        // not the limb is bent. The hand or foot is then expected exactly that far along the line
        // to the target.
        const float length = glm::length(Posed(limb, 1).position() - root) +
                             glm::length(Posed(limb, 2).position() - Posed(limb, 1).position());
        const float animatedLength =
            glm::length(Animated(limb, 1).position() - Animated(limb, 0).position()) +
            glm::length(Animated(limb, 2).position() - Animated(limb, 1).position());
        EXPECT_NEAR(length, animatedLength, 1e-4f);  // the bones keep their lengths
        EXPECT_TRUE(NearPoint(Posed(limb, 2).position(), root + toTarget * length, 1e-3f));
        // The middle joint must lie on the same line, on the target's side of the root.
        EXPECT_TRUE(NearPoint(Posed(limb, 1).position(),
                              root + toTarget * glm::length(Posed(limb, 1).position() - root), 1e-3f));
    }
}

TEST_F(IkRig, StraightLegBendsItsKneeForwardOrTowardItsBendGoal) {
    // The hip is at y = 1, so hip and foot end up 0.45 m apart with two bones of 0.45 m: an
    // equilateral triangle. The knee therefore stands 0.45 * sin(60°), about 0.39 m, off the line,
    // well past the 0.2 limits checked here. A straight leg gives no bend direction of its own, so
    // the side the knee takes is what is tested.
    targets[2]->SetPosition({-0.1f, 0.55f, 0.0f});  // foot pulled straight up under the hip
    Frames(1);
    EXPECT_LT(posed.Bone(HumanBone::LeftLowerLeg)->position().z, -0.2f);  // forward is -z
    EXPECT_TRUE(NearPoint(posed.Bone(HumanBone::LeftFoot)->position(), targets[2]->position(), 1e-3f));

    Transform& goal = scene.CreateObject("BehindTheKnee").transform();
    // Behind the leg at z = 1, so the knee has to change sides within one frame while the foot
    // stays on its target.
    goal.SetPosition({-0.1f, 0.8f, 1.0f});
    ik->solver().leftLeg.bendGoal = goal;
    Frames(1);
    EXPECT_GT(posed.Bone(HumanBone::LeftLowerLeg)->position().z, 0.2f);
    EXPECT_TRUE(NearPoint(posed.Bone(HumanBone::LeftFoot)->position(), targets[2]->position(), 1e-3f));
}

TEST_F(IkRig, DisablingTheRigLeavesPureAnimation) {
    Frames(5);
    // The reference still holds the pose of the last animator step, so switching off must itself
    // undo the solve on the posed bones.
    ik->SetEnabled(false);
    ExpectAnimatedPose();  // at once, before any animator step
    Frames(5);
    ExpectAnimatedPose();
    // One frame is enough to be back on the target; there is no blend-in.
    ik->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(NearPoint(Posed(0, 2).position(), targets[0]->position(), 1e-3f));
}

TEST_F(IkRig, TargetsMissingOrDestroyedLeaveTheLimbAnimated) {
    ik->solver().leftHandEffector.target = nullptr;
    // Unlike the left hand, whose target is cleared, this effector is left assigned while its
    // object goes away. The test does not read targets[3] after this.
    scene.Destroy(targets[3]->gameObject());
    Frames(3);
    for (const int limb : {0, 3})
        for (int joint = 0; joint < 3; ++joint)
            EXPECT_TRUE(
                NearRotation(Posed(limb, joint).localRotation(), Animated(limb, joint).localRotation()));
    // A limb whose target is intact must still be solved alongside the two that are skipped.
    EXPECT_TRUE(NearPoint(Posed(1, 2).position(), targets[1]->position(), 1e-3f));
}

// Without an animator nothing rewrites the bones between solves: the solver must start from the pose
// it found, not from its own last result.
class IkWithoutAnimator : public AnimScene {
protected:
    IkWithoutAnimator() {
        ik = &character.root->AddComponent<FullBodyBipedIK>();
        target = &scene.CreateObject("Target").transform();
        // About 0.46 m from the left shoulder, within the arm's 0.55 m. The left hand is the one
        // effector given a target here, which is why ExpectRestPose looks at that arm alone.
        target->SetPosition({-0.5f, 1.4f, -0.25f});
        ik->solver().leftHandEffector.target = target;
        scene.Load();
    }
    void ExpectRestPose() const {
        for (HumanBone b : {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand})
            EXPECT_TRUE(NearRotation(character.Bone(b)->localRotation(),
                                     character.rig->restPose(b).localRotation, 1e-6f))
                << HumanBoneName(b);
    }

    Character character = MakeCharacter(scene, "Solo");
    FullBodyBipedIK* ik = nullptr;
    Transform* target = nullptr;
};

// The first solve is the yardstick: the same target and weight must give the same rotations after
// 600 other solves. An error of just 1e-6 carried over per frame would add up to 6e-4, far over
// the 1e-5 allowed.
TEST_F(IkWithoutAnimator, RepeatedSolvesDoNotDrift) {
    Frames(1);
    Transform& upper = *character.Bone(HumanBone::LeftUpperArm);
    Transform& lower = *character.Bone(HumanBone::LeftLowerArm);
    const Quaternion upperFirst = upper.localRotation();
    const Quaternion lowerFirst = lower.localRotation();
    const Vector3 home = target->position();
    for (int frame = 0; frame < 600; ++frame) {  // wander and come back
        const float t = static_cast<float>(frame) * kDt;
        // The path also leaves the arm's reach: near t = 1.57 the target is at about (-0.6, 1.2,
        // -0.25), 0.65 m from the shoulder. So straightened poses must not leak into later solves
        // either.
        target->SetPosition(home +
                            Vector3(0.1f * std::sin(t * 3.0f), 0.1f * std::cos(t * 2.0f) - 0.1f, 0.0f));
        // Swings between one and zero, coming close to zero near t = 3.14 and again near t = 9.42.
        ik->solver().SetIKPositionWeight(0.5f + 0.5f * std::cos(t));
        scene.Frame(kDt);
    }
    target->SetPosition(home);
    ik->solver().SetIKPositionWeight(1.0f);
    Frames(1);
    EXPECT_TRUE(NearRotation(upper.localRotation(), upperFirst, 1e-5f));
    EXPECT_TRUE(NearRotation(lower.localRotation(), lowerFirst, 1e-5f));
    EXPECT_TRUE(NearPoint(character.Bone(HumanBone::LeftHand)->position(), home, 1e-3f));

    ik->solver().SetIKPositionWeight(0.0f);
    Frames(1);
    ExpectRestPose();
}

TEST_F(IkWithoutAnimator, DisablingPutsBackThePoseTheSolveStartedFrom) {
    Frames(3);
    // Shows that the arm really was moved; otherwise the rest pose checks below would pass without
    // anything having been restored.
    ASSERT_TRUE(NearPoint(character.Bone(HumanBone::LeftHand)->position(), target->position(), 1e-3f));
    ik->SetEnabled(false);
    ExpectRestPose();
    Frames(3);
    ExpectRestPose();
}

TEST_F(IkWithoutAnimator, IncompleteLimbIsLoggedOnceAndSkipped) {
    Log::Capture log;
    // Three frames follow but a single log line is expected, so the complaint must not be repeated
    // per solve. The name 'Solo' in it is the one given to MakeCharacter.
    ik->solver().leftArm.lower = nullptr;
    Frames(3);
    EXPECT_EQ(log.Count("error: FullBodyBipedIK on 'Solo': the left arm lacks a bone; it is not solved"), 1);
    ExpectRestPose();
}

TEST(IkSolverWeight, IsClampedAndIgnoresNotANumber) {
    IKSolverFullBodyBiped solver;
    EXPECT_EQ(solver.GetIKPositionWeight(), 1.0f);
    solver.SetIKPositionWeight(1.7f);
    EXPECT_EQ(solver.GetIKPositionWeight(), 1.0f);
    solver.SetIKPositionWeight(-0.2f);
    EXPECT_EQ(solver.GetIKPositionWeight(), 0.0f);
    // A value strictly inside the range shows that NaN leaves the weight alone, as clamping to
    // either end would give 0 or 1.
    solver.SetIKPositionWeight(0.25f);
    solver.SetIKPositionWeight(std::nanf(""));
    EXPECT_EQ(solver.GetIKPositionWeight(), 0.25f);
}

}  // namespace
}  // namespace engine::animtest
