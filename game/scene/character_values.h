#pragma once
// The character's skeleton and body parts, and the posing stage: the names of the limbs' objects, the
// pose sets, the handles, the markers and the catch spheres. Units and conventions as in
// scene_values.h.
#include <array>
#include <string_view>

#include "game/scene/scene_values.h"

namespace game::scene_values {

// ---------------------------------------------------------------------------------------------------
namespace character {
/// The character's feet hang this far under the elevator, turned to face the cameras.
inline constexpr Vector3 kPosition{0.0f, -1.78f, 0.0f};
inline constexpr Vector3 kEuler{0.0f, 180.0f, 0.0f};
inline constexpr float kShadowRadius = 0.32f;

// The skeleton, each bone's place in its parent (character space; every bone's rest rotation is none:
// the body stands straight with the arms down).
inline constexpr Vector3 kHips{0.0f, 0.86f, 0.0f};
inline constexpr Vector3 kSpine{0.0f, 0.10f, 0.0f};
inline constexpr Vector3 kChest{0.0f, 0.16f, 0.0f};
inline constexpr Vector3 kNeck{0.0f, 0.20f, 0.0f};
inline constexpr Vector3 kHead{0.0f, 0.06f, 0.0f};
inline constexpr Vector3 kLeftUpperArm{-0.17f, 0.15f, 0.0f};  // from the chest
inline constexpr float kUpperArmLength = 0.26f;
inline constexpr float kLowerArmLength = 0.24f;
inline constexpr Vector3 kLeftUpperLeg{-0.09f, -0.04f, 0.0f};  // from the hips
inline constexpr float kUpperLegLength = 0.38f;
inline constexpr float kLowerLegLength = 0.37f;

// The body parts (capsules, spheres, boxes), in their bone's space.
inline constexpr float kHeadRadius = 0.15f;
inline constexpr Vector3 kHeadCenter{0.0f, 0.13f, 0.0f};
inline constexpr float kHairRadius = 0.162f;
inline constexpr Vector3 kHairCenter{0.0f, 0.17f, 0.035f};
inline constexpr Vector3 kHairScale{1.02f, 0.80f, 1.0f};
inline constexpr float kEyeRadius = 0.022f;
inline constexpr std::array<Vector3, 2> kEyes{Vector3{-0.055f, 0.14f, -0.138f},
                                              Vector3{0.055f, 0.14f, -0.138f}};
inline constexpr float kCheekRadius = 0.026f;
inline constexpr std::array<Vector3, 2> kCheeks{Vector3{-0.095f, 0.09f, -0.118f},
                                                Vector3{0.095f, 0.09f, -0.118f}};
inline constexpr Vector3 kCheekScale{1.0f, 0.6f, 0.4f};
inline constexpr float kNeckRadius = 0.05f;
inline constexpr float kNeckLength = 0.12f;
inline constexpr Vector3 kNeckCenter{0.0f, 0.0f, 0.0f};
/// The torso (the body renderer that takes the looks), in the spine's space.
inline constexpr Vector3 kTorsoCenter{0.0f, 0.14f, 0.0f};
inline constexpr Vector3 kTorsoScale{1.0f, 1.0f, 0.72f};
/// Per look: the torso capsule's radius and height.
inline constexpr std::array<Vector2, 4> kTorsoShapes{Vector2{0.16f, 0.46f}, Vector2{0.17f, 0.48f},
                                                     Vector2{0.165f, 0.50f}, Vector2{0.175f, 0.50f}};
inline constexpr Vector3 kShortsCenter{0.0f, -0.02f, 0.0f};  // in the hips' space
inline constexpr Vector3 kShortsSize{0.30f, 0.16f, 0.20f};
inline constexpr float kUpperArmRadius = 0.05f;
inline constexpr float kLowerArmRadius = 0.045f;
inline constexpr float kHandRadius = 0.055f;
inline constexpr Vector3 kHandCenter{0.0f, -0.045f, 0.0f};
inline constexpr float kUpperLegRadius = 0.07f;
inline constexpr float kLowerLegRadius = 0.06f;
inline constexpr Vector3 kShoeSize{0.11f, 0.08f, 0.20f};
inline constexpr Vector3 kShoeCenter{0.0f, -0.03f, -0.04f};

/// The pony tail: a chain of spheres from the back of the head, Bone.013 first (the spring bone).
inline constexpr std::array<Vector3, 4> kTailBones{Vector3{0.0f, 0.22f, 0.11f}, Vector3{0.0f, -0.02f, 0.11f},
                                                   Vector3{0.0f, -0.07f, 0.08f},
                                                   Vector3{0.0f, -0.08f, 0.05f}};
inline constexpr std::array<float, 4> kTailRadii{0.075f, 0.065f, 0.055f, 0.045f};
inline constexpr float kTailStiffness = 55.0f;
inline constexpr float kTailDamping = 7.0f;
inline constexpr Vector3 kTailGravity{0.0f, -5.0f, 0.0f};

/// Where the elbows and knees point while the IK rig bends them (character space): out to the sides,
/// so that a pose reads clearly from the front.
inline constexpr std::array<Vector3, 4> kBendGoals{
    Vector3{-0.75f, 1.00f, 0.30f}, Vector3{0.75f, 1.00f, 0.30f}, Vector3{-0.45f, 0.50f, -0.40f},
    Vector3{0.45f, 0.50f, -0.40f}};
inline constexpr float kBendGoalWeight = 0.7f;
/// Each limb effector's own position weight (the IK weight scales them all).
inline constexpr float kEffectorWeight = 1.0f;
}  // namespace character

// ---------------------------------------------------------------------------------------------------
namespace posing {
/// Limb order: left hand, right hand, left foot, right foot (the handles' joint numbers 0 to 3).
inline constexpr int kLimbCount = 4;
inline constexpr std::array<std::string_view, 4> kTargetNames{"LH", "RH", "LF", "RF"};
inline constexpr std::array<std::string_view, 4> kBodyMarkerNames{"LHSphere", "RHSphere", "LFSphere",
                                                                  "RFSphere"};
inline constexpr std::array<std::string_view, 4> kHandleNames{"LeftHandHandle", "RightHandHandle",
                                                              "LeftFootHandle", "RightFootHandle"};
inline constexpr std::array<std::string_view, 4> kHandleSphereNames{"LHHandleSphere", "RHHandleSphere",
                                                                    "LFHandleSphere", "RFHandleSphere"};

/// A pose: where the body markers of the four limbs should end up, in character space.
struct PoseSet {
    std::string_view name;
    std::array<Vector3, 4> limbs;  // left hand, right hand, left foot, right foot
};
/// The four pose sets; level L uses pose set (L - 1) mod 4. Every point lies within its limb's reach,
/// and far enough from where the limb rests that no marker starts out inside its target.
inline constexpr std::array<PoseSet, 4> kPoseSets{{
    {"Star",
     {Vector3{-0.52f, 1.60f, 0.0f}, Vector3{0.52f, 1.60f, 0.0f}, Vector3{-0.36f, 0.16f, 0.0f},
      Vector3{0.36f, 0.16f, 0.0f}}},
    {"Strong",
     {Vector3{-0.36f, 1.55f, 0.0f}, Vector3{0.36f, 1.55f, 0.0f}, Vector3{-0.36f, 0.28f, 0.0f},
      Vector3{0.36f, 0.28f, 0.0f}}},
    {"Dance",  // the raised hand under the elevator's plate, the crossing foot clear of the other one
     {Vector3{-0.30f, 1.58f, 0.0f}, Vector3{0.50f, 0.95f, 0.0f}, Vector3{0.0f, 0.32f, 0.0f},
      Vector3{0.40f, 0.46f, 0.0f}}},
    {"Plane",
     {Vector3{-0.66f, 1.30f, 0.0f}, Vector3{0.66f, 1.30f, 0.0f}, Vector3{-0.30f, 0.40f, 0.0f},
      Vector3{0.30f, 0.40f, 0.0f}}},
}};
/// The limb handles' places when the scene loads (character space): where the wrists and ankles are
/// in the still pose, so that the rig takes over without a jump.
inline constexpr std::array<Vector3, 4> kHandleRest{Vector3{-0.27f, 0.79f, 0.0f}, Vector3{0.27f, 0.79f, 0.0f},
                                                    Vector3{-0.13f, 0.07f, 0.0f},
                                                    Vector3{0.13f, 0.07f, 0.0f}};
/// The handles' pick circles (metres).
inline constexpr float kHandlePickRadius = 0.12f;
/// Body markers: spheres of radius 0.5 scaled by the marker's own scale (0 between levels, 0.18
/// while posing), a little beyond the wrist and at the ankle.
inline constexpr float kBodyMarkerRadius = 0.5f;
inline constexpr Vector3 kHandMarkerOffset{0.0f, -0.03f, 0.0f};
inline constexpr Vector3 kFootMarkerOffset{0.0f, -0.02f, 0.0f};
inline constexpr float kBodyMarkerRestScale = 0.0f;
/// Target markers: a trigger sphere, drawn as a flat badge facing the cameras just behind it (away
/// from them), so that the body marker coming into it shows whole in front: an orange face with a
/// solid core, on a white halo with a dark rim, which reads on the wall, the window and the character.
inline constexpr float kTargetRadius = 0.08f;
inline constexpr float kTargetFaceRadius = 0.10f;
inline constexpr float kTargetCoreRadius = 0.035f;
inline constexpr float kTargetHaloRadius = 0.125f;
inline constexpr float kTargetRimRadius = 0.145f;
inline constexpr float kTargetDiscThickness = 0.004f;
/// The discs' places behind the trigger's centre, in the marker's space (the character faces the
/// cameras, so its +z points away from them), front to back.
inline constexpr Vector3 kTargetCoreOffset{0.0f, 0.0f, 0.095f};
inline constexpr Vector3 kTargetFaceOffset{0.0f, 0.0f, 0.10f};
inline constexpr Vector3 kTargetHaloOffset{0.0f, 0.0f, 0.11f};
inline constexpr Vector3 kTargetRimOffset{0.0f, 0.0f, 0.12f};
/// Turns a disc (a flat cylinder along y) to face the cameras.
inline constexpr Vector3 kTargetDiscEuler{90.0f, 0.0f, 0.0f};
/// A reached target: the badge stays this much bigger while the body marker is inside, a green glow
/// (`Glow`, behind the rim) grows in around it, and a burst of sparkles (`Sparkles`) flies out of it.
inline constexpr float kTargetReachedScale = 1.2f;
inline constexpr float kTargetGlowRadius = 0.215f;
inline constexpr Vector3 kTargetGlowOffset{0.0f, 0.0f, 0.125f};
inline constexpr int kSparkleCount = 22;
inline constexpr Vector2 kSparkleLifetime{0.35f, 0.65f};
inline constexpr Vector2 kSparkleSpeed{0.7f, 1.5f};
inline constexpr Vector2 kSparkleSize{0.03f, 0.065f};
inline constexpr float kSparkleDrag = 2.5f;
inline constexpr Vector3 kSparkleGravity{0.0f, -1.5f, 0.0f};
/// The catch spheres, switched on by the drop: between the hands, between the feet, and on each shin.
/// Small, so that the limb shapes decide the catch: a drop in the still pose catches what lies right
/// under the feet.
inline constexpr float kHandsCatchRadius = 0.2f;
inline constexpr float kFeetCatchRadius = 0.05f;
inline constexpr float kLegCatchRadius = 0.06f;
inline constexpr Vector3 kLegCatchOffset{0.0f, -0.18f, 0.0f};  // in the lower leg's space
/// Extra corners of the hands' shape, in the hips' space: the ring around it (above the head, in front
/// of the chest, at the hips, behind the back).
inline constexpr std::array<Vector3, 4> kUpperShapeRing{
    Vector3{0.0f, 0.85f, 0.0f}, Vector3{0.0f, 0.40f, -0.28f}, Vector3{0.0f, 0.0f, 0.0f},
    Vector3{0.0f, 0.40f, 0.28f}};
/// The feet's shape is spanned between the feet and four corners that follow them, in front of and
/// behind each foot: in character space at this height (just under the soles, however high a foot is
/// lifted), to either side of the rail's line and in towards the middle, and out beyond it by
/// `kFeetShapeReach` times the feet's distance apart (x mirrored for the right foot). At the bottom of the
/// drop it is a slab through the props as long as the bowl is deep, and the wider the further apart the feet
/// stand: some 0.4 m in the still pose, 2.1 m with the feet spread as the first pose has them. Measured over
/// 20 seeds (bench/catch_figures), the first level's target pose catches twice what the still pose catches at
/// the same spot.
inline constexpr Vector3 kFeetShapeCorner{0.3f, -0.1f, 0.72f};
inline constexpr float kFeetShapeReach = 1.4f;
}  // namespace posing

}  // namespace game::scene_values
