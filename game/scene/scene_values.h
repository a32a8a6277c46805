#pragma once
// Every value the game's scene sets: positions, poses, views, speeds, boundaries, offsets, colours,
// sizes and the keys of the character's animation. The builders (scene_*.cpp) take their numbers from
// here and nowhere else, so the look and the tuning of a level are read and changed in one place.
//
// Units: metres, degrees (Euler angles x, y, z, applied z first, then x, then y), seconds; colours
// RGBA from 0 to 1. UI sizes are pixels of the reference screen, 540 x 1200; the canvas scales them to
// the real screen. "Character space" is the character's own frame: it faces its -z, its left hand is
// on its -x side, its feet are at y = 0. The character stands turned 180 degrees in the world, facing
// the cameras (+z), so its left hand shows on the right of the screen.
//
// The world, seen from the cameras (which look along -z):
//   x: the box (-0.2) | the field of props (0.8 to 6.8), the car rides along x above both;
//   y: the floor at 0, the rail at 3.3;
//   z: the rail, the box and the field on the line z = -4, the back wall behind at -6.5, the cameras
//      in front (+z).
#include <array>
#include <string_view>

#include "engine/math/math.h"

namespace game::scene_values {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

/// A position and an orientation.
struct Pose {
    Vector3 position;
    Vector3 euler;
};

// ---------------------------------------------------------------------------------------------------
namespace palette {
inline constexpr Vector4 kSky{0.70f, 0.87f, 0.98f, 1.0f};
inline constexpr Vector4 kFloorLight{0.92f, 0.84f, 0.74f, 1.0f};
inline constexpr Vector4 kFloorDark{0.84f, 0.74f, 0.63f, 1.0f};
inline constexpr Vector4 kBackWall{0.74f, 0.88f, 0.96f, 1.0f};
inline constexpr Vector4 kSideWall{0.80f, 0.92f, 0.88f, 1.0f};
inline constexpr Vector4 kSkirting{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kWindowGlass{0.86f, 0.96f, 1.0f, 1.0f};
inline constexpr Vector4 kWindowFrame{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kRail{0.46f, 0.52f, 0.64f, 1.0f};
inline constexpr Vector4 kPillar{0.56f, 0.62f, 0.74f, 1.0f};
inline constexpr Vector4 kCarBody{1.0f, 0.78f, 0.20f, 1.0f};
inline constexpr Vector4 kCarTrim{0.98f, 0.45f, 0.30f, 1.0f};
inline constexpr Vector4 kWheel{0.25f, 0.27f, 0.34f, 1.0f};
inline constexpr Vector4 kCable{0.30f, 0.32f, 0.38f, 1.0f};
inline constexpr Vector4 kElevator{0.98f, 0.45f, 0.52f, 1.0f};
inline constexpr Vector4 kStrap{0.30f, 0.32f, 0.38f, 1.0f};
inline constexpr Vector4 kFieldMat{0.62f, 0.86f, 0.58f, 1.0f};
inline constexpr Vector4 kFieldBorder{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kBoxWall{0.58f, 0.44f, 0.92f, 1.0f};
inline constexpr Vector4 kPlantPot{0.95f, 0.55f, 0.38f, 1.0f};
inline constexpr Vector4 kPlantLeaves{0.36f, 0.76f, 0.44f, 1.0f};
inline constexpr Vector4 kTable{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kGlobeSea{0.36f, 0.66f, 0.98f, 1.0f};
inline constexpr Vector4 kGlobeStand{0.98f, 0.78f, 0.30f, 1.0f};
// The character.
inline constexpr Vector4 kSkin{1.0f, 0.80f, 0.66f, 1.0f};
inline constexpr Vector4 kHair{0.44f, 0.27f, 0.18f, 1.0f};
inline constexpr Vector4 kEyes{0.16f, 0.16f, 0.24f, 1.0f};
inline constexpr Vector4 kCheeks{1.0f, 0.58f, 0.58f, 1.0f};
inline constexpr Vector4 kShorts{0.22f, 0.30f, 0.62f, 1.0f};
inline constexpr Vector4 kShoes{1.0f, 1.0f, 1.0f, 1.0f};
/// The looks of the price tiers 1 to 4: the shirt's colour.
inline constexpr std::array<Vector4, 4> kShirts{
    Vector4{0.20f, 0.74f, 0.72f, 1.0f}, Vector4{0.62f, 0.40f, 0.92f, 1.0f}, Vector4{1.0f, 0.70f, 0.16f, 1.0f},
    Vector4{0.96f, 0.30f, 0.36f, 1.0f}};
// The posing aids.
inline constexpr Vector4 kMarkerWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kMarkerGreen{0.20f, 0.92f, 0.36f, 1.0f};
inline constexpr Vector4 kTarget{1.0f, 0.62f, 0.12f, 0.45f};
inline constexpr Vector4 kTargetCore{1.0f, 0.56f, 0.10f, 1.0f};
inline constexpr Vector4 kLimbShape{0.30f, 0.86f, 1.0f, 0.30f};
// The joystick model.
inline constexpr Vector4 kJoystickBase{0.26f, 0.30f, 0.42f, 1.0f};
inline constexpr Vector4 kJoystickRim{1.0f, 0.78f, 0.20f, 1.0f};
inline constexpr Vector4 kStickLever{0.80f, 0.82f, 0.88f, 1.0f};
inline constexpr Vector4 kStickKnob{0.98f, 0.32f, 0.36f, 1.0f};
// Props, one colour a kind.
inline constexpr std::array<Vector4, 4> kProps{
    Vector4{1.0f, 0.82f, 0.22f, 1.0f}, Vector4{0.98f, 0.48f, 0.66f, 1.0f}, Vector4{0.28f, 0.80f, 0.86f, 1.0f},
    Vector4{0.64f, 0.46f, 0.96f, 1.0f}};
// The user interface.
inline constexpr Vector4 kInk{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kUiWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kStartButton{0.24f, 0.80f, 0.46f, 1.0f};
inline constexpr Vector4 kDoneButton{1.0f, 0.56f, 0.16f, 1.0f};
inline constexpr Vector4 kDropButton{0.96f, 0.32f, 0.38f, 1.0f};
inline constexpr Vector4 kPanel{0.93f, 0.91f, 1.0f, 0.92f};
inline constexpr Vector4 kPictureCard{1.0f, 1.0f, 1.0f, 0.94f};
inline constexpr Vector4 kCountDownRing{1.0f, 0.78f, 0.20f, 1.0f};
inline constexpr Vector4 kCountDownBack{0.14f, 0.18f, 0.34f, 0.55f};
inline constexpr Vector4 kInvisible{1.0f, 1.0f, 1.0f, 0.0f};
// The pictures drawn in code (pose pictures, guide hand, vibration icons), as 8-bit RGBA.
inline constexpr Vector4 kFigure{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kFigureHead{1.0f, 0.80f, 0.66f, 1.0f};
inline constexpr Vector4 kFigureJoint{1.0f, 0.56f, 0.10f, 1.0f};
inline constexpr Vector4 kPictureGround{0.62f, 0.86f, 0.58f, 1.0f};
inline constexpr Vector4 kHandFill{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kHandOutline{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kVibrationOn{0.24f, 0.80f, 0.46f, 1.0f};
inline constexpr Vector4 kVibrationOff{0.62f, 0.66f, 0.74f, 1.0f};
inline constexpr Vector4 kIcon{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kSlash{0.96f, 0.32f, 0.38f, 1.0f};
}  // namespace palette

// ---------------------------------------------------------------------------------------------------
/// How finely round shapes are cut: segments around, and rings from pole to pole (software rendering
/// is bound by vertices, so the scene stays low-poly).
namespace detail {
struct Roundness {
    int segments;
    int rings;
};
inline constexpr Roundness kSmall{8, 5};    // eyes, levers, cables, gems
inline constexpr Roundness kMedium{12, 8};  // limbs, hands, props, markers
inline constexpr Roundness kLarge{16, 10};  // the head, table tops, the joystick's base
inline constexpr int kCapsuleRings = 2;     // rings of each half sphere of a limb's capsule
inline constexpr int kTorsoCapsuleRings = 3;
inline constexpr Roundness kFacetedGem{5, 3};
/// The turn that lays a shape made along y (a cylinder) along z (wheels, the stick's lever).
inline constexpr Vector3 kTurnYToZ{90.0f, 0.0f, 0.0f};
}  // namespace detail

// ---------------------------------------------------------------------------------------------------
namespace light {
inline constexpr Vector3 kSunEuler{-52.0f, -28.0f, 0.0f};
inline constexpr Vector3 kSunColor{1.0f, 0.97f, 0.92f};
inline constexpr float kSunIntensity = 0.70f;
inline constexpr Vector3 kAmbientSky{0.48f, 0.50f, 0.56f};
inline constexpr Vector3 kAmbientGround{0.42f, 0.38f, 0.36f};
inline constexpr Vector3 kShadowColor{0.30f, 0.28f, 0.42f};
}  // namespace light

// ---------------------------------------------------------------------------------------------------
namespace room {
/// The floor: its top at y = 0; a solid slab below it.
inline constexpr Vector3 kFloorCenter{2.6f, -0.25f, -2.0f};
inline constexpr Vector3 kFloorSize{10.4f, 0.5f, 9.0f};
inline constexpr int kFloorTiles = 14;  // tiles along each side of the floor texture
inline constexpr int kFloorTextureSize = 512;
inline constexpr Vector3 kBackWallCenter{2.6f, 3.5f, -6.55f};
inline constexpr Vector3 kBackWallSize{10.4f, 7.0f, 0.1f};
inline constexpr Vector3 kLeftWallCenter{-2.65f, 3.5f, -2.0f};
inline constexpr Vector3 kRightWallCenter{7.85f, 3.5f, -2.0f};
inline constexpr Vector3 kSideWallSize{0.1f, 7.0f, 9.0f};
inline constexpr Vector3 kSkirtingCenter{2.6f, 0.06f, -6.47f};
inline constexpr Vector3 kSkirtingSize{10.4f, 0.12f, 0.06f};
inline constexpr Vector3 kWindowCenter{-1.2f, 2.7f, -6.48f};
inline constexpr Vector3 kWindowSize{1.3f, 1.5f, 0.04f};
inline constexpr Vector3 kWindowFrameSize{1.46f, 1.66f, 0.03f};
inline constexpr Vector3 kWindowBarSize{0.05f, 1.5f, 0.05f};
inline constexpr Vector3 kWindowCrossSize{1.3f, 0.05f, 0.05f};
inline constexpr float kWindowGlassDepth = 0.01f;  // how far the glass and the bars stand out of the frame
inline constexpr float kWindowBarsDepth = 0.03f;
/// Bunting across the back wall: a string with triangular flags in the props' colours.
inline constexpr float kBuntingHeight = 5.1f;
inline constexpr float kBuntingZ = -6.42f;
inline constexpr float kBuntingFromX = -2.5f;
inline constexpr float kBuntingToX = 7.7f;
inline constexpr float kBuntingSag = 0.35f;   // how far the string hangs down in the middle of a span
inline constexpr float kBuntingSpan = 2.55f;  // between two nails
inline constexpr float kFlagSpacing = 0.42f;
inline constexpr float kFlagRadius = 0.18f;
inline constexpr float kFlagThickness = 0.01f;
inline constexpr float kFlagTurn = 30.0f;  // about the flag's own axis, so that a corner points down
inline constexpr float kBuntingStringRadius = 0.008f;
/// A plant in the corner behind the box.
inline constexpr Vector3 kPlantPosition{-2.1f, 0.0f, -5.9f};
inline constexpr float kPotRadius = 0.22f;
inline constexpr float kPotHeight = 0.42f;
inline constexpr float kLeavesRadius = 0.42f;
inline constexpr float kLeavesHeight = 0.34f;  // the leaves' centre above the pot's rim
inline constexpr float kPlantShadowRadius = 0.35f;
/// A small table with a globe that turns when the player swipes sideways.
inline constexpr Vector3 kTablePosition{-1.75f, 0.0f, -2.6f};
inline constexpr float kTableHeight = 0.62f;
inline constexpr float kTableTopRadius = 0.30f;
inline constexpr float kTableTopThickness = 0.04f;
inline constexpr float kTableLegRadius = 0.04f;
inline constexpr float kTableShadowRadius = 0.40f;
inline constexpr Vector2 kGlobeStandSize{0.08f, 0.05f};  // radius, height
inline constexpr float kGlobeLift = 0.07f;               // the globe's bottom above the table top
inline constexpr Vector3 kGlobeLandSize{0.16f, 0.12f, 0.05f};
inline constexpr Vector3 kGlobeLandCenter{0.0f, 0.04f, 0.184f};
inline constexpr float kGlobeRadius = 0.20f;
inline constexpr float kGlobeTurnSpeed = 24.0f;  // degrees per pixel per second
}  // namespace room

// ---------------------------------------------------------------------------------------------------
namespace rail {
inline constexpr float kHeight = 3.58f;  // the beam's centre
inline constexpr float kZ = -4.0f;
inline constexpr float kFromX = -2.5f;
inline constexpr float kToX = 7.7f;
inline constexpr Vector2 kBeamSection{0.16f, 0.12f};  // height, depth
inline constexpr float kPillarRadius = 0.07f;
inline constexpr std::array<float, 2> kPillarX{-2.35f, 7.55f};
}  // namespace rail

// ---------------------------------------------------------------------------------------------------
namespace car {
/// The car rests above the box, where each level starts and where the unload ends.
inline constexpr Vector3 kRestPosition{-0.2f, 3.3f, -4.0f};
inline constexpr Vector3 kBodySize{0.62f, 0.30f, 0.52f};
inline constexpr Vector3 kTrimSize{0.66f, 0.06f, 0.56f};
inline constexpr float kTrimY = -0.15f;
inline constexpr float kWheelRadius = 0.07f;
inline constexpr float kWheelWidth = 0.06f;
inline constexpr float kWheelY = 0.20f;
inline constexpr std::array<float, 2> kWheelX{-0.2f, 0.2f};
inline constexpr float kShadowRadius = 0.55f;
/// Steering (HorizontalMove): the band leftBoundary < x < rightBoundary, and the speed at full tilt.
inline constexpr float kMoveSpeed = 2.2f;
inline constexpr float kLeftBoundary = -0.2f;
inline constexpr float kRightBoundary = 6.2f;
}  // namespace car

// ---------------------------------------------------------------------------------------------------
namespace elevator {
/// The shaft under the car turns the elevator's local z axis up: local z 0 is the top, -1.1 the bottom.
inline constexpr Vector3 kShaftPosition{0.0f, -0.32f, 0.0f};
inline constexpr Vector3 kShaftEuler{-90.0f, 0.0f, 0.0f};
inline constexpr float kTopZ = 0.0f;
inline constexpr float kBottomZ = -1.1f;
/// The hanger under the elevator turns back to the world's axes; the character hangs from it.
inline constexpr Vector3 kHangerEuler{90.0f, 0.0f, 0.0f};
/// The elevator's solid box, in its own (turned) axes: x, then world depth, then world height.
inline constexpr Vector3 kColliderSize{0.52f, 0.42f, 0.12f};
inline constexpr Vector3 kPlatformSize{0.52f, 0.10f, 0.42f};
inline constexpr float kCableRadius = 0.018f;
/// Two straps from the platform down to the character's back, in the hanger's space.
inline constexpr std::array<Vector3, 2> kStrapTop{Vector3{-0.12f, -0.05f, -0.08f},
                                                  Vector3{0.12f, -0.05f, -0.08f}};
inline constexpr std::array<Vector3, 2> kStrapBottom{Vector3{-0.13f, -0.44f, -0.09f},
                                                     Vector3{0.13f, -0.44f, -0.09f}};
inline constexpr float kStrapRadius = 0.014f;
/// Where the caught props gather ("PropParent"), in the hanger's space: around the character's middle.
inline constexpr Vector3 kPropParentPosition{0.0f, -1.0f, 0.0f};
}  // namespace elevator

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
    {"Dance",
     {Vector3{-0.22f, 1.76f, 0.0f}, Vector3{0.50f, 0.95f, 0.0f}, Vector3{0.05f, 0.16f, 0.0f},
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
/// Target markers: a trigger sphere and a see-through ball with a solid core.
inline constexpr float kTargetRadius = 0.08f;
inline constexpr float kTargetVisualRadius = 0.09f;
inline constexpr float kTargetCoreRadius = 0.025f;
/// The catch spheres, switched on by the drop: between the hands, between the feet, and on each shin.
inline constexpr float kHandsCatchRadius = 0.20f;
inline constexpr float kFeetCatchRadius = 0.20f;
inline constexpr float kLegCatchRadius = 0.12f;
inline constexpr Vector3 kLegCatchOffset{0.0f, -0.18f, 0.0f};  // in the lower leg's space
/// Extra corners of the limb shapes, in the hips' space: the ring around the hands' shape (above the
/// head, in front of the chest, at the hips, behind the back) and around the feet's shape.
inline constexpr std::array<Vector3, 4> kUpperShapeRing{
    Vector3{0.0f, 0.85f, 0.0f}, Vector3{0.0f, 0.40f, -0.28f}, Vector3{0.0f, 0.0f, 0.0f},
    Vector3{0.0f, 0.40f, 0.28f}};
inline constexpr std::array<Vector3, 4> kLowerShapeRing{
    Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, -0.45f, -0.26f}, Vector3{0.0f, -0.85f, 0.0f},
    Vector3{0.0f, -0.45f, 0.26f}};
}  // namespace posing

// ---------------------------------------------------------------------------------------------------
namespace field {
/// The play field: a mat on the floor with a low border; the spawner drops the props over it at local
/// x 1 to 6.4, y 1 to 1.6, z -0.7 to 0.7.
inline constexpr Vector3 kSpawnerPosition{0.0f, 0.0f, -4.0f};
inline constexpr Vector3 kMatCenter{3.8f, 0.005f, -4.0f};
inline constexpr Vector2 kMatSize{6.0f, 2.2f};
inline constexpr float kBorderHeight = 0.35f;
inline constexpr float kBorderThickness = 0.08f;
/// The border: from x 0.8 to 6.8 and z -5.1 to -2.9.
inline constexpr float kBorderMinX = 0.8f;
inline constexpr float kBorderMaxX = 6.8f;
inline constexpr float kBorderMinZ = -5.1f;
inline constexpr float kBorderMaxZ = -2.9f;
/// The prop kinds (templates for the spawner): ball, cube, can, gem. Sized so that the 2 520 props of a
/// run bought up to price level 20 lie inside the border (about 0.25 m deep on average) and under the
/// spawn height; each collider is a primitive (sphere, box, capsule), never a hull.
inline constexpr float kBallRadius = 0.055f;
inline constexpr float kCubeSize = 0.095f;
inline constexpr Vector2 kCanSize{0.042f, 0.12f};  // radius, height
inline constexpr float kGemRadius = 0.058f;
inline constexpr float kGemColliderRadius = 0.055f;
inline constexpr float kPropMass = 0.2f;
inline constexpr float kPropShadowOpacity = 0.35f;
}  // namespace field

// ---------------------------------------------------------------------------------------------------
namespace box {
/// The box container stands under the car's resting place; the box ("Box", its first child) is its
/// trigger volume. Props dropped into it become the container's later children.
inline constexpr Vector3 kContainerPosition{-0.2f, 0.0f, -4.0f};
inline constexpr Vector3 kOuterSize{1.1f, 0.7f, 1.1f};
inline constexpr float kWallThickness = 0.07f;
inline constexpr Vector3 kTriggerCenter{0.0f, 0.36f, 0.0f};
inline constexpr Vector3 kTriggerSize{0.96f, 0.62f, 0.96f};
inline constexpr float kShadowRadius = 0.82f;
}  // namespace box

// ---------------------------------------------------------------------------------------------------
namespace camera {
inline constexpr float kFieldOfView = 60.0f;
inline constexpr float kNearClip = 0.1f;
inline constexpr float kFarClip = 60.0f;
/// The three views of the rig, and the result view the unload moves the main camera to.
inline constexpr Pose kStartView{{0.35f, 2.45f, 1.8f}, {-5.0f, 0.0f, 0.0f}};
inline constexpr Pose kPosingView{{-0.2f, 2.42f, 0.0f}, {0.0f, 0.0f, 0.0f}};
inline constexpr Pose kRidingView{{0.9f, 3.2f, 1.0f}, {-22.0f, 0.0f, 0.0f}};
/// Same turn as the riding view: the riding camera keeps it from one ride to the next.
inline constexpr Pose kResultView{{-0.2f, 3.0f, 0.6f}, {-22.0f, 0.0f, 0.0f}};
/// The riding camera follows the car's x at this rate (per second) once the elevator is in the trigger.
inline constexpr float kFollowRate = 2.5f;
inline constexpr float kRidingCameraDepth = 1.0f;
/// The camera trigger: a tall slice across the rail at the start of the field.
inline constexpr Vector3 kTriggerPosition{1.0f, 2.0f, -4.0f};
inline constexpr Vector3 kTriggerSize{0.3f, 4.0f, 2.0f};
}  // namespace camera

// ---------------------------------------------------------------------------------------------------
namespace joystick {
/// The joystick model, the camera rig's carried child. It is given this world turn when the scene is
/// built (kept through every hand-over), so that the stick tilts left and right as the riding camera
/// sees it; its enable step puts it at (0.26, 0, -2.4) in the world, on the floor in front of the
/// riding camera.
inline constexpr Vector3 kWorldEuler{0.0f, 90.0f, 0.0f};
inline constexpr float kBaseRadius = 0.24f;
inline constexpr float kBaseHeight = 0.08f;
inline constexpr float kRimRadius = 0.27f;
inline constexpr float kRimHeight = 0.03f;
inline constexpr Vector3 kStickPivot{0.0f, 0.09f, 0.0f};
/// The stick at rest, as Stick sets it with the joystick released: turned -90 degrees about its x.
inline constexpr Vector3 kStickRestEuler{-90.0f, 0.0f, 0.0f};
inline constexpr float kLeverRadius = 0.03f;
inline constexpr float kLeverLength = 0.36f;
inline constexpr float kKnobRadius = 0.08f;
}  // namespace joystick

// ---------------------------------------------------------------------------------------------------
namespace ui {
/// The reference screen the UI is laid out for; the canvas scales it to fit the real one.
inline constexpr Vector2 kReferenceScreen{540.0f, 1200.0f};
/// A place on the screen: anchor and pivot as fractions, position and size in reference pixels.
struct Place {
    Vector2 anchor;
    Vector2 pivot;
    Vector2 position;
    Vector2 size;
};
inline constexpr Vector2 kTop{0.5f, 1.0f};
inline constexpr Vector2 kBottom{0.5f, 0.0f};
inline constexpr Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr Vector2 kTopRight{1.0f, 1.0f};
inline constexpr Vector2 kBottomLeft{0.0f, 0.0f};
inline constexpr Vector2 kBottomRight{1.0f, 0.0f};
inline constexpr Vector2 kCenter{0.5f, 0.5f};

// The labels' words (the level label and the count-down write theirs over these at run time).
inline constexpr std::string_view kLevelWord = "Level";
inline constexpr std::string_view kStartWord = "START";
inline constexpr std::string_view kDoneWord = "DONE";
inline constexpr std::string_view kDropWord = "DROP";
inline constexpr std::string_view kUpgradesWord = "Upgrades";
inline constexpr std::string_view kCountDownStart = "20";

inline constexpr Place kLevelText{kTop, kTop, {0.0f, -34.0f}, {300.0f, 64.0f}};
inline constexpr int kLevelTextSize = 44;
inline constexpr Place kVibrationButton{kTopLeft, kTopLeft, {22.0f, -30.0f}, {76.0f, 76.0f}};
inline constexpr Place kStartButton{kBottom, kBottom, {0.0f, 330.0f}, {280.0f, 104.0f}};
inline constexpr int kStartTextSize = 46;
inline constexpr Place kUpgradePanel{kBottom, kBottom, {0.0f, 40.0f}, {500.0f, 250.0f}};
inline constexpr Place kUpgradeTitle{kTop, kTop, {0.0f, -14.0f}, {460.0f, 44.0f}};
inline constexpr int kUpgradeTitleSize = 30;
inline constexpr Place kReferencePanel{kTopRight, kTopRight, {-16.0f, -110.0f}, {210.0f, 236.0f}};
inline constexpr Place kReferencePicture{kCenter, kCenter, {0.0f, 0.0f}, {198.0f, 224.0f}};
inline constexpr Place kDoneButton{kBottomRight, kBottomRight, {-24.0f, 90.0f}, {200.0f, 92.0f}};
inline constexpr int kDoneTextSize = 40;
inline constexpr Place kGuideHand{kBottomLeft, kCenter, {0.0f, 0.0f}, {84.0f, 84.0f}};
inline constexpr Place kGuideHandImage{kCenter, {0.25f, 0.9f}, {0.0f, 0.0f}, {84.0f, 84.0f}};
/// The guide hand's offset from the right-hand marker on the screen, for a 1080 x 2400 screen.
inline constexpr Vector2 kGuideHandOffset{20.0f, -60.0f};
/// The on-screen joystick's touch area: where the joystick model shows in the riding view (the model
/// puts it there exactly at the start of each ride). It is see-through: the model is what shows.
inline constexpr Place kJoystickArea{kBottomLeft, kCenter, {117.0f, 197.0f}, {150.0f, 150.0f}};
inline constexpr float kJoystickDeadZone = 0.12f;
inline constexpr Place kCountDownPanel{kTopRight, kCenter, {-86.0f, -190.0f}, {120.0f, 120.0f}};
inline constexpr Place kCountDownText{kCenter, kCenter, {0.0f, 0.0f}, {110.0f, 70.0f}};
inline constexpr int kCountDownTextSize = 48;
inline constexpr int kCountDownRingThickness = 14;
inline constexpr Place kDropButton{kBottomRight, kBottomRight, {-28.0f, 110.0f}, {170.0f, 170.0f}};
inline constexpr int kDropTextSize = 40;
// Texture sizes of the pictures drawn in code, in pixels.
inline constexpr int kButtonTextureWidth = 280;
inline constexpr int kButtonTextureHeight = 104;
inline constexpr int kButtonCornerRadius = 40;
inline constexpr int kPanelCornerRadius = 36;
inline constexpr int kPictureWidth = 198;
inline constexpr int kPictureHeight = 224;
inline constexpr int kIconSize = 96;
inline constexpr int kHandIconSize = 96;
}  // namespace ui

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
/// The limp hang while the elevator carries the character ("isDroop"): head down, arms and legs loose,
/// a slow swing.
inline constexpr ClipValues kDroop{"Droop", 2.4f};
inline constexpr Key kDroopKeys[] = {
    {"Hips", 0.0f, {0.0f, 0.0f, 3.0f}},
    {"Hips", 1.2f, {0.0f, 0.0f, -3.0f}},
    {"Spine", 0.0f, {-12.0f, 0.0f, 0.0f}},
    {"Chest", 0.0f, {-10.0f, 0.0f, 0.0f}},
    {"Neck", 0.0f, {-18.0f, 0.0f, 0.0f}},
    {"Head", 0.0f, {-22.0f, 0.0f, 4.0f}},
    {"Head", 1.2f, {-22.0f, 0.0f, -4.0f}},
    {"LeftUpperArm", 0.0f, {14.0f, 0.0f, -6.0f}},
    {"LeftUpperArm", 1.2f, {8.0f, 0.0f, -3.0f}},
    {"RightUpperArm", 0.0f, {8.0f, 0.0f, 3.0f}},
    {"RightUpperArm", 1.2f, {14.0f, 0.0f, 6.0f}},
    {"LeftLowerArm", 0.0f, {28.0f, 0.0f, 0.0f}},
    {"RightLowerArm", 0.0f, {28.0f, 0.0f, 0.0f}},
    {"LeftHand", 0.0f, {20.0f, 0.0f, 0.0f}},
    {"RightHand", 0.0f, {20.0f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0.0f, {10.0f, 0.0f, -2.0f}},
    {"LeftUpperLeg", 1.2f, {4.0f, 0.0f, -2.0f}},
    {"RightUpperLeg", 0.0f, {4.0f, 0.0f, 2.0f}},
    {"RightUpperLeg", 1.2f, {10.0f, 0.0f, 2.0f}},
    {"LeftLowerLeg", 0.0f, {-26.0f, 0.0f, 0.0f}},
    {"RightLowerLeg", 0.0f, {-26.0f, 0.0f, 0.0f}},
    {"LeftFoot", 0.0f, {-25.0f, 0.0f, 0.0f}},
    {"RightFoot", 0.0f, {-25.0f, 0.0f, 0.0f}},
};
}  // namespace anim

}  // namespace game::scene_values
