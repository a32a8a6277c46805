/*
 * Checks on each update whether a rewarded video can be offered, and shows or hides the offer's
 * button to match. A press goes through Watch, which hands VideoManager a callback; that callback
 * runs Refill, which broadcasts the stored price level. Display and press both rest on Offered, so
 * they share one condition.
 */
#include "game/scene/refill_offer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/ad_network.h"
#include "engine/store/settings_service.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/services/video_manager.h"

namespace game {

RefillOffer::RefillOffer() {
    DeclareReference(&RefillOffer::offer);
    DeclareReference(&RefillOffer::button);
    DeclareReference(&RefillOffer::label);
    DeclareReference(&RefillOffer::startButton);
    DeclareReference(&RefillOffer::field);
    DeclareReference(&RefillOffer::videoManager);
}

void RefillOffer::Awake() {
    if (offer) offer->SetActive(false);
}

// Stops counting at levelWorth: with 40 props and a worth of 12 it returns 12. A missing field
// counts as empty.
int32_t RefillOffer::PropsInPlay() const {
    if (!field) return 0;
    int32_t props = 0;
    for (const engine::Transform* child : field->children()) {
        const engine::GameObject& prop = child->gameObject();
        if (prop.activeSelf() && prop.CompareTag(scene_names::kProp) && ++props >= levelWorth) break;
    }
    return props;
}

bool RefillOffer::Offered() const {
    return startButton && startButton->activeInHierarchy() && !VideoManager::hasOnRewarded() &&
           engine::AdNetwork::Current().isRewardedVideoAvailable() && PropsInPlay() < levelWorth;
}

void RefillOffer::Update() {
    if (!offer) return;
    const bool offered = Offered();
    if (offered && label) {
        const int32_t level = Read(engine::Settings::Of(scene()), PrefKeys::PriceLv);
        // Rewrites the text only when the level changes; level 3 at 12 props per level gives +36.
        if (level != shownFor_) {
            shownFor_ = level;
            label->text =
                "Watch an ad: +" + std::to_string(propsPerLevel * (level > 0 ? level : 0)) + " props";
        }
    }
    // Only a change of state gets past here, so the pop plays once per appearance.
    if (offered == offer->activeSelf()) return;
    offer->SetActive(offered);
    if (offered) PopIn(offer->transform(), 1.1f, 0.2f);
}

void RefillOffer::Watch() {
    if (!Offered() || !videoManager) return;
    engine::Log::Info("refill: {} props in play; the rewarded video is asked for", PropsInPlay());
    // The callback tests this Ref before use, since the component may be gone when the reward
    // arrives.
    const engine::Ref<RefillOffer> self(this);
    videoManager->TryReward([self] {
        if (self) self->Refill();
    });
}

void RefillOffer::Refill() {
    const int32_t level = Read(engine::Settings::Of(scene()), PrefKeys::PriceLv);
    engine::Log::Info("refill: the rewarded video brings the field a batch of price level {}", level);
    EventCenter::Broadcast(MyEventType::RandomProp, level);
}

}  // namespace game
