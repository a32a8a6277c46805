#pragma once
// The character's animation: its clips with their key poses. Units and conventions as in
// scene_values.h.
#include <string_view>

#include "game/scene/scene_values.h"

namespace game::scene_values {

// ---------------------------------------------------------------------------------------------------
// The character's animation: key poses of the humanoid bones, as local Euler angles. Bones that a
// clip does not key take their rest pose (straight, arms down). In character space a positive x turn
// swings an arm or leg forward, a positive z turn swings it to the character's left (out for the left
// arm, in for the right one).
namespace anim {
struct Key {
    std::string_view bone;  // a humanoid bone name ("LeftUpperArm", ...)
    float time;
    Vector3 euler;
};
struct ClipValues {
    std::string_view name;
    float length;  // seconds; the clips loop
};
inline constexpr float kBlend = 0.25f;
inline constexpr float kDroopBlend = 0.45f;

/// The standing idle the idle variants start from: breathing, arms a little out.
inline constexpr ClipValues kIdle{"Idle", 1.6f};
inline constexpr Key kIdleKeys[] = {
    {"Spine", 0.0f, {0.0f, 0.0f, 0.0f}},          {"Spine", 0.8f, {-2.5f, 0.0f, 0.0f}},
    {"Chest", 0.0f, {0.0f, 0.0f, 0.0f}},          {"Chest", 0.8f, {-2.0f, 0.0f, 0.0f}},
    {"LeftUpperArm", 0.0f, {0.0f, 0.0f, -10.0f}}, {"LeftUpperArm", 0.8f, {0.0f, 0.0f, -13.0f}},
    {"RightUpperArm", 0.0f, {0.0f, 0.0f, 10.0f}}, {"RightUpperArm", 0.8f, {0.0f, 0.0f, 13.0f}},
    {"LeftLowerArm", 0.0f, {14.0f, 0.0f, 0.0f}},  {"RightLowerArm", 0.0f, {14.0f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0.0f, {0.0f, 0.0f, -3.0f}},  {"RightUpperLeg", 0.0f, {0.0f, 0.0f, 3.0f}},
};
/// Idle variant 0: a sway from side to side with swinging arms.
inline constexpr ClipValues kIdleSway{"IdleSway", 3.0f};
inline constexpr Key kIdleSwayKeys[] = {
    {"Hips", 0.0f, {0.0f, 0.0f, 0.0f}},
    {"Hips", 0.75f, {0.0f, 0.0f, 4.0f}},
    {"Hips", 2.25f, {0.0f, 0.0f, -4.0f}},
    {"Spine", 0.75f, {0.0f, 0.0f, -3.0f}},
    {"Spine", 2.25f, {0.0f, 0.0f, 3.0f}},
    {"Head", 0.75f, {0.0f, 0.0f, -5.0f}},
    {"Head", 2.25f, {0.0f, 0.0f, 5.0f}},
    {"LeftUpperArm", 0.0f, {0.0f, 0.0f, -10.0f}},
    {"LeftUpperArm", 0.75f, {18.0f, 0.0f, -14.0f}},
    {"LeftUpperArm", 2.25f, {-14.0f, 0.0f, -10.0f}},
    {"RightUpperArm", 0.0f, {0.0f, 0.0f, 10.0f}},
    {"RightUpperArm", 0.75f, {-14.0f, 0.0f, 10.0f}},
    {"RightUpperArm", 2.25f, {18.0f, 0.0f, 14.0f}},
    {"LeftLowerArm", 0.0f, {16.0f, 0.0f, 0.0f}},
    {"RightLowerArm", 0.0f, {16.0f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0.0f, {0.0f, 0.0f, -3.0f}},
    {"RightUpperLeg", 0.0f, {0.0f, 0.0f, 3.0f}},
};
/// Idle variant 1: a look to each side, then a little wave of the right hand.
inline constexpr ClipValues kIdleLook{"IdleLook", 3.2f};
inline constexpr Key kIdleLookKeys[] = {
    {"Neck", 0.0f, {0.0f, 0.0f, 0.0f}},           {"Neck", 0.7f, {0.0f, 35.0f, 0.0f}},
    {"Neck", 1.4f, {0.0f, -35.0f, 0.0f}},         {"Neck", 2.1f, {0.0f, 0.0f, 0.0f}},
    {"Chest", 0.7f, {0.0f, 8.0f, 0.0f}},          {"Chest", 1.4f, {0.0f, -8.0f, 0.0f}},
    {"Chest", 2.1f, {0.0f, 0.0f, 0.0f}},          {"LeftUpperArm", 0.0f, {0.0f, 0.0f, -10.0f}},
    {"LeftLowerArm", 0.0f, {14.0f, 0.0f, 0.0f}},  {"RightUpperArm", 0.0f, {0.0f, 0.0f, 10.0f}},
    {"RightUpperArm", 2.1f, {0.0f, 0.0f, 10.0f}}, {"RightUpperArm", 2.5f, {0.0f, 0.0f, 150.0f}},
    {"RightUpperArm", 3.0f, {0.0f, 0.0f, 10.0f}}, {"RightLowerArm", 0.0f, {14.0f, 0.0f, 0.0f}},
    {"RightLowerArm", 2.5f, {0.0f, 0.0f, 30.0f}}, {"RightLowerArm", 2.75f, {0.0f, 0.0f, -20.0f}},
    {"RightLowerArm", 3.0f, {14.0f, 0.0f, 0.0f}}, {"LeftUpperLeg", 0.0f, {0.0f, 0.0f, -3.0f}},
    {"RightUpperLeg", 0.0f, {0.0f, 0.0f, 3.0f}},
};
/// The still pose of posing ("isStaticIdle"): the limbs wait for the handles.
inline constexpr ClipValues kStaticIdle{"StaticIdle", 1.0f};
inline constexpr Key kStaticIdleKeys[] = {
    {"LeftUpperArm", 0.0f, {0.0f, 0.0f, -12.0f}}, {"RightUpperArm", 0.0f, {0.0f, 0.0f, 12.0f}},
    {"LeftLowerArm", 0.0f, {15.0f, 0.0f, 0.0f}},  {"RightLowerArm", 0.0f, {15.0f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0.0f, {0.0f, 0.0f, -3.0f}},  {"RightUpperLeg", 0.0f, {0.0f, 0.0f, 3.0f}},
    {"LeftLowerLeg", 0.0f, {-5.0f, 0.0f, 0.0f}},  {"RightLowerLeg", 0.0f, {-5.0f, 0.0f, 0.0f}},
};
/// The limp hang while the elevator carries the character ("isDroop"): shoulders slumped forward,
/// the head lolling to one side and a little down (the neck takes back most of the torso's lean, so the
/// face still shows above the collar), arms and legs loose, a slow swing.
inline constexpr ClipValues kDroop{"Droop", 2.4f};
inline constexpr Key kDroopKeys[] = {
    {"Hips", 0.0f, {0.0f, 0.0f, 3.0f}},           {"Hips", 1.2f, {0.0f, 0.0f, -3.0f}},
    {"Spine", 0.0f, {-14.0f, 0.0f, 0.0f}},        {"Chest", 0.0f, {-12.0f, 0.0f, 0.0f}},
    {"Neck", 0.0f, {14.0f, 0.0f, 7.0f}},          {"Neck", 1.2f, {14.0f, 0.0f, 5.0f}},
    {"Head", 0.0f, {-6.0f, 0.0f, 18.0f}},         {"Head", 1.2f, {-6.0f, 0.0f, 12.0f}},
    {"LeftUpperArm", 0.0f, {14.0f, 0.0f, -6.0f}}, {"LeftUpperArm", 1.2f, {8.0f, 0.0f, -3.0f}},
    {"RightUpperArm", 0.0f, {8.0f, 0.0f, 3.0f}},  {"RightUpperArm", 1.2f, {14.0f, 0.0f, 6.0f}},
    {"LeftLowerArm", 0.0f, {28.0f, 0.0f, 0.0f}},  {"RightLowerArm", 0.0f, {28.0f, 0.0f, 0.0f}},
    {"LeftHand", 0.0f, {20.0f, 0.0f, 0.0f}},      {"RightHand", 0.0f, {20.0f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0.0f, {10.0f, 0.0f, -2.0f}}, {"LeftUpperLeg", 1.2f, {4.0f, 0.0f, -2.0f}},
    {"RightUpperLeg", 0.0f, {4.0f, 0.0f, 2.0f}},  {"RightUpperLeg", 1.2f, {10.0f, 0.0f, 2.0f}},
    {"LeftLowerLeg", 0.0f, {-26.0f, 0.0f, 0.0f}}, {"RightLowerLeg", 0.0f, {-26.0f, 0.0f, 0.0f}},
    {"LeftFoot", 0.0f, {-25.0f, 0.0f, 0.0f}},     {"RightFoot", 0.0f, {-25.0f, 0.0f, 0.0f}},
};
}  // namespace anim

}  // namespace game::scene_values
