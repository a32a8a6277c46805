// One character's rig per frame: the animator (a looping idle over every bone, blending to and from a
// droop), the full-body IK on all four limbs with moving targets, and a four-link spring tail.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/anim/spring_bone.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace {

using namespace engine;

// Every iteration advances by the same sixtieth of a second, so the simulated motion does not
// depend on how fast the machine runs.
constexpr float kDt = 1.0f / 60.0f;

// Gives every humanoid bone five keys over one unit of time. The sine completes one period between
// the first key and the last, so both hold nearly the same rotation and the loop has no jump. The
// bone's index shifts the phase, so the bones differ. With amplitude 10, bone 0 at t = 0.25 gets
// (10, 5, 2.5).
std::shared_ptr<AnimationClip> BodyClip(const char* name, float amplitude) {
    auto clip = std::make_shared<AnimationClip>(name, true);
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const std::string_view bone = HumanBoneName(static_cast<HumanBone>(b));
        for (int k = 0; k <= 4; ++k) {
            const float t = 0.25f * static_cast<float>(k);
            const float a = amplitude * std::sin(6.2831853f * t + static_cast<float>(b));
            clip->AddRotationKey(bone, t, Vector3(a, 0.5f * a, 0.25f * a));
        }
    }
    return clip;
}

// Builds the character once and then moves its inputs each frame. `scene` must stay declared
// before `system`, whose initialiser uses it. The pointers stay null for parts the constructor was
// told to leave out, and Drive tests them.
struct Rig {
    Scene scene;
    AnimationSystem& system = scene.AddService<AnimationSystem>(scene);
    Animator* animator = nullptr;
    FullBodyBipedIK* ik = nullptr;
    SpringBone* tail = nullptr;
    Transform* targets[4] = {};
    int frame = 0;

    // The flags come in the order IK, animator, tail, which is easy to mix up at the calls below.
    Rig(bool withIk, bool withAnimator, bool withTail) {
        Log::SetStdoutEnabled(false);
        GameObject& root = scene.CreateObject("Player");
        // Returns the new transform so that it can serve as the next bone's parent; positions are
        // relative to that parent. With the root at the origin the hips stand at height 1, the
        // chest at 1.5 and the head at 1.8.
        auto bone = [&](const std::string& name, Transform& parent, Vector3 at) -> Transform& {
            Transform& t = scene.CreateObject(name, &parent).transform();
            t.SetLocalPosition(at);
            return t;
        };
        Transform& hips = bone("Hips", root.transform(), {0, 1, 0});
        Transform& spine = bone("Spine", hips, {0, 0.25f, 0});
        Transform& chest = bone("Chest", spine, {0, 0.25f, 0});
        Transform& neck = bone("Neck", chest, {0, 0.2f, 0});
        bone("Head", neck, {0, 0.1f, 0});
        // The sign mirrors the x offsets: the left hand ends at x = -0.75 and the right one at
        // 0.75.
        for (const float side : {-1.0f, 1.0f}) {
            const std::string s = side < 0 ? "Left" : "Right";
            Transform& upperArm = bone(s + "UpperArm", chest, {0.2f * side, 0.15f, 0});
            Transform& lowerArm = bone(s + "LowerArm", upperArm, {0.3f * side, 0, 0});
            bone(s + "Hand", lowerArm, {0.25f * side, 0, 0});
            Transform& upperLeg = bone(s + "UpperLeg", hips, {0.1f * side, 0, 0});
            Transform& lowerLeg = bone(s + "LowerLeg", upperLeg, {0, -0.45f, 0});
            bone(s + "Foot", lowerLeg, {0, -0.45f, 0});
        }
        Transform* link = &bone("Bone.013", hips, {0, 0, 0.1f});
        // `link` moves on to each new bone, so the four links hang one below another instead of
        // side by side.
        for (int i = 0; i < 4; ++i) link = &bone("TailLink" + std::to_string(i), *link, {0, -0.1f, 0.05f});
        // Looks the bones up by name, so it has to follow their creation.
        root.AddComponent<HumanoidRig>().AssignBonesByName();
        if (withAnimator) {
            auto controller = std::make_shared<AnimatorController>("Character");
            controller->AddBool("isDroop");
            controller->AddState("Idle", BodyClip("Idle", 10.0f));
            controller->AddState("Droop", BodyClip("Droop", 25.0f));
            controller->AddTransition("Idle", "Droop").When(AnimatorCondition::IsTrue("isDroop")).Blend(0.3f);
            controller->AddTransition("Droop", "Idle")
                .When(AnimatorCondition::IsFalse("isDroop"))
                .Blend(0.3f);
            animator = &root.AddComponent<Animator>(controller);
        }
        if (withIk) {
            ik = &root.AddComponent<FullBodyBipedIK>();
            // The index ties a position, a target and an effector together, so this order has to
            // follow the first four values of FullBodyBipedEffector.
            const Vector3 at[4] = {
                {-0.45f, 1.45f, -0.2f}, {0.45f, 1.45f, -0.25f}, {-0.15f, 0.4f, -0.3f}, {0.2f, 0.35f, -0.25f}};
            for (int i = 0; i < 4; ++i) {
                targets[i] = &scene.CreateObject("Target" + std::to_string(i)).transform();
                targets[i]->SetPosition(at[i]);
                ik->solver().GetEffector(static_cast<FullBodyBipedEffector>(i)).target = targets[i];
            }
        }
        if (withTail) tail = &scene.Find("Bone.013")->AddComponent<SpringBone>();
        // Loaded last, when all objects and components are in place.
        scene.Load();
    }

    // Moves what the game would move between frames: the targets follow a finger, the droop toggles.
    void Drive() {
        ++frame;
        const float t = static_cast<float>(frame) * kDt;
        // The step is added to the current position, so the offsets build up: for target 0 they
        // swing between 0 and about 0.24 over some 377 frames.
        if (ik)
            for (int i = 0; i < 4; ++i)
                targets[i]->SetPosition(targets[i]->position() + Vector3(0.002f * std::sin(t + i), 0, 0));
        // 90 frames are 1.5 seconds, so the run keeps passing through both states and the blends
        // between them.
        if (animator && frame % 90 == 0) animator->SetBool("isDroop", !animator->GetBool("isDroop"));
        // Set outright, not added, so the root stays within 0.1 of the centre. The targets are not
        // its children, so this also changes how far the limbs must reach.
        scene.Find("Player")->transform().SetPosition({0.1f * std::sin(t), 0, 0});
    }
};

// The rig is built outside the timed loop, but Drive is inside it, so its small cost is part of
// the result here and in the benchmarks below.
void BM_AnimatorAndIk(benchmark::State& state) {
    Rig rig(true, true, false);
    for (auto _ : state) {
        rig.Drive();
        rig.system.Step(kDt);
    }
}
BENCHMARK(BM_AnimatorAndIk)->Unit(benchmark::kMicrosecond);

// Differs from the benchmark above only by the spring tail, so the gap between the two times is
// roughly the tail's cost.
void BM_AnimatorIkAndSpringTail(benchmark::State& state) {
    Rig rig(true, true, true);
    for (auto _ : state) {
        rig.Drive();
        rig.system.Step(kDt);
    }
}
BENCHMARK(BM_AnimatorIkAndSpringTail)->Unit(benchmark::kMicrosecond);

// With no IK the targets are null and Drive leaves them alone.
void BM_AnimatorOnly(benchmark::State& state) {
    Rig rig(false, true, false);
    for (auto _ : state) {
        rig.Drive();
        rig.system.Step(kDt);
    }
}
BENCHMARK(BM_AnimatorOnly)->Unit(benchmark::kMicrosecond);

// With no animator no clip poses the bones, so the solver works from the pose it left and the
// moving targets.
void BM_IkOnly(benchmark::State& state) {
    Rig rig(true, false, false);
    for (auto _ : state) {
        rig.Drive();
        rig.system.Step(kDt);
    }
}
BENCHMARK(BM_IkOnly)->Unit(benchmark::kMicrosecond);

// The whole scene frame around it (lifecycle passes, hooks), for scale.
void BM_SceneFrameWithRig(benchmark::State& state) {
    // Uses the full rig of BM_AnimatorIkAndSpringTail but calls Frame instead of the system's
    // Step, so comparing the two shows what the rest of the scene adds.
    Rig rig(true, true, true);
    for (auto _ : state) {
        rig.Drive();
        rig.scene.Frame(kDt);
    }
}
BENCHMARK(BM_SceneFrameWithRig)->Unit(benchmark::kMicrosecond);

}  // namespace
