#pragma once
// The ride's tuning: the car (its steering band and speed), the elevator under it, the cameras' views
// and the joystick model. Units and conventions as in scene_values.h.
#include <array>

#include "game/scene/scene_values.h"

namespace game::scene_values {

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
namespace camera {
inline constexpr float kFieldOfView = 60.0f;
inline constexpr float kNearClip = 0.1f;
inline constexpr float kFarClip = 60.0f;
/// The three views of the rig, and the result view the unload moves the main camera to.
inline constexpr Pose kStartView{{0.35f, 2.45f, 1.8f}, {-5.0f, 0.0f, 0.0f}};
inline constexpr Pose kPosingView{{-0.2f, 2.42f, 0.0f}, {0.0f, 0.0f, 0.0f}};
/// The riding view stands 2.5 m right of the car's resting place and looks back at it, turned 22
/// degrees to the left and 22 down: from its first frame the car and the character hang whole in the
/// left half of a phone's portrait screen above the joystick model, with the start of the field to
/// their right. The model lies at (0.26, 0, -2.4) when the ride starts; from here it shows bottom left,
/// at the joystick's touch area (ui::kJoystickArea) on the reference screen, so that the touch area
/// never has to move there.
inline constexpr Pose kRidingView{{2.3f, 3.5f, 0.8f}, {-22.0f, 22.0f, 0.0f}};
/// The riding view itself: the riding camera keeps its turn from one ride to the next, it still follows
/// the car (so any other x would pull against the move), and any nearer the box would be cut on a tall
/// screen. The car rests at x -0.2 then, as at the ride's start, over the box with its catch.
inline constexpr Pose kResultView = kRidingView;
/// The riding camera follows the x of `CameraFocus`, a point that rides with the car this far to its
/// right, so that the car keeps the place on the screen it had at the ride's start: the riding view's
/// x less the car's resting x.
inline constexpr float kFocusOffset = 2.5f;
/// The follow rate, per second: the camera trails a car at full speed by its speed over this rate
/// (about 0.3 m), which keeps the character on the screen while the car turns back to the left.
inline constexpr float kFollowRate = 8.0f;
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

}  // namespace game::scene_values
