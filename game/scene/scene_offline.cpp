// The offline earnings' part of the scene: the panel "OfflineIMG" over the HUD (a card with a title,
// the sleeping clock, the time away, the claim button with the payout over a coin, and a close button),
// active and shrunk to scale 0 until it pops, with OfflineReward on it; and OfflineTimer under the
// services. The claim button runs the wallet's ClaimOfflineMoney, the close button the panel's own
// ClaimOfflineMoney, which closes it without a payout. Values in offline_values.h.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/core/scene_names.h"
#include "game/economy/data_manager.h"
#include "game/economy/offline_reward.h"
#include "game/economy/offline_timer.h"
#include "game/scene/offline_values.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"

namespace game {
namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::Vector4;
using scene_kit::AddImage;
using scene_kit::AddLabel;
using scene_kit::AddUi;
namespace ui = scene_values::offline::ui;
namespace palette = scene_values::offline::palette;
using scene_values::palette::kUiWhite;

uint8_t Byte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

// Distance from `p` to the segment from `a` to `b`.
float ToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// The close button's face: a red disc with a white cross, antialiased over one pixel; drawn when first
// uploaded.
std::shared_ptr<engine::Texture> MakeCloseIcon(int size) {
    return std::make_shared<engine::Texture>(size, size, [size](engine::Texture& texture) {
        const float radius = static_cast<float>(size) * 0.5f;
        const float arm = radius * 0.36f, stroke = radius * 0.12f;
        const Vector2 c(radius);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float disc = std::clamp(radius - glm::length(p - c), 0.0f, 1.0f);
                const float cross =
                    std::clamp(stroke -
                                   std::min(ToSegment(p, c - Vector2(arm), c + Vector2(arm)),
                                            ToSegment(p, c + Vector2(-arm, arm), c + Vector2(arm, -arm))) +
                                   0.5f,
                               0.0f, 1.0f);
                const Vector4 color = glm::mix(palette::kClose, palette::kCloseCross, cross);
                texture.SetPixel(x, y, Byte(color.r), Byte(color.g), Byte(color.b), Byte(disc));
            }
        }
    });
}

engine::Text& AddText(engine::Scene& scene, std::string name, engine::Transform& parent,
                      const ui::Place& place, std::string_view text, int size, const Vector4& color) {
    engine::Text& label =
        AddLabel(AddUi(scene, std::move(name), parent, place), std::string(text), size, color);
    label.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

std::shared_ptr<engine::Texture> Rounded(const ui::Place& place, int radius) {
    return engine::MakeRoundedRectTexture(static_cast<int>(place.size.x), static_cast<int>(place.size.y),
                                          radius);
}

}  // namespace

void BuildOfflineEarnings(engine::Scene& scene, SceneParts& parts) {
    // While the panel is open it takes the pointer over the whole screen: a shade behind its card dims
    // the game and catches every press that misses the card's buttons, so nothing under it (the start
    // button, the upgrades) can be pressed until it is claimed or closed. Shrunk, it takes nothing.
    RectTransform& panel =
        AddUi(scene, std::string(scene_names::kOfflinePanel), parts.canvas->transform(), ui::kPanel);
    AddImage(AddUi(scene, "OfflineShade", panel.transform(), ui::kShade), nullptr, palette::kShade, true);
    AddImage(scene_kit::AddFill(scene, "OfflineCard", panel.transform()),
             Rounded(ui::kPanel, ui::kPanelCornerRadius), palette::kCard, true);
    engine::Transform& card = panel.transform();
    AddText(scene, "OfflineTitle", card, ui::kTitle, ui::kTitleWord, ui::kTitleSize, palette::kInk);
    AddImage(AddUi(scene, "OfflineClock", card, ui::kIcon),
             procedural_art::MakeUpgradeIcon(ui::kIconTextureSize, procedural_art::UpgradeIcon::Offline),
             kUiWhite, false);
    AddText(scene, "OfflineCaption", card, ui::kCaption, ui::kCaptionWord, ui::kCaptionSize,
            palette::kSoftInk);
    RectTransform& band = AddUi(scene, "OfflineTimeBand", card, ui::kTimeBand);
    AddImage(band, Rounded(ui::kTimeBand, ui::kTimeBandCornerRadius), palette::kTimeBand, false);
    engine::Text& timer = AddText(scene, "OfflineTimerText", band.transform(), ui::kTimerText, ui::kFirstTime,
                                  ui::kTimerTextSize, palette::kInk);

    RectTransform& claim = AddUi(scene, "OfflineClaimBtn", card, ui::kClaimButton);
    AddImage(claim, Rounded(ui::kClaimButton, ui::kClaimCornerRadius), palette::kClaim, true);
    auto& claimButton = claim.gameObject().AddComponent<engine::Button>();
    AddImage(AddUi(scene, "OfflineClaimCoin", claim.transform(), ui::kClaimCoin),
             procedural_art::MakeCoinIcon(ui::kCoinTextureSize), kUiWhite, false);
    engine::Text& payout = AddText(scene, "OfflineButtonText", claim.transform(), ui::kPayoutText,
                                   ui::kFirstPayout, ui::kPayoutTextSize, kUiWhite);

    RectTransform& close = AddUi(scene, "OfflineCloseBtn", card, ui::kClose);
    AddImage(close, MakeCloseIcon(ui::kCloseTextureSize), kUiWhite, true);
    auto& closeButton = close.gameObject().AddComponent<engine::Button>();

    auto& reward = panel.gameObject().AddComponent<OfflineReward>();
    reward.dataManager = parts.dataManager;
    reward.timerText = &timer;
    reward.buttonText = &payout;
    card.SetLocalScale(engine::Vector3(0.0f));

    // The wallet pays; the panel closes.
    parts.dataManager->offlineClaimBtn = &claimButton;
    parts.dataManager->Connect(claimButton.onClick, &DataManager::ClaimOfflineMoney);
    reward.Connect(closeButton.onClick, &OfflineReward::ClaimOfflineMoney);

    scene_kit::AddObject(scene, "OfflineTimer", &parts.services->transform()).AddComponent<OfflineTimer>();
}

}  // namespace game
