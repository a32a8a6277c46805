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

}  // namespace game::ads_values
