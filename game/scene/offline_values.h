#pragma once
// The values of the offline earnings panel ("OfflineIMG"): a card in the middle of the screen, above
// the start button and clear of the wallet label and the ad banner, with a title, the sleeping clock,
// the time away, the claim button with the payout over a coin, and a close button at its corner.
// Units and conventions as in scene_values.h: UI in pixels of the 540 x 1200 reference screen, colours
// RGBA from 0 to 1.
#include <string_view>

#include "game/scene/scene_values.h"

namespace game::scene_values::offline {

namespace palette {
inline constexpr Vector4 kCard{1.0f, 0.97f, 0.90f, 0.97f};
inline constexpr Vector4 kShade{0.14f, 0.18f, 0.34f, 0.45f};
inline constexpr Vector4 kInk{0.14f, 0.18f, 0.34f, 1.0f};
inline constexpr Vector4 kSoftInk{0.36f, 0.40f, 0.56f, 1.0f};
inline constexpr Vector4 kTimeBand{0.34f, 0.52f, 0.96f, 0.16f};
inline constexpr Vector4 kClaim{0.20f, 0.76f, 0.44f, 1.0f};
inline constexpr Vector4 kClose{0.93f, 0.36f, 0.40f, 1.0f};
inline constexpr Vector4 kCloseCross{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace palette

namespace ui {
using scene_values::ui::kBottom;
using scene_values::ui::kCenter;
using scene_values::ui::kTop;
using scene_values::ui::kTopRight;
using scene_values::ui::Place;
inline constexpr Vector2 kLeft{0.0f, 0.5f};

/// The card: centred across, its bottom 500 px up (the start button's top is at 454), its top 280 px
/// down (the wallet label ends at 90).
inline constexpr Place kPanel{kCenter, kCenter, {0.0f, 110.0f}, {440.0f, 420.0f}};
inline constexpr int kPanelCornerRadius = 36;
/// The shade behind the card: centred on the screen (the card stands 110 px above its middle) and far
/// larger than any screen the canvas is scaled to.
inline constexpr Place kShade{kCenter, kCenter, {0.0f, -110.0f}, {4000.0f, 4000.0f}};
inline constexpr Place kTitle{kTop, kTop, {0.0f, -22.0f}, {290.0f, 48.0f}};
inline constexpr int kTitleSize = 34;
inline constexpr Place kClose{kTopRight, kCenter, {-34.0f, -34.0f}, {54.0f, 54.0f}};
inline constexpr int kCloseTextureSize = 64;
inline constexpr Place kIcon{kTop, kTop, {0.0f, -78.0f}, {104.0f, 104.0f}};
inline constexpr int kIconTextureSize = 96;
inline constexpr Place kCaption{kTop, kTop, {0.0f, -188.0f}, {360.0f, 32.0f}};
inline constexpr int kCaptionSize = 24;
inline constexpr Place kTimeBand{kTop, kTop, {0.0f, -222.0f}, {300.0f, 60.0f}};
inline constexpr int kTimeBandCornerRadius = 24;
inline constexpr Place kTimerText{kCenter, kCenter, {0.0f, 0.0f}, {290.0f, 56.0f}};
inline constexpr int kTimerTextSize = 40;
inline constexpr Place kClaimButton{kBottom, kBottom, {0.0f, 28.0f}, {300.0f, 96.0f}};
inline constexpr int kClaimCornerRadius = 40;
inline constexpr Place kClaimCoin{kLeft, kCenter, {52.0f, 0.0f}, {56.0f, 56.0f}};
inline constexpr int kCoinTextureSize = 64;
inline constexpr Place kPayoutText{kCenter, kCenter, {26.0f, 0.0f}, {200.0f, 70.0f}};
inline constexpr int kPayoutTextSize = 46;

/// The words of the panel; the time and the payout are the scene's first texts, which the panel
/// writes over at every start after the first.
inline constexpr std::string_view kTitleWord = "Offline Earnings";
inline constexpr std::string_view kCaptionWord = "You were away for";
inline constexpr std::string_view kFirstTime = "0 H 0 Min";
inline constexpr std::string_view kFirstPayout = "0";
}  // namespace ui

}  // namespace game::scene_values::offline
