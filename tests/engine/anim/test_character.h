/*
 * Gives the animation tests a shared skeleton, tolerance checks and a scene fixture. AnimScene
 * holds the scene and adds the animation service while it is being constructed, so derived
 * fixtures can build objects in their own member initialisers. MakeCharacter fills that scene and
 * hands back plain pointers into it. A test then moves something, lets time pass through Frames
 * and compares the outcome with NearRotation or NearPoint, which print both values when they fail.
 */
#pragma once
// A small humanoid of bone transforms for the animation tests, standing at the origin facing -z:
// hips at 1 m, arms straight out along x (T pose), legs straight down.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine::animtest {

inline constexpr float kDt = 1.0f / 60.0f;

// Holds borrowed pointers: the objects belong to the scene, so a Character must not be used after
// its scene is gone. Bone needs the rig set, which MakeCharacter does.
struct Character {
    GameObject* root = nullptr;
    HumanoidRig* rig = nullptr;
    Transform* Bone(HumanBone b) const { return rig->GetBone(b); }
};

inline Character MakeCharacter(Scene& scene, const std::string& name) {
    Character c;
    c.root = &scene.CreateObject(name);
    // Places the new bone relative to its parent, so the lengths below are simply the offsets
    // passed in.
    auto bone = [&](std::string boneName, Transform& parent, Vector3 localPosition) -> Transform& {
        Transform& t = scene.CreateObject(std::move(boneName), &parent).transform();
        t.SetLocalPosition(localPosition);
        return t;
    };
    Transform& hips = bone("Hips", c.root->transform(), {0.0f, 1.0f, 0.0f});
    Transform& spine = bone("Spine", hips, {0.0f, 0.25f, 0.0f});
    Transform& chest = bone("Chest", spine, {0.0f, 0.25f, 0.0f});
    Transform& neck = bone("Neck", chest, {0.0f, 0.2f, 0.0f});
    bone("Head", neck, {0.0f, 0.1f, 0.0f});
    // The sign mirrors x. On the left, the shoulder comes to (-0.2, 1.65, 0), the hand to x =
    // -0.75 and the foot to y = 0.1. The tests' targets are chosen against these numbers.
    for (const float side : {-1.0f, 1.0f}) {
        const std::string s = side < 0 ? "Left" : "Right";
        Transform& upperArm = bone(s + "UpperArm", chest, {0.2f * side, 0.15f, 0.0f});
        Transform& lowerArm = bone(s + "LowerArm", upperArm, {0.3f * side, 0.0f, 0.0f});
        bone(s + "Hand", lowerArm, {0.25f * side, 0.0f, 0.0f});
        Transform& upperLeg = bone(s + "UpperLeg", hips, {0.1f * side, 0.0f, 0.0f});
        Transform& lowerLeg = bone(s + "LowerLeg", upperLeg, {0.0f, -0.45f, 0.0f});
        bone(s + "Foot", lowerLeg, {0.0f, -0.45f, 0.0f});
    }
    // Comes last because the bones are looked up by name and must already exist; renaming one
    // above would leave the rig without it.
    c.rig = &c.root->AddComponent<HumanoidRig>();
    c.rig->AssignBonesByName();
    return c;
}

/// Quaternions equal up to sign within `tolerance` per component.
inline ::testing::AssertionResult NearRotation(const Quaternion& a, const Quaternion& b,
                                               float tolerance = 1e-5f) {
    // q and -q are the same rotation. For (1, 0, 0, 0) and (-1, 0, 0, 0) the dot product is -1, b
    // is flipped and the difference is zero.
    const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion d = a - b * sign;
    // Written as "within tolerance" so that a NaN component, which fails each comparison, ends in
    // the failure branch.
    if (std::abs(d.w) <= tolerance && std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance &&
        std::abs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.w << ", " << b.x
           << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult NearPoint(const Vector3& a, const Vector3& b, float tolerance) {
    if (glm::length(a - b) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.x << ", " << a.y << ", " << a.z << ") is " << glm::length(a - b) << " from (" << b.x
           << ", " << b.y << ", " << b.z << ")";
}

/// A scene with the animation service, quiet on standard output.
class AnimScene : public ::testing::Test {
protected:
    // The switch is static and outlives the fixture, so the destructor turns output back on for
    // the tests that follow.
    AnimScene() { Log::SetStdoutEnabled(false); }
    ~AnimScene() override { Log::SetStdoutEnabled(true); }

    void Frames(int count, float dt = kDt) {
        for (int i = 0; i < count; ++i) scene.Frame(dt);
    }

    Scene scene;
    // Declared after the scene, which its initialiser uses.
    AnimationSystem& system = scene.AddService<AnimationSystem>(scene);
};

}  // namespace engine::animtest
