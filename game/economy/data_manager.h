#pragma once
// DataManager: the wallet and the upgrade shop. It shows the money on the wallet label, sells the
// three upgrades of the upgrade panel, keeps every number of the economy in the settings store (the
// fields mirror the store and are written back the moment they change), enables only the upgrades the
// player can afford, and dresses the character in a new look every fifth price level.
//
//            level key   cost key (first)    effect                         after a purchase
//   price    PriceLv     PriceMoney (100)    PropPriceRatio (1), as "%"     cost + 280, ratio + 0.1
//   value    ValueLv     ValueMoney (150)    OnePropValue (5)               cost + 280, value + 0.5
//   offline  OfflineLv   OfflineMoney (200)  from the level, as "/min"      cost + 280, level + 1
//
// Levels run from 1 to 20; at 20 the cost label reads "Max" and the button stays off. The effects are
// 32-bit float arithmetic in the order written in the .cpp, truncated to whole numbers for the labels,
// so the price label reads 239% at level 15 (the accumulated ratio lies just under 2.4).
//
// A purchase saves its money, cost, level and effect in one batch of the store: a crash or a kill
// leaves either the whole purchase or none of it. When created, before it reads the money, it pays a
// "PendingMoney" left by a run that was killed after its level moved on and before the box had paid
// for that level's catch (see Box), with a log line, in one batch that clears it.
//
// Money never wraps: a purchase and a payout saturate at the 32-bit limits. Stored values that the
// game never writes (a level past the looks, a float that is not a number) are logged and worked
// around; they never index out of range.
//
// The offline earnings are paid here: ClaimOfflineMoney (the claim button of the "OfflineIMG" panel,
// found before the first frame) adds the panel's payout to the money, rolls the wallet label, flies
// 20 coins from the button to the wallet's coin, turns the button off and closes the panel 1.2 s later
// (CloseOfflineImg, a named delayed call: the panel shrinks away in 0.3 s and goes inactive).
//
// Events: handles CompareMoney (re-reads the money the box has settled and refreshes the buttons);
// broadcasts RandomProp with the price level before its first frame and after each price purchase.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"
#include "game/economy/coin_tween_panel.h"

namespace game {

class OfflineReward;

class DataManager : public GameComponent {
public:
    DataManager();

    // Price upgrade.
    int32_t priceLv = 0;
    int32_t priceMoney = 0;
    engine::Ref<engine::Button> priceBtn;
    engine::Ref<engine::Text> priceLvText;
    engine::Ref<engine::Text> priceMoneyText;
    engine::Ref<engine::Text> priceDisplayText;
    float propPriceRatio = 0.0f;
    /// The object named "Axis" (found before the first frame), pulsed from 0.1 to 0.12 on a price purchase.
    engine::Ref<engine::GameObject> axis;
    /// The character's body renderer, and the looks it takes: entry k - 1 for price tier k (level 5k).
    engine::Ref<engine::SkinnedMeshRenderer> playerMesh;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> womanMesh;
    /// Effect templates: `fx` when a new look is reached, `priceFx` at the other price levels; the copies
    /// go under `fxPos` and stay there.
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> priceFx;
    /// The effects played on a value and an offline purchase.
    engine::Ref<engine::ParticleEffect> valueFx;
    engine::Ref<engine::ParticleEffect> offlineFx;
    engine::Ref<engine::GameObject> fxPos;

    // Value upgrade.
    int32_t valueLv = 0;
    int32_t valueMoney = 0;
    engine::Ref<engine::Button> valueBtn;
    engine::Ref<engine::Text> valueLvText;
    engine::Ref<engine::Text> valueMoneyText;
    engine::Ref<engine::Text> onePropValueText;
    /// Pops (grows, wobbles, shrinks away) on a value purchase.
    engine::Ref<engine::GameObject> valueImg;
    float onePropValue = 0.0f;

    // Offline upgrade.
    engine::Ref<engine::Button> offlineBtn;
    int32_t offlineMoney = 0;
    /// Read by the offline earnings for their rate.
    int32_t offlineLv = 0;
    engine::Ref<engine::Text> offlineLvText;
    engine::Ref<engine::Text> offlineMoneyText;
    engine::Ref<engine::Text> offlineDisplayText;
    engine::Ref<engine::GameObject> offlineImg;
    /// The claim button of the offline earnings panel.
    engine::Ref<engine::Button> offlineClaimBtn;

    // The wallet.
    engine::Ref<engine::Text> totalMoneyText;
    int32_t totalMoney = 0;
    /// The coin flight and the offline earnings panel, for the claim of the offline earnings.
    engine::Ref<CoinTweenPanel> coinTweenPanel;
    engine::Ref<OfflineReward> offlineReward;
    /// Where the coins of a payout fly to (the wallet's coin).
    engine::Ref<engine::GameObject> cashPos;

    /// The clicks of the three upgrade buttons: each buys its upgrade when the money suffices.
    void Price();
    void Value();
    void Offline();
    /// Handler of CompareMoney, and the step after every change of money: re-reads the stored money
    /// and enables each upgrade the money buys that is below level 20.
    void CompareMoney();
    /// The click of the offline panel's claim button: pays the offline earnings once.
    void ClaimOfflineMoney();

protected:
    void Awake() override;
    void Start() override;

private:
    /// Pays a catch the last run's box did not get to pay into "TotalMoney", and clears it.
    void PayPendingCatch();
    /// The look of the price tier (level / 5) and one effect under fxPos.
    void ChangePlayerMesh();
    /// The pop of a panel image: grow to 1.2, wobble about z, hold, shrink to nothing.
    void Shake(engine::Transform& img);
    /// Rolls the wallet label from the money held now to that plus `money` over 1 s.
    void AnimateMoney(int32_t money);
    /// Shrinks the offline panel away and deactivates it (scheduled by ClaimOfflineMoney).
    void CloseOfflineImg();
};

}  // namespace game
