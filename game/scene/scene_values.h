#pragma once
// The values the game's scene sets, by area: this header holds the conventions, the palette, how
// finely round shapes are cut and the light; room_values.h the room, the rail, the field and the box;
// ride_values.h the car, the elevator, the cameras and the joystick; character_values.h the
// character's body and the posing stage; ui_values.h the screen's layout; character_keys.h the
// character's animation. The builders (scene_*.cpp) take their numbers from these and nowhere else,
// each including only the areas it builds, so that one tweak rebuilds only what it touches.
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
inline constexpr Vector4 kTarget{1.0f, 0.60f, 0.12f, 1.0f};
inline constexpr Vector4 kTargetCore{0.92f, 0.36f, 0.04f, 1.0f};
inline constexpr Vector4 kTargetHalo{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kTargetRim{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kTargetGlow{0.42f, 0.96f, 0.50f, 1.0f};
inline constexpr Vector4 kSparkle{1.0f, 0.92f, 0.45f, 1.0f};
inline constexpr Vector4 kSparkleEnd{1.0f, 1.0f, 1.0f, 0.0f};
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
inline constexpr Vector4 kPanel{0.93f, 0.91f, 1.0f, 1.0f};
inline constexpr Vector4 kPictureCard{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kPerfectRibbon{0.24f, 0.80f, 0.46f, 1.0f};
inline constexpr std::array<Vector4, 3> kConfetti{Vector4{1.0f, 0.80f, 0.20f, 1.0f},
                                                  Vector4{0.98f, 0.42f, 0.62f, 1.0f},
                                                  Vector4{0.30f, 0.74f, 0.98f, 1.0f}};
inline constexpr Vector4 kCountDownRing{1.0f, 0.78f, 0.20f, 1.0f};
inline constexpr Vector4 kLevelPill{1.0f, 1.0f, 1.0f, 0.88f};
inline constexpr Vector4 kCountDownBack{0.14f, 0.18f, 0.34f, 0.55f};
inline constexpr Vector4 kInvisible{1.0f, 1.0f, 1.0f, 0.0f};
// The pictures drawn in code (pose pictures, guide hand, vibration icons), as 8-bit RGBA.
inline constexpr Vector4 kFigure{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kFigureHead{1.0f, 0.80f, 0.66f, 1.0f};
inline constexpr Vector4 kFigureJoint{1.0f, 0.56f, 0.10f, 1.0f};
inline constexpr Vector4 kPictureGround{0.62f, 0.86f, 0.58f, 1.0f};
inline constexpr Vector4 kPictureGroundShadow{0.44f, 0.70f, 0.42f, 1.0f};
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
// The UI's frame: the reference screen and the places on it (ui_values.h holds the places of the
// scene's own widgets).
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
}  // namespace ui

}  // namespace game::scene_values
