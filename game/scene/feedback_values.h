#pragma once
// The values of a level's feedback (LevelFeedback): the "+1" over a caught prop, the running count of
// the catch, the results card over the box's three seconds. UI in pixels of the 540 x 1200 reference
// screen, colours RGBA from 0 to 1; text sizes kept at 24 px or more there, so that they stay 12 px or
// more at 360 x 640.
#include <string_view>

#include "game/scene/scene_values.h"

namespace game::scene_values::feedback {

namespace palette {
inline constexpr Vector4 kPop{1.0f, 0.86f, 0.20f, 1.0f};
inline constexpr Vector4 kCard{1.0f, 0.97f, 0.90f, 0.96f};
inline constexpr Vector4 kCounter{0.14f, 0.18f, 0.34f, 0.72f};
inline constexpr Vector4 kInk{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kCoins{0.86f, 0.56f, 0.06f, 1.0f};
}  // namespace palette

namespace ui {
using scene_values::ui::kCenter;
using scene_values::ui::kTopLeft;
using scene_values::ui::Place;
/// "+1" labels over the caught props: enough for a big catch at once (later ones reuse the oldest).
inline constexpr int kPops = 12;
inline constexpr Place kPop{kCenter, kCenter, {0.0f, 0.0f}, {90.0f, 56.0f}};
inline constexpr int kPopTextSize = 40;
inline constexpr std::string_view kPopWord = "+1";
inline constexpr float kPopRise = 90.0f;
inline constexpr float kPopTime = 0.8f;
/// The running count, left under the HUD, level with the count-down on the right.
inline constexpr Place kCounter{kTopLeft, kCenter, {100.0f, -190.0f}, {170.0f, 64.0f}};
inline constexpr int kCounterCornerRadius = 32;
inline constexpr int kCounterTextSize = 32;
/// The results card, low on the screen, over the floor in front of the box (clear of the character
/// and the box in the result view, and above the banner).
inline constexpr Place kResults{kCenter, kCenter, {0.0f, -390.0f}, {340.0f, 176.0f}};
inline constexpr int kResultsCornerRadius = 32;
inline constexpr Place kResultsCaught{kCenter, kCenter, {0.0f, 36.0f}, {320.0f, 64.0f}};
inline constexpr int kResultsCaughtSize = 46;
inline constexpr Place kResultsCoins{kCenter, kCenter, {0.0f, -38.0f}, {320.0f, 56.0f}};
inline constexpr int kResultsCoinsSize = 38;
}  // namespace ui

}  // namespace game::scene_values::feedback
