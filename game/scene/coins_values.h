#pragma once
// The coin flight's objects in the HUD and the box's setting: where the control point "Mid" sits,
// the coin's size and face, the demo panel's buttons, and MaxPropNum.
#include "game/scene/scene_values.h"

namespace game::scene_values::coins {

/// "Mid", the base of every control point: right of the screen's centre and above it, so that a coin
/// from the box (low in the result view) swings out to the right on its way to the money display.
inline constexpr ui::Place kMid{ui::kCenter, ui::kCenter, {150.0f, 160.0f}, {10.0f, 10.0f}};
inline constexpr Vector2 kCoinSize{46.0f, 46.0f};
/// The coin's face, drawn in code: a gold disc with a darker rim and a bright inner ring.
inline constexpr int kCoinTextureSize = 64;
inline constexpr Vector4 kCoinGold{1.0f, 0.80f, 0.18f, 1.0f};
inline constexpr Vector4 kCoinRim{0.86f, 0.56f, 0.06f, 1.0f};
inline constexpr Vector4 kCoinShine{1.0f, 0.93f, 0.55f, 1.0f};

/// The demo panel (inactive, for trying the flights by hand): twelve buttons in a grid of 4 x 3.
inline constexpr ui::Place kDemoPanel{ui::kCenter, ui::kCenter, {0.0f, -120.0f}, {500.0f, 300.0f}};
inline constexpr Vector2 kDemoButtonSize{110.0f, 80.0f};
inline constexpr Vector2 kDemoButtonStep{122.0f, 94.0f};
inline constexpr int kDemoButtonColumns = 4;
inline constexpr int kDemoButtons = 12;
inline constexpr int kDemoTextSize = 24;

/// The box empties once more props than this have been counted. 60 props of the four kinds dropped in
/// pile well above the middle of its 0.7 m and under the rim, so the level that passes 60 ends with
/// the box full, and that is when it empties (a fuller box holds the next catch above its trigger,
/// where it is never counted).
inline constexpr int kMaxPropNum = 60;

}  // namespace game::scene_values::coins
