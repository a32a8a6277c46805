#pragma once
// DataManager: the wallet and the upgrade shop of the upgrade panel.
//
// The store is the truth: the fields mirror it for the labels and buttons, and every change of money
// or of an upgrade (a purchase, the offline claim, a catch left unpaid by a killed run) reads the
// stored values inside the store batch that writes the new ones. So neither a box settlement the
// wallet has not seen yet nor another game on the same folder is overwritten with a stale copy, and a
// kill leaves the whole change or none of it.
//
// The three upgrades differ only in data (their keys, the effect a purchase adds and how its label
// reads), so they are one record and one purchase. Levels run from 1 to 20; a stored level outside
// that range, or a cost outside what its level can have cost, is logged once and played clamped: a
// store the game never wrote can neither pay out nor sell beyond what level 20 gives. The effects stay
// 32-bit float arithmetic in the order of the .cpp: the labels truncate them (239% at price level 15)
// and the box pays by them, so the order is part of what the player sees.
//
// Money never wraps: payouts and purchases saturate at the 32-bit limits.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/store/settings_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"
#include "game/economy/coin_tween_panel.h"

namespace game {

class OfflineReward;
struct UpgradeRule;

/// One upgrade of the panel: what the scene wires to it and the values that mirror the store.
struct Upgrade {
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> costText;
    /// The effect as the panel shows it ("110%", "5.5", "12/min").
    engine::Ref<engine::Text> effectText;
    /// Pops on a purchase, and plays on one; either may be empty.
    engine::Ref<engine::GameObject> img;
    engine::Ref<engine::ParticleEffect> fx;

    int32_t level = 0;
    /// The price of the next level.
    int32_t cost = 0;
    /// The stored effect: the price ratio, the value of one prop; the offline rate is its level's.
    float effect = 0.0f;
};

class DataManager : public GameComponent {
public:
    DataManager();

    Upgrade price;
    Upgrade value;
    /// Its level sets the offline earnings' rate (OfflineReward reads it after this starts).
    Upgrade offline;

    /// The object named "Axis" (found before the first frame), pulsed on a price purchase.
    engine::Ref<engine::GameObject> axis;
    /// The character's body renderer, and the looks it takes: entry k - 1 for price tier k (level 5k).
    engine::Ref<engine::SkinnedMeshRenderer> playerMesh;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> womanMesh;
    /// Effect templates: `fx` when a new look is reached, `priceFx` at the other price levels; the copies
    /// go under `fxPos` and stay there.
    engine::Ref<engine::GameObject> fx;
    engine::Ref<engine::GameObject> priceFx;
    engine::Ref<engine::GameObject> fxPos;

    // The wallet.
    engine::Ref<engine::Text> totalMoneyText;
    /// The stored money as last read; it lags a box settlement until the next CompareMoney.
    int32_t totalMoney = 0;
    /// The coin flight and the offline earnings panel (found before the first frame), for the claim.
    engine::Ref<CoinTweenPanel> coinTweenPanel;
    engine::Ref<OfflineReward> offlineReward;
    /// The claim button of the offline earnings panel.
    engine::Ref<engine::Button> offlineClaimBtn;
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
    void RemapReferences(const engine::CloneMap& map) override;

private:
    /// Pays a catch the last run's box did not get to pay into "TotalMoney", and clears it.
    void PayPendingCatch();
    /// The stored level, cost and effect of `upgrade` into its fields, clamped (with a warning each
    /// when `warn`).
    void ReadUpgrade(const engine::SettingsStore& store, Upgrade& upgrade, const UpgradeRule& rule,
                     bool warn);
    /// Its labels as the start shows them.
    void ShowUpgrade(const Upgrade& upgrade, const UpgradeRule& rule);
    /// The purchase common to the three: false, with nothing bought, when the stored money is short
    /// or the level is at the top.
    bool Buy(Upgrade& upgrade, const UpgradeRule& rule);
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
