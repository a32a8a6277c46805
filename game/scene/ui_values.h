#pragma once
// The screen's layout: the places of the labels, buttons and panels on the reference screen, their
// words and text sizes, and the sizes of the pictures drawn in code. The reference screen, places and
// anchors are in scene_values.h.
#include <string_view>

#include "game/scene/scene_values.h"

namespace game::scene_values {

// ---------------------------------------------------------------------------------------------------
namespace ui {
// The labels' words (the level label and the count-down write theirs over these at run time).
inline constexpr std::string_view kLevelWord = "Level";
inline constexpr std::string_view kStartWord = "START";
inline constexpr std::string_view kDoneWord = "DONE";
inline constexpr std::string_view kDropWord = "DROP";
inline constexpr std::string_view kUpgradesWord = "Upgrades";
inline constexpr std::string_view kCountDownStart = "20";

inline constexpr Place kLevelText{kTop, kTop, {0.0f, -34.0f}, {300.0f, 64.0f}};
inline constexpr int kLevelTextSize = 38;
/// A light pill behind the level label, so that it reads on the wall and on the dark rail beam alike;
/// it fits between the sound button and the wallet.
inline constexpr Place kLevelPill{kTop, kTop, {0.0f, -38.0f}, {166.0f, 58.0f}};
inline constexpr int kLevelPillCornerRadius = 29;
inline constexpr Place kVibrationButton{kTopLeft, kTopLeft, {22.0f, -30.0f}, {76.0f, 76.0f}};
inline constexpr Place kStartButton{kBottom, kBottom, {0.0f, 372.0f}, {280.0f, 104.0f}};
inline constexpr int kStartTextSize = 46;
// Above the ad banner's band at the bottom (75, game/scene/ads_values.h), as every bottom element is.
inline constexpr Place kUpgradePanel{kBottom, kBottom, {0.0f, 85.0f}, {520.0f, 286.0f}};
inline constexpr Place kUpgradeTitle{kTop, kTop, {0.0f, -8.0f}, {460.0f, 44.0f}};
inline constexpr int kUpgradeTitleSize = 30;
inline constexpr Place kReferencePanel{kTopRight, kTopRight, {-16.0f, -110.0f}, {210.0f, 236.0f}};
inline constexpr Place kReferencePicture{kCenter, kCenter, {0.0f, 0.0f}, {198.0f, 224.0f}};
/// The word that pops over the pose card's lower edge when all four limbs are posed, on a green
/// ribbon tilted like a stamp; the confetti bursts from the same place.
inline constexpr Place kPerfectWord{kTopRight, kCenter, {-121.0f, -330.0f}, {214.0f, 68.0f}};
inline constexpr float kPerfectTilt = 6.0f;
inline constexpr std::string_view kPerfectText = "Perfect!";
inline constexpr int kPerfectTextSize = 40;  // the done button's size: its font is loaded already
inline constexpr int kPerfectCornerRadius = 34;
inline constexpr float kPerfectShowTime = 1.6f;
/// The confetti, per colour: pieces, their speed, size and life (pixels, seconds), the fan's half-angle
/// and the fall.
inline constexpr int kConfettiPieces = 18;
inline constexpr Vector2 kConfettiSpeed{260.0f, 560.0f};
inline constexpr Vector2 kConfettiSize{9.0f, 16.0f};
inline constexpr Vector2 kConfettiLifetime{0.9f, 1.4f};
inline constexpr float kConfettiFan = 70.0f;
inline constexpr float kConfettiDrag = 1.2f;
inline constexpr Vector3 kConfettiGravity{0.0f, -700.0f, 0.0f};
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
/// The steer hint, a child of the touch area (so it stays beside the joystick wherever the model puts
/// the area): just above it, a swaying arrow over the word.
inline constexpr std::string_view kSteerWord = "STEER";
inline constexpr Place kSteerHint{kTop, kBottom, {0.0f, 26.0f}, {170.0f, 100.0f}};
inline constexpr Place kSteerArrow{kTop, kTop, {0.0f, 0.0f}, {150.0f, 54.0f}};
inline constexpr Place kSteerLabel{kBottom, kBottom, {0.0f, 0.0f}, {170.0f, 44.0f}};
inline constexpr int kSteerTextSize = 34;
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

}  // namespace game::scene_values
