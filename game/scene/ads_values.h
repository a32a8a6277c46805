#pragma once
// The ad placements' numbers in the scene. The ads themselves are drawn by the ad network's client
// over the game; what the scene owes them is room: the banner's band at the bottom of the screen.
#include "engine/platform/ad_network.h"
#include "game/scene/scene_values.h"

namespace game::ads_values {

/// The reference screen (scene_values::ui::kReferenceScreen) is a phone 360 dp wide.
inline constexpr float kReferencePixelsPerDp = scene_values::ui::kReferenceScreen.x / 360.0f;
/// The height the standard banner takes at the bottom of the reference screen (75): the HUD's bottom
/// elements stay above it.
inline constexpr float kBannerBand =
    static_cast<float>(engine::BannerSize::Banner().height) * kReferencePixelsPerDp;

/// The offer of a rewarded video that refills the field (RefillOffer): a button above the start
/// button, in the start view, while the field holds fewer than a level's 12 props.
namespace refill {
using scene_values::ui::kBottom;
using scene_values::ui::kCenter;
using scene_values::ui::Place;
inline constexpr Place kButton{kBottom, kBottom, {0.0f, 494.0f}, {360.0f, 76.0f}};
inline constexpr int kCornerRadius = 36;
inline constexpr Place kLabel{kCenter, kCenter, {0.0f, 0.0f}, {340.0f, 70.0f}};
inline constexpr int kTextSize = 30;
inline constexpr engine::Vector4 kColor{0.36f, 0.42f, 0.96f, 1.0f};
inline constexpr int kLevelWorth = 12;
/// The props RandomProp makes per price level (the spawner's rule), for the button's words.
inline constexpr int kPropsPerLevel = 12;
}  // namespace refill

}  // namespace game::ads_values
