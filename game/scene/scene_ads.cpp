// The ad placements: the VideoManager, on its own object under the services. The ads it asks for are
// the ad network client's, drawn over the game on the client's own canvas (see
// engine/platform/desktop_ad_network.h); the HUD leaves the banner's band free (ads_values.h). The
// rewarded video is bound to the offer that refills the field (RefillOffer), on the HUD above the
// start button.
#include <stdexcept>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/posing/start_game.h"
#include "game/ride/random_instanced_prop.h"
#include "game/scene/ads_values.h"
#include "game/scene/refill_offer.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/services/video_manager.h"

namespace game {

void BuildAdPlacements(engine::Scene& scene, engine::GameObject& services) {
    scene_kit::AddObject(scene, "VideoManager", &services.transform()).AddComponent<VideoManager>();
}

void BuildRefillOffer(engine::Scene& scene, SceneParts& parts) {
    namespace rv = ads_values::refill;
    auto* videoManager = scene.FindObjectOfType<VideoManager>();
    auto* start = scene.FindObjectOfType<StartGame>();
    auto* spawner = scene.FindObjectOfType<RandomInstancedProp>();
    if (!videoManager || !start || !spawner)
        throw std::logic_error(
            "BuildRefillOffer: the video manager, the start button and the spawner come first");
    // Beside the start button in the canvas's order, so that the panels over the start button (the
    // offline earnings') cover it too.
    engine::GameObject& holder =
        scene_kit::AddFill(scene, "RefillOffer", parts.canvas->transform()).gameObject();
    holder.transform().SetSiblingIndex(start->transform().GetSiblingIndex() + 1);
    engine::RectTransform& rect = scene_kit::AddUi(scene, "RefillBtn", holder.transform(), rv::kButton);
    scene_kit::AddImage(
        rect,
        engine::MakeRoundedRectTexture(static_cast<int>(rv::kButton.size.x),
                                       static_cast<int>(rv::kButton.size.y), rv::kCornerRadius),
        rv::kColor, true);
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    engine::Text& label =
        scene_kit::AddLabel(scene_kit::AddUi(scene, "RefillBtnText", rect.transform(), rv::kLabel),
                            "Watch an ad: +12 props", rv::kTextSize, scene_values::palette::kUiWhite);
    label.alignment = engine::TextAnchor::MiddleCenter;

    auto& offer = holder.AddComponent<RefillOffer>();
    offer.offer = &rect.gameObject();
    offer.button = &button;
    offer.label = &label;
    offer.startButton = &start->gameObject();
    offer.field = &spawner->transform();
    offer.videoManager = videoManager;
    offer.levelWorth = rv::kLevelWorth;
    offer.propsPerLevel = rv::kPropsPerLevel;
    offer.Connect(button.onClick, &RefillOffer::Watch);
}

}  // namespace game
