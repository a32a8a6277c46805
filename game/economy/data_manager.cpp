/*
 * Keeps the player's money and three upgrades in step between the settings store, the fields and
 * the labels. Waking settles an unpaid catch and loads the money; the start loads the upgrades,
 * finds the scene objects and announces the price level. A click then runs through Buy, which
 * re-reads the store, writes the purchase in one batch and refreshes the buttons through
 * CompareMoney, before the caller adds its own effects. The money roll starts from `totalMoney`,
 * so it has to be started before that field changes.
 */
#include "game/economy/data_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/scene.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/economy/money.h"
#include "game/economy/offline_reward.h"
#include "game/services/vibrator_manager.h"

namespace game {
namespace {

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kMaxLevel = 20;
// Used twice: Buy raises a cost by it, and ReadUpgrade derives the highest believable cost from
// it. A step that differed between the two would have honest stores clamped at the next read.
constexpr int32_t kCostStep = 280;
constexpr float kRatioStep = 0.1f;
constexpr float kValueStep = 0.5f;
constexpr int32_t kLevelsPerLook = 5;
constexpr float kFxScale = 0.8f;
// An absolute scale, not a factor: the axis shrinks back to 0.1 after each pulse whatever scale
// the scene gave it, so the two must agree.
constexpr float kAxisRest = 0.1f;
constexpr float kAxisPulse = 0.12f;
constexpr int kOfflineCoinsType = 2;
constexpr float kOfflinePanelCloseDelay = 1.2f;
constexpr float kOfflinePanelShrinkTime = 0.3f;

// A whole number times `factor`, held within the 32-bit range.
int32_t Times(int32_t value, int32_t factor) {
    // The product is formed in 64 bits before AddMoney limits it; multiplying in 32 bits could
    // overflow first.
    return AddMoney(0, static_cast<int64_t>(value) * factor);
}

// A stored float effect; one that is not a finite number (the game never writes one) counts as the
// key's default, with a warning when `warn`.
float ReadEffect(const engine::SettingsStore& store, const FloatKey& key, bool warn) {
    const float value = Read(store, key);
    // NaN or infinity would survive every later addition of a step, so a purchase would write it
    // straight back to the store.
    if (std::isfinite(value)) return value;
    if (warn)
        engine::Log::Warning("DataManager: stored \"{}\" is not a finite number; using {}", key.name,
                             key.defaultValue);
    return key.defaultValue;
}

std::string LevelLabel(int32_t level) {
    return "Lv." + std::to_string(level);
}

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

}  // namespace

// What sets the three upgrades apart.
struct UpgradeRule {
    /// How the log names it: "price" level, "price" cost.
    const char* name;
    IntKey levelKey;
    // The default value of this key doubles as the price of the first purchase, the floor to which
    // ReadUpgrade clamps.
    IntKey costKey;
    /// The stored effect and what a purchase adds to it; none for the offline upgrade, whose effect is
    /// its level.
    const FloatKey* effectKey;
    float effectStep;
    /// The effect label before the first frame and right after a purchase.
    std::string (*startLabel)(const Upgrade&);
    std::string (*purchaseLabel)(const Upgrade&);
};

namespace {

// The effect labels: the ratio as a whole percentage, the value of a prop as its shortest decimal text
// ("5", "5.5", "14.5"), the offline rate as money a minute (at the start the payout of one minute, right
// after a purchase another rounding of it).
std::string PriceLabel(const Upgrade& upgrade) {
    // The ratio has grown by repeated float additions of 0.1, so it can lie just below the round
    // figure and lose a percent here. Working it out from the level instead could show another
    // number than the stored effect gives.
    return std::to_string(MoneyFromFloat(upgrade.effect * 100.0f)) + "%";
}
std::string ValueLabel(const Upgrade& upgrade) {
    return engine::ShortestText(upgrade.effect);
}
std::string OfflineLabelAtStart(const Upgrade& upgrade) {
    // Level 2 gives a rate of 1.2: 1.2 x 2 = 2.4 is cut to 2, and 2 x 6 shows "12/min". The cut
    // comes before the multiplication, so the label moves in steps of 6.
    const float rate = static_cast<float>(upgrade.level) * 0.1f + 1.0f;
    return std::to_string(Times(MoneyFromFloat(rate * 2.0f), 6)) + "/min";
}
std::string OfflineLabelAfterPurchase(const Upgrade& upgrade) {
    // Here the cut comes last: level 2 gives 1.2 x 12 = 14.4, shown as "14/min", where the start
    // label for the same level reads "12/min".
    const float rate = static_cast<float>(upgrade.level) * 0.1f + 1.0f;
    return std::to_string(MoneyFromFloat(rate * 12.0f)) + "/min";
}

const UpgradeRule kPriceRule{.name = "price",
                             .levelKey = PrefKeys::PriceLv,
                             .costKey = PrefKeys::PriceMoney,
                             .effectKey = &PrefKeys::PropPriceRatio,
                             .effectStep = kRatioStep,
                             .startLabel = PriceLabel,
                             .purchaseLabel = PriceLabel};
const UpgradeRule kValueRule{.name = "value",
                             .levelKey = PrefKeys::ValueLv,
                             .costKey = PrefKeys::ValueMoney,
                             .effectKey = &PrefKeys::OnePropValue,
                             .effectStep = kValueStep,
                             .startLabel = ValueLabel,
                             .purchaseLabel = ValueLabel};
// The null effect key makes ReadUpgrade and Buy skip the effect, so `offline.effect` stays 0 and
// both labels work from the level alone.
const UpgradeRule kOfflineRule{.name = "offline",
                               .levelKey = PrefKeys::OfflineLv,
                               .costKey = PrefKeys::OfflineMoney,
                               .effectKey = nullptr,
                               .effectStep = 0.0f,
                               .startLabel = OfflineLabelAtStart,
                               .purchaseLabel = OfflineLabelAfterPurchase};

}  // namespace

DataManager::DataManager() {
    DeclareReference(&DataManager::axis);
    DeclareReference(&DataManager::playerMesh);
    DeclareReference(&DataManager::womanMesh);
    DeclareReference(&DataManager::fx);
    DeclareReference(&DataManager::priceFx);
    DeclareReference(&DataManager::fxPos);
    DeclareReference(&DataManager::offlineClaimBtn);
    DeclareReference(&DataManager::totalMoneyText);
    DeclareReference(&DataManager::coinTweenPanel);
    DeclareReference(&DataManager::offlineReward);
    DeclareReference(&DataManager::cashPos);
    // The name must match the string that ClaimOfflineMoney passes to Invoke, which finds the
    // method by it.
    DeclareMethod("CloseOfflineImg", &DataManager::CloseOfflineImg);
}

void DataManager::RemapReferences(const engine::CloneMap& map) {
    // These references sit inside the Upgrade records, out of reach of the member pointers
    // declared in the constructor, so they are remapped by hand. A new reference in Upgrade needs
    // its line here, or a cloned wallet would keep pointing at the original's object.
    for (Upgrade* upgrade : {&price, &value, &offline}) {
        upgrade->button.Remap(map);
        upgrade->levelText.Remap(map);
        upgrade->costText.Remap(map);
        upgrade->effectText.Remap(map);
        upgrade->img.Remap(map);
        upgrade->fx.Remap(map);
    }
}

void DataManager::Awake() {
    // Comes before the read below, so that the first `totalMoney` already contains the late
    // payment.
    PayPendingCatch();
    totalMoney = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney);
    engine::Log::Info(std::to_string(totalMoney));
    Listen(MyEventType::CompareMoney, &DataManager::CompareMoney);
}

void DataManager::PayPendingCatch() {
    engine::SettingsStore& store = engine::Settings::Of(scene());
    // Joins the new total and the cleared pending amount: with 100 stored and 40 pending, the
    // store goes to 140 and 0 together. Were they saved apart, a kill in between could pay the 40
    // again at the next run.
    const engine::SettingsStore::Batch payment(store);
    const int32_t pending = Read(store, PrefKeys::PendingMoney);
    if (pending == 0) return;
    if (pending > 0) {
        const int32_t total = AddMoney(Read(store, PrefKeys::TotalMoney), pending);
        Write(store, PrefKeys::TotalMoney, total);
        engine::Log::Info(
            "DataManager: the last run ended before the box paid for its catch; {} paid now, {} in all",
            pending, total);
    } else {
        engine::Log::Warning("DataManager: stored \"{}\" is {}, not an amount to pay; cleared",
                             PrefKeys::PendingMoney.name, pending);
    }
    // Reached for positive and negative amounts alike; a negative one is dropped without touching
    // the total.
    Write(store, PrefKeys::PendingMoney, int32_t{0});
}

void DataManager::ReadUpgrade(const engine::SettingsStore& store, Upgrade& upgrade, const UpgradeRule& rule,
                              bool warn) {
    const int32_t storedLevel = Read(store, rule.levelKey);
    // The level is clamped first because the cost limit below is worked out from it; a level of at
    // least 1 also keeps `most` from falling under `first`, which std::clamp requires.
    upgrade.level = std::clamp(storedLevel, kFirstLevel, kMaxLevel);
    if (warn && upgrade.level != storedLevel)
        engine::Log::Warning("DataManager: the stored {} level {} (\"{}\") is outside {} to {}; playing {}",
                             rule.name, storedLevel, rule.levelKey.name, kFirstLevel, kMaxLevel,
                             upgrade.level);
    // No cost below the first one, none above what the level has cost the game's way.
    const int32_t first = rule.costKey.defaultValue;
    // Each level gained has added one step: at level 3 the cost can be at most the first cost + 2
    // x 280 = first + 560. A lower stored cost is kept as long as it is not under the first.
    const int32_t most = AddMoney(first, static_cast<int64_t>(kCostStep) * (upgrade.level - kFirstLevel));
    const int32_t storedCost = Read(store, rule.costKey);
    upgrade.cost = std::clamp(storedCost, first, most);
    if (warn && upgrade.cost != storedCost)
        engine::Log::Warning(
            "DataManager: the stored {} cost {} (\"{}\") is outside {} to {} for level {}; playing {}",
            rule.name, storedCost, rule.costKey.name, first, most, upgrade.level, upgrade.cost);
    if (rule.effectKey) upgrade.effect = ReadEffect(store, *rule.effectKey, warn);
}

void DataManager::ShowUpgrade(const Upgrade& upgrade, const UpgradeRule& rule) {
    SetLabel(upgrade.levelText, LevelLabel(upgrade.level));
    SetLabel(upgrade.costText, std::to_string(upgrade.cost));
    SetLabel(upgrade.effectText, rule.startLabel(upgrade));
}

void DataManager::Start() {
    const engine::SettingsStore& store = engine::Settings::Of(scene());
    for (auto [upgrade, rule] : {std::pair{&price, &kPriceRule}, std::pair{&value, &kValueRule},
                                 std::pair{&offline, &kOfflineRule}}) {
        ReadUpgrade(store, *upgrade, *rule, /*warn=*/true);
        ShowUpgrade(*upgrade, *rule);
    }

    axis = scene().Find(scene_names::kAxis);
    if (!axis)
        engine::Log::Error("DataManager: no object named \"Axis\"; a price purchase does not pulse it");
    SetLabel(totalMoneyText, std::to_string(totalMoney));
    if (engine::GameObject* panel = scene().Find(scene_names::kOfflinePanel)) {
        offlineReward = panel->GetComponent<OfflineReward>();
        if (!offlineReward)
            engine::Log::Error("DataManager: \"OfflineIMG\" has no OfflineReward; nothing to claim");
    } else {
        engine::Log::Error(
            "DataManager: no object named \"OfflineIMG\"; the offline earnings cannot be claimed");
    }
    // Needs the levels and costs loaded above; with the fields still at 0, every upgrade would
    // count as affordable.
    CompareMoney();

    for (Upgrade* upgrade : {&price, &value, &offline}) {
        if (upgrade->level != kMaxLevel) continue;
        // Replaces the "Lv.20" that ShowUpgrade has just written, so this has to follow the loop
        // above.
        SetLabel(upgrade->levelText, std::to_string(kMaxLevel));
        SetLabel(upgrade->costText, "Max");
        SetInteractable(upgrade->button, false);
    }

    ChangePlayerMesh();
    EventCenter::Broadcast(MyEventType::RandomProp, price.level);
}

void DataManager::CompareMoney() {
    totalMoney = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney);
    auto forSale = [this](const Upgrade& upgrade) {
        // Money equal to the cost is enough, the same test as in Buy, so an enabled button is not
        // refused unless the store has changed since.
        return totalMoney >= upgrade.cost && upgrade.level < kMaxLevel;
    };
    SetInteractable(price.button, forSale(price));
    engine::Log::Info((forSale(price) ? "钱够" : "钱不够") + std::to_string(totalMoney));
    SetInteractable(value.button, forSale(value));
    // Level 19 with the money for it is enabled like the other two: the 20th level can be bought.
    SetInteractable(offline.button, forSale(offline));
    // Buy writes the next cost into the label before it calls this, so the purchase that reaches
    // level 20 gets its "Max" here.
    for (Upgrade* upgrade : {&price, &value, &offline})
        if (upgrade->level == kMaxLevel) SetLabel(upgrade->costText, "Max");
}

bool DataManager::Buy(Upgrade& upgrade, const UpgradeRule& rule) {
    // A quick refusal on the mirrored fields, without opening a batch. It can refuse on stale
    // money, so a payout has to be followed by CompareMoney before it can be spent.
    if (totalMoney < upgrade.cost || upgrade.level >= kMaxLevel) return false;
    engine::SettingsStore& store = engine::Settings::Of(scene());
    // Read again under the batch: a settlement this wallet has not seen yet, or another game on the
    // same folder, may have changed them. All of it reaches the store together when this returns.
    const engine::SettingsStore::Batch purchase(store);
    totalMoney = Read(store, PrefKeys::TotalMoney);
    ReadUpgrade(store, upgrade, rule, /*warn=*/false);
    if (totalMoney < upgrade.cost || upgrade.level >= kMaxLevel) {
        // The fresh values no longer allow the purchase: the labels and buttons are brought up to
        // date, so the player sees why nothing was bought, and no stored value is changed.
        ShowUpgrade(upgrade, rule);
        CompareMoney();
        return false;
    }
    // Must precede the subtraction, because the roll starts from the current `totalMoney`: 1000
    // with a cost of 300 rolls from 1000 to 700. Started a line later it would run from 700 to
    // 400.
    AnimateMoney(AddMoney(0, -static_cast<int64_t>(upgrade.cost)));
    totalMoney = AddMoney(totalMoney, -static_cast<int64_t>(upgrade.cost));
    Write(store, PrefKeys::TotalMoney, totalMoney);
    // Cost and level advance together, which keeps the cost within the limit ReadUpgrade computes
    // for the new level.
    upgrade.cost = AddMoney(upgrade.cost, kCostStep);
    SetLabel(upgrade.costText, std::to_string(upgrade.cost));
    Write(store, rule.costKey, upgrade.cost);
    ++upgrade.level;
    SetLabel(upgrade.levelText, LevelLabel(upgrade.level));
    Write(store, rule.levelKey, upgrade.level);
    // Re-reads the money inside the open batch, so it relies on the write above being visible to
    // Read already. It also has to follow the level increase, or level 20 would leave the button
    // enabled.
    CompareMoney();
    if (rule.effectKey) {
        // Adds to the effect just re-read from the store, not to a value derived from the level,
        // so the rounding of earlier purchases carries on unchanged.
        upgrade.effect += rule.effectStep;
        Write(store, *rule.effectKey, upgrade.effect);
    }
    SetLabel(upgrade.effectText, rule.purchaseLabel(upgrade));
    if (upgrade.img) Shake(upgrade.img->transform());
    if (upgrade.fx) upgrade.fx->Play();
    return true;
}

void DataManager::Price() {
    if (!Buy(price, kPriceRule)) return;
    if (axis) {
        auto& tweens = engine::TweenService::Of(scene());
        // The second tween starts 0.2 s later, when the axis may be gone; the captured reference
        // is checked for that.
        tweens.Scale(axis->transform(), kAxisPulse, 0.2f).OnComplete([&tweens, pulsed = axis] {
            if (pulsed) tweens.Scale(pulsed->transform(), kAxisRest, 0.1f);
        });
    }
    // Both this and the broadcast use `price.level`, which Buy has already raised, so listeners
    // receive the level just bought.
    ChangePlayerMesh();
    EventCenter::Broadcast(MyEventType::RandomProp, price.level);
    VibratorManager::Trigger(1);
}

void DataManager::Value() {
    // What tweens the wallet's own object stops before a purchase (its pops tween the images).
    if (totalMoney >= value.cost) engine::TweenService::Of(scene()).KillTarget(gameObject());
    if (!Buy(value, kValueRule)) return;
    VibratorManager::Trigger(1);
}

void DataManager::Offline() {
    if (!Buy(offline, kOfflineRule)) return;
    // A growth of its own beside the pop's first step (the same end, the same time).
    if (offline.img) engine::TweenService::Of(scene()).Scale(offline.img->transform(), 1.2f, 0.2f);
    VibratorManager::Trigger(1);
}

void DataManager::ClaimOfflineMoney() {
    if (!offlineReward) return;
    const int32_t money = offlineReward->offlineRewardMoney;
    {
        engine::SettingsStore& store = engine::Settings::Of(scene());
        // The inner scope closes the batch before CompareMoney and the coin flight. As in Buy, the
        // total is read fresh under the batch and the roll starts before the sum changes.
        const engine::SettingsStore::Batch claim(store);
        totalMoney = Read(store, PrefKeys::TotalMoney);
        AnimateMoney(money);
        totalMoney = AddMoney(totalMoney, money);
        Write(store, PrefKeys::TotalMoney, totalMoney);
    }
    CompareMoney();
    if (coinTweenPanel && offlineClaimBtn && cashPos)
        coinTweenPanel->ShowCoins(offlineClaimBtn->transform().position(), &cashPos->transform(), money,
                                  kOfflineCoinsType, {});
    // The slowest coin of the burst needs 1 s, so a delay of 1.2 s lets it land before the panel
    // starts to shrink.
    Invoke("CloseOfflineImg", kOfflinePanelCloseDelay);
    // Stops a second click from paying the same reward while the panel is still open.
    SetInteractable(offlineClaimBtn, false);
}

void DataManager::CloseOfflineImg() {
    if (!offlineReward) return;
    const engine::Ref<engine::GameObject> panel(offlineReward->gameObject());
    // The callback holds a reference to the panel, not to this component, and checks it because
    // the panel may be destroyed during the shrink.
    ShrinkAway(panel->transform(), kOfflinePanelShrinkTime, [panel] {
        if (panel) panel->SetActive(false);
    });
}

void DataManager::ChangePlayerMesh() {
    // Whole division: levels 1 to 4 give tier 0 and keep the scene's look, 5 to 9 give tier 1
    // (entry 0), and level 20 gives tier 4 (entry 3). The start calls this too, so the look of a
    // stored level returns and one effect plays then as well.
    const int32_t tier = price.level / kLevelsPerLook;
    engine::Log::Info("i为：" + std::to_string(tier));
    auto spawn = [this](const engine::Ref<engine::GameObject>& effect) -> engine::GameObject* {
        if (!effect || !fxPos) return nullptr;
        return &scene().Instantiate(*effect, &fxPos->transform());
    };
    const int32_t priceLv = price.level;
    if (tier > 0) {
        const auto looks = static_cast<int32_t>(womanMesh.size());
        int32_t look = tier - 1;
        if (look >= looks) {
            engine::Log::Warning("DataManager: price level {} asks for look {} of {}; wearing the last one",
                                 priceLv, tier, looks);
            // With three looks, level 20 asks for entry 3 and gets entry 2. With an empty list
            // this becomes -1, which the test below turns into no dress, leaving the renderer as
            // it is.
            look = looks - 1;
        }
        const engine::SkinnedMeshRenderer* dress =
            look >= 0 ? womanMesh[static_cast<size_t>(look)].get() : nullptr;
        if (playerMesh && dress) {
            // Mesh and materials change as a pair, since a renderer matches its materials to the
            // parts of the mesh by position.
            playerMesh->sharedMesh = dress->sharedMesh;
            playerMesh->materials = dress->materials;
        }
        if (priceLv % kLevelsPerLook == 0) {
            if (engine::GameObject* copy = spawn(fx))
                copy->transform().SetLocalScale(engine::Vector3(kFxScale));
        }
        engine::Log::Info("priceLv:" + std::to_string(priceLv));
    }
    // The complement of the multiple-of-5 case above, so a call asks for one effect: level 10
    // spawns `fx`, level 11 `priceFx`.
    if (priceLv < kLevelsPerLook || priceLv % kLevelsPerLook != 0) {
        engine::Log::Info("priceLv:" + std::to_string(priceLv));
        spawn(priceFx);
    }
}

void DataManager::Shake(engine::Transform& img) {
    auto& tweens = engine::TweenService::Of(scene());
    const engine::Ref<engine::GameObject> target(img.gameObject());
    // The wobble in one sequence; the shrink after it is a tween of its own.
    tweens.CreateSequence()
        .Append(tweens.Scale(img, 1.2f, 0.2f))
        .Append(tweens.LocalRotate(img, engine::Vector3(0.0f, 0.0f, 18.0f), 0.05f))
        .Append(tweens.LocalRotate(img, engine::Vector3(0.0f, 0.0f, -15.0f), 0.08f))
        .Append(tweens.LocalRotate(img, engine::Vector3(0.0f, 0.0f, 10.0f), 0.05f))
        .Append(tweens.LocalRotate(img, engine::Vector3(0.0f, 0.0f, -5.0f), 0.03f))
        .Append(tweens.LocalRotate(img, engine::Vector3(0.0f), 0.0f))
        .AppendInterval(0.3f)
        .SetTarget(img)
        .OnComplete([target] {
            // The image ends at scale zero, still active, and the next pop grows it from there.
            if (target) ShrinkAway(target->transform(), 0.1f);
        });
}

void DataManager::AnimateMoney(int32_t money) {
    // Each roll has its own copy of the money, taken now (the purchase changes totalMoney next). The
    // roll holds the label, not this component: it may outlive a destroyed wallet harmlessly.
    auto shown = std::make_shared<int32_t>(totalMoney);
    const int32_t end = AddMoney(*shown, money);
    engine::Tween roll =
        engine::TweenService::Of(scene())
            .To([shown] { return *shown; }, [shown](int32_t value) { *shown = value; }, end, 1.0f)
            .OnUpdate([shown, label = totalMoneyText] {
                if (label) label->text = std::to_string(*shown);
            });
    // Ties the roll to the label's object, so tweens stopped for that object include it.
    if (totalMoneyText) roll.SetTarget(totalMoneyText->gameObject());
}

}  // namespace game
