#pragma once
// The character's skeleton at rest, in character space, as the scene values define it: where each
// limb starts (shoulder or hip), how long its two bones are, and where its body marker sits beyond
// the end bone. The character builder, the pose pictures and the scene's tests all read it here, so a
// changed value changes them together.
#include "engine/math/math.h"
#include "game/scene/character_values.h"

namespace game::character_layout {

namespace cv = scene_values::character;

/// Limbs in the game's order: 0 left hand, 1 right hand, 2 left foot, 3 right foot.
[[nodiscard]] constexpr bool IsArm(int limb) {
    return limb < 2;
}
/// -1 for the left limbs (the character's -x side), +1 for the right ones.
[[nodiscard]] constexpr float Side(int limb) {
    return limb % 2 == 0 ? -1.0f : 1.0f;
}
[[nodiscard]] inline engine::Vector3 Mirror(const engine::Vector3& left, int limb) {
    return {Side(limb) < 0.0f ? left.x : -left.x, left.y, left.z};
}

[[nodiscard]] inline engine::Vector3 HipsCenter() {
    return cv::kHips;
}
[[nodiscard]] inline engine::Vector3 ChestCenter() {
    return cv::kHips + cv::kSpine + cv::kChest;
}
[[nodiscard]] inline engine::Vector3 HeadBase() {
    return ChestCenter() + cv::kNeck + cv::kHead;
}
[[nodiscard]] inline engine::Vector3 HeadCenter() {
    return HeadBase() + cv::kHeadCenter;
}
/// The shoulder of an arm, the hip joint of a leg.
[[nodiscard]] inline engine::Vector3 LimbRoot(int limb) {
    return IsArm(limb) ? ChestCenter() + Mirror(cv::kLeftUpperArm, limb)
                       : HipsCenter() + Mirror(cv::kLeftUpperLeg, limb);
}
[[nodiscard]] constexpr float UpperLength(int limb) {
    return IsArm(limb) ? cv::kUpperArmLength : cv::kUpperLegLength;
}
[[nodiscard]] constexpr float LowerLength(int limb) {
    return IsArm(limb) ? cv::kLowerArmLength : cv::kLowerLegLength;
}
/// The body marker's offset from the end bone (hand or foot), in the end bone's space.
[[nodiscard]] inline engine::Vector3 MarkerOffset(int limb) {
    return IsArm(limb) ? scene_values::posing::kHandMarkerOffset : scene_values::posing::kFootMarkerOffset;
}
/// The farthest a body marker gets from its limb's root: both bones straight, the marker beyond.
[[nodiscard]] inline float MarkerReach(int limb) {
    return UpperLength(limb) + LowerLength(limb) + glm::length(MarkerOffset(limb));
}

}  // namespace game::character_layout
