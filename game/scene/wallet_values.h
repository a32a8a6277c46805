#pragma once
// The values of the wallet's part of the scene: the wallet label at the top of the screen, the upgrade
// panel's three buttons, the effects of a purchase, "Axis" and the four looks of the character.
// Units and conventions as in scene_values.h: UI in pixels of the 540 x 1200 reference screen, the
// character's parts in metres of their bone's space, colours RGBA from 0 to 1.
#include <array>
#include <string_view>

#include "game/scene/scene_values.h"

namespace game::scene_values::wallet {

// ---------------------------------------------------------------------------------------------------
namespace palette {
inline constexpr Vector4 kWalletBack{0.14f, 0.18f, 0.34f, 0.78f};
inline constexpr Vector4 kCoinRim{0.88f, 0.56f, 0.10f, 1.0f};
inline constexpr Vector4 kCoinFace{1.0f, 0.82f, 0.24f, 1.0f};
inline constexpr Vector4 kCoinShine{1.0f, 1.0f, 1.0f, 0.7f};
inline constexpr Vector4 kIconInk{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kTag{1.0f, 0.96f, 0.86f, 1.0f};
inline constexpr Vector4 kGem{0.40f, 0.86f, 1.0f, 1.0f};
inline constexpr Vector4 kGemLight{0.78f, 0.97f, 1.0f, 1.0f};
inline constexpr Vector4 kGemDark{0.22f, 0.62f, 0.92f, 1.0f};
inline constexpr Vector4 kClockFace{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vector4 kClockHand{0.96f, 0.32f, 0.38f, 1.0f};
inline constexpr Vector4 kUpBadge{0.24f, 0.80f, 0.46f, 1.0f};
/// The three upgrade buttons, price, value, offline.
inline constexpr std::array<Vector4, 3> kButtons{Vector4{1.0f, 0.60f, 0.18f, 1.0f},
                                                 Vector4{0.22f, 0.74f, 0.50f, 1.0f},
                                                 Vector4{0.34f, 0.52f, 0.96f, 1.0f}};
/// The strip under each button's cost.
inline constexpr Vector4 kCostStrip{0.10f, 0.12f, 0.24f, 0.32f};
}  // namespace palette

// ---------------------------------------------------------------------------------------------------
namespace ui {
using scene_values::ui::kBottom;
using scene_values::ui::kCenter;
using scene_values::ui::kTop;
using scene_values::ui::kTopLeft;
using scene_values::ui::kTopRight;
using scene_values::ui::Place;
inline constexpr Vector2 kLeft{0.0f, 0.5f};
inline constexpr Vector2 kRight{1.0f, 0.5f};

/// The wallet label: a dark pill at the top right, beside the level label, with the coin at its left
/// end and the money to the right of it.
inline constexpr Place kWallet{kTopRight, kTopRight, {-14.0f, -36.0f}, {146.0f, 54.0f}};
inline constexpr Place kWalletCoin{kLeft, kLeft, {4.0f, 0.0f}, {48.0f, 48.0f}};
inline constexpr Place kWalletText{kRight, kRight, {-8.0f, 0.0f}, {92.0f, 48.0f}};
inline constexpr int kWalletTextSize = 28;
inline constexpr int kWalletCornerRadius = 27;

/// The three buttons in the upgrade panel (520 x 286), price, value, offline, left to right. Every
/// label is 22.5 px or more here, so 12 px or more at 360 x 640.
inline constexpr std::array<float, 3> kButtonX{-170.0f, 0.0f, 170.0f};
inline constexpr Vector2 kButtonSize{160.0f, 216.0f};
inline constexpr float kButtonBottom = 14.0f;
inline constexpr int kButtonCornerRadius = 22;
inline constexpr std::array<std::string_view, 3> kNames{"Price", "Value", "Offline"};
// Inside a button.
inline constexpr Place kName{kTopLeft, kTopLeft, {8.0f, -4.0f}, {90.0f, 30.0f}};
inline constexpr int kNameSize = 24;
inline constexpr Place kLevel{kTopRight, kTopRight, {-6.0f, -4.0f}, {62.0f, 30.0f}};
inline constexpr int kLevelSize = 24;
inline constexpr Place kIcon{kTop, kTop, {0.0f, -36.0f}, {48.0f, 48.0f}};
inline constexpr Place kEffect{kTop, kTop, {0.0f, -84.0f}, {150.0f, 34.0f}};
inline constexpr int kEffectSize = 30;
/// What each upgrade does, in two short lines under its effect.
inline constexpr Place kNote{kTop, kTop, {0.0f, -118.0f}, {156.0f, 52.0f}};
inline constexpr int kNoteSize = 23;
inline constexpr std::array<std::string_view, 3> kNotes{"more props,\nnew kinds", "coins\nper prop",
                                                        "coins\nwhile away"};
inline constexpr Place kCostStrip{kBottom, kBottom, {0.0f, 6.0f}, {140.0f, 40.0f}};
inline constexpr int kCostStripCornerRadius = 18;
inline constexpr Place kCostCoin{kLeft, kCenter, {22.0f, 0.0f}, {30.0f, 30.0f}};
inline constexpr Place kCost{kCenter, kCenter, {14.0f, 0.0f}, {96.0f, 36.0f}};
inline constexpr int kCostSize = 24;
/// The badge that pops over the value and offline buttons when they are bought (scale 0 at rest).
inline constexpr Place kUpBadge{kTopRight, kCenter, {-22.0f, -64.0f}, {46.0f, 46.0f}};
/// The first label texts, before the wallet writes its own.
inline constexpr std::string_view kFirstLevel = "Lv.1";
inline constexpr std::array<std::string_view, 3> kFirstCosts{"100", "150", "200"};
inline constexpr std::array<std::string_view, 3> kFirstEffects{"100%", "5", "12/min"};
inline constexpr std::string_view kFirstMoney = "0";
// Texture sizes of the pictures drawn in code, in pixels.
inline constexpr int kIconSize = 96;
inline constexpr int kCoinSize = 64;
}  // namespace ui

// ---------------------------------------------------------------------------------------------------
/// The effects of a purchase, at the character (character space), each one burst of particles.
namespace effects {
/// Where the spawned effects go: at the character's feet, a little in front of them, so that the burst
/// the start's look brings rises past the body instead of over the face.
inline constexpr Vector3 kFxPos{0.0f, 0.2f, -0.25f};
/// The effects played on a value and on an offline purchase.
inline constexpr Vector3 kValueFx{-0.35f, 1.0f, -0.2f};
inline constexpr Vector3 kOfflineFx{0.35f, 1.0f, -0.2f};

/// One burst: how many, how long they live, how fast and how big they start, how wide the cone around
/// up, the ball they leave from, the pull on them, and their colour (it glows and fades out).
struct Burst {
    int count;
    Vector2 lifetime;
    Vector2 speed;
    Vector2 size;
    float coneAngle;
    float shapeRadius;
    Vector3 gravity;
    Vector4 color;
    Vector4 endColor;
};
/// A new look: a wide fountain of gold and pink glitter around the character (spawned at 0.8 scale).
inline constexpr Burst kNewLook{70,
                                {0.8f, 1.4f},
                                {1.6f, 3.0f},
                                {0.05f, 0.10f},
                                75.0f,
                                0.25f,
                                {0.0f, -3.5f, 0.0f},
                                {1.0f, 0.86f, 0.30f, 1.0f},
                                {1.0f, 0.40f, 0.70f, 0.0f}};
/// Any other price level: a small shower of gold sparks.
inline constexpr Burst kPrice{24,
                              {0.5f, 0.9f},
                              {0.8f, 1.6f},
                              {0.04f, 0.07f},
                              60.0f,
                              0.15f,
                              {0.0f, -2.0f, 0.0f},
                              {1.0f, 0.84f, 0.26f, 1.0f},
                              {1.0f, 0.60f, 0.10f, 0.0f}};
/// A value purchase: gem-blue sparkles rising.
inline constexpr Burst kValue{30,
                              {0.6f, 1.0f},
                              {0.8f, 1.8f},
                              {0.04f, 0.08f},
                              35.0f,
                              0.12f,
                              {0.0f, 0.6f, 0.0f},
                              {0.45f, 0.90f, 1.0f, 1.0f},
                              {1.0f, 1.0f, 1.0f, 0.0f}};
/// An offline purchase: night-blue and violet sparkles rising.
inline constexpr Burst kOffline{30,
                                {0.6f, 1.0f},
                                {0.8f, 1.8f},
                                {0.04f, 0.08f},
                                35.0f,
                                0.12f,
                                {0.0f, 0.6f, 0.0f},
                                {0.45f, 0.55f, 1.0f, 1.0f},
                                {0.80f, 0.50f, 1.0f, 0.0f}};
}  // namespace effects

// ---------------------------------------------------------------------------------------------------
/// "Axis" carries the character's outfit (the body renderer): a price purchase pulses it from its rest
/// scale to the pulse and back, so the outfit puffs out for a moment.
inline constexpr float kAxisRestScale = 0.1f;

/// The four looks of the price tiers (Look1 for levels 5-9 ... Look4 for level 20), in the body
/// renderer's space (the torso's centre; y up, the character faces -z). Each is one mesh: the torso
/// and what the outfit adds, with a cloth drawn in code.
namespace looks {
struct Colors {
    Vector4 base;
    Vector4 pattern;
    Vector4 trim;
};
inline constexpr std::array<Colors, 4> kColors{
    Colors{{0.20f, 0.74f, 0.72f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},        // sporty
    Colors{{0.62f, 0.40f, 0.92f, 1.0f}, {1.0f, 0.90f, 0.98f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},      // dress
    Colors{{1.0f, 0.70f, 0.16f, 1.0f}, {0.78f, 0.40f, 0.08f, 0.55f}, {0.45f, 0.22f, 0.05f, 1.0f}},  // jacket
    Colors{{0.90f, 0.20f, 0.32f, 1.0f}, {1.0f, 0.86f, 0.35f, 1.0f}, {1.0f, 0.80f, 0.25f, 1.0f}}};   // gown
inline constexpr int kTextureWidth = 128;
inline constexpr int kTextureHeight = 64;
inline constexpr int kStripes = 6;
inline constexpr int kDotRows = 5;
inline constexpr int kDotColumns = 8;
inline constexpr int kCheckLines = 6;
inline constexpr int kSparkleRows = 4;
inline constexpr int kSparkleColumns = 7;

/// The torso of each look: radius and height of its capsule.
inline constexpr std::array<Vector2, 4> kTorso{Vector2{0.16f, 0.46f}, Vector2{0.165f, 0.46f},
                                               Vector2{0.175f, 0.48f}, Vector2{0.17f, 0.48f}};
/// A cone cut flat at both ends (a skirt, a collar): from `top` (y, radius) down to `bottom`.
struct Flare {
    Vector2 top;
    Vector2 bottom;
};
/// A ball (a sleeve, a shoulder pad) on each side: centre of the left one (the right one mirrored in
/// x), radius and squash.
struct Pair {
    Vector3 center;
    float radius;
    Vector3 scale;
};
// Sporty: short sleeves.
inline constexpr Pair kSportySleeves{{-0.165f, 0.14f, 0.0f}, 0.075f, {1.0f, 1.0f, 1.0f}};
// Dress: a flared skirt over the shorts.
inline constexpr Flare kSkirt{{-0.12f, 0.17f}, {-0.44f, 0.30f}};
// Jacket: shoulder pads, a high collar and a belt.
inline constexpr Pair kShoulderPads{{-0.17f, 0.17f, 0.0f}, 0.09f, {1.0f, 0.6f, 1.1f}};
inline constexpr Flare kCollar{{0.29f, 0.10f}, {0.19f, 0.125f}};
inline constexpr Flare kBelt{{-0.10f, 0.183f}, {-0.15f, 0.183f}};
// Gown: puffed sleeves and a long flared skirt to the knees.
inline constexpr Pair kPuffSleeves{{-0.17f, 0.15f, 0.0f}, 0.095f, {1.0f, 1.0f, 1.0f}};
inline constexpr Flare kGown{{-0.10f, 0.17f}, {-0.66f, 0.38f}};
}  // namespace looks

}  // namespace game::scene_values::wallet
