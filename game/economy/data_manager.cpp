#include "game/economy/data_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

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

constexpr int32_t kMaxLevel = 20;
constexpr int32_t kCostStep = 280;
constexpr float kRatioStep = 0.1f;
constexpr float kValueStep = 0.5f;
constexpr int32_t kLevelsPerLook = 5;
constexpr float kFxScale = 0.8f;
constexpr float kAxisRest = 0.1f;
constexpr float kAxisPulse = 0.12f;
constexpr int kOfflineCoinsType = 2;
constexpr float kOfflinePanelCloseDelay = 1.2f;
constexpr float kOfflinePanelShrinkTime = 0.3f;

// The next level; a stored level already at the top of the range stays there.
int32_t NextLevel(int32_t level) {
    return level < std::numeric_limits<int32_t>::max() ? level + 1 : level;
}

// A whole number times `factor`, held within the 32-bit range.
int32_t Times(int32_t value, int32_t factor) {
    return AddMoney(0, static_cast<int64_t>(value) * factor);
}

// A stored float effect; one that is not a finite number (the game never writes one) counts as the
// key's default, with a warning.
float ReadEffect(const engine::SettingsStore& store, const FloatKey& key) {
    const float value = Read(store, key);
    if (std::isfinite(value)) return value;
    engine::Log::Warning("DataManager: stored \"{}\" is not a finite number; using {}", key.name,
                         key.defaultValue);
    return key.defaultValue;
}

// The shortest decimal text that reads back as `value`: "5", "5.5", "14.5".
std::string ShortestText(float value) {
    return engine::ShortestText(value);
}

std::string LevelLabel(int32_t level) {
    return "Lv." + std::to_string(level);
}

std::string PercentLabel(float ratio) {
    return std::to_string(MoneyFromFloat(ratio * 100.0f)) + "%";
}

// The offline rate as the wallet shows it when the game starts: the payout of one minute.
std::string OfflineRateAtStart(int32_t level) {
    return std::to_string(Times(MoneyFromFloat((static_cast<float>(level) * 0.1f + 1.0f) * 2.0f), 6)) +
           "/min";
}

// The offline rate as the wallet shows it right after a purchase.
std::string OfflineRateAfterPurchase(int32_t level) {
    return std::to_string(MoneyFromFloat((static_cast<float>(level) * 0.1f + 1.0f) * 12.0f)) + "/min";
}

void SetLabel(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (button) button->interactable = interactable;
}

}  // namespace

DataManager::DataManager() {
    DeclareReference(&DataManager::priceBtn);
    DeclareReference(&DataManager::priceLvText);
    DeclareReference(&DataManager::priceMoneyText);
    DeclareReference(&DataManager::priceDisplayText);
    DeclareReference(&DataManager::axis);
    DeclareReference(&DataManager::playerMesh);
    DeclareReference(&DataManager::womanMesh);
    DeclareReference(&DataManager::fx);
    DeclareReference(&DataManager::priceFx);
    DeclareReference(&DataManager::valueFx);
    DeclareReference(&DataManager::offlineFx);
    DeclareReference(&DataManager::fxPos);
    DeclareReference(&DataManager::valueBtn);
    DeclareReference(&DataManager::valueLvText);
    DeclareReference(&DataManager::valueMoneyText);
    DeclareReference(&DataManager::onePropValueText);
    DeclareReference(&DataManager::valueImg);
    DeclareReference(&DataManager::offlineBtn);
    DeclareReference(&DataManager::offlineLvText);
    DeclareReference(&DataManager::offlineMoneyText);
    DeclareReference(&DataManager::offlineDisplayText);
    DeclareReference(&DataManager::offlineImg);
    DeclareReference(&DataManager::offlineClaimBtn);
    DeclareReference(&DataManager::totalMoneyText);
    DeclareReference(&DataManager::coinTweenPanel);
    DeclareReference(&DataManager::offlineReward);
    DeclareReference(&DataManager::cashPos);
    DeclareMethod("CloseOfflineImg", &DataManager::CloseOfflineImg);
}

void DataManager::Awake() {
    PayPendingCatch();
    totalMoney = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney);
    engine::Log::Info(std::to_string(totalMoney));
    Listen(MyEventType::CompareMoney, &DataManager::CompareMoney);
}

void DataManager::PayPendingCatch() {
    engine::SettingsStore& store = engine::Settings::Of(scene());
    const int32_t pending = Read(store, PrefKeys::PendingMoney);
    if (pending == 0) return;
    const engine::SettingsStore::Batch payment(store);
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
    Write(store, PrefKeys::PendingMoney, int32_t{0});
}

void DataManager::Start() {
    const engine::SettingsStore& store = engine::Settings::Of(scene());
    priceLv = Read(store, PrefKeys::PriceLv);
    priceMoney = Read(store, PrefKeys::PriceMoney);
    propPriceRatio = ReadEffect(store, PrefKeys::PropPriceRatio);
    SetLabel(priceLvText, LevelLabel(priceLv));
    SetLabel(priceMoneyText, std::to_string(priceMoney));
    SetLabel(priceDisplayText, PercentLabel(propPriceRatio));

    valueLv = Read(store, PrefKeys::ValueLv);
    valueMoney = Read(store, PrefKeys::ValueMoney);
    SetLabel(valueLvText, LevelLabel(valueLv));
    SetLabel(valueMoneyText, std::to_string(valueMoney));
    onePropValue = ReadEffect(store, PrefKeys::OnePropValue);
    SetLabel(onePropValueText, ShortestText(onePropValue));

    offlineLv = Read(store, PrefKeys::OfflineLv);
    offlineMoney = Read(store, PrefKeys::OfflineMoney);
    SetLabel(offlineLvText, LevelLabel(offlineLv));
    SetLabel(offlineMoneyText, std::to_string(offlineMoney));
    SetLabel(offlineDisplayText, OfflineRateAtStart(offlineLv));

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
    CompareMoney();

    struct Upgrade {
        int32_t level;
        const engine::Ref<engine::Text>& levelText;
        const engine::Ref<engine::Text>& moneyText;
        const engine::Ref<engine::Button>& button;
    };
    for (const Upgrade& upgrade : {Upgrade{priceLv, priceLvText, priceMoneyText, priceBtn},
                                   Upgrade{valueLv, valueLvText, valueMoneyText, valueBtn},
                                   Upgrade{offlineLv, offlineLvText, offlineMoneyText, offlineBtn}}) {
        if (upgrade.level != kMaxLevel) continue;
        SetLabel(upgrade.levelText, std::to_string(kMaxLevel));
        SetLabel(upgrade.moneyText, "Max");
        SetInteractable(upgrade.button, false);
    }

    ChangePlayerMesh();
    EventCenter::Broadcast(MyEventType::RandomProp, priceLv);
}

void DataManager::CompareMoney() {
    totalMoney = Read(engine::Settings::Of(scene()), PrefKeys::TotalMoney);
    const bool priceAffordable = totalMoney >= priceMoney && priceLv < kMaxLevel;
    SetInteractable(priceBtn, priceAffordable);
    engine::Log::Info((priceAffordable ? "钱够" : "钱不够") + std::to_string(totalMoney));
    SetInteractable(valueBtn, totalMoney >= valueMoney && valueLv < kMaxLevel);
    // Level 19 with the money for it is enabled like the other two: the 20th level can be bought.
    SetInteractable(offlineBtn, totalMoney >= offlineMoney && offlineLv < kMaxLevel);
    if (priceLv == kMaxLevel) SetLabel(priceMoneyText, "Max");
    if (valueLv == kMaxLevel) SetLabel(valueMoneyText, "Max");
    if (offlineLv == kMaxLevel) SetLabel(offlineMoneyText, "Max");
}

void DataManager::Price() {
    if (totalMoney < priceMoney) return;
    engine::SettingsStore& store = engine::Settings::Of(scene());
    // The money, the cost, the level and the effect reach the store together when this returns.
    const engine::SettingsStore::Batch purchase(store);
    AnimateMoney(AddMoney(0, -static_cast<int64_t>(priceMoney)));
    totalMoney = AddMoney(totalMoney, -static_cast<int64_t>(priceMoney));
    Write(store, PrefKeys::TotalMoney, totalMoney);
    priceMoney = AddMoney(priceMoney, kCostStep);
    SetLabel(priceMoneyText, std::to_string(priceMoney));
    Write(store, PrefKeys::PriceMoney, priceMoney);
    priceLv = NextLevel(priceLv);
    SetLabel(priceLvText, LevelLabel(priceLv));
    Write(store, PrefKeys::PriceLv, priceLv);
    CompareMoney();
    propPriceRatio += kRatioStep;
    SetLabel(priceDisplayText, PercentLabel(propPriceRatio));
    Write(store, PrefKeys::PropPriceRatio, propPriceRatio);
    if (axis) {
        auto& tweens = engine::TweenService::Of(scene());
        tweens.Scale(axis->transform(), kAxisPulse, 0.2f).OnComplete([&tweens, pulsed = axis] {
            if (pulsed) tweens.Scale(pulsed->transform(), kAxisRest, 0.1f);
        });
    }
    ChangePlayerMesh();
    EventCenter::Broadcast(MyEventType::RandomProp, priceLv);
    VibratorManager::Trigger(1);
}

void DataManager::Value() {
    if (totalMoney < valueMoney) return;
    engine::SettingsStore& store = engine::Settings::Of(scene());
    // The money, the cost, the level and the effect reach the store together when this returns.
    const engine::SettingsStore::Batch purchase(store);
    engine::TweenService::Of(scene()).KillTarget(gameObject());
    AnimateMoney(AddMoney(0, -static_cast<int64_t>(valueMoney)));
    totalMoney = AddMoney(totalMoney, -static_cast<int64_t>(valueMoney));
    Write(store, PrefKeys::TotalMoney, totalMoney);
    valueMoney = AddMoney(valueMoney, kCostStep);
    SetLabel(valueMoneyText, std::to_string(valueMoney));
    Write(store, PrefKeys::ValueMoney, valueMoney);
    valueLv = NextLevel(valueLv);
    SetLabel(valueLvText, LevelLabel(valueLv));
    Write(store, PrefKeys::ValueLv, valueLv);
    CompareMoney();
    onePropValue = ReadEffect(store, PrefKeys::OnePropValue) + kValueStep;
    SetLabel(onePropValueText, ShortestText(onePropValue));
    if (valueImg) Shake(valueImg->transform());
    Write(store, PrefKeys::OnePropValue, onePropValue);
    if (valueFx) valueFx->Play();
    VibratorManager::Trigger(1);
}

void DataManager::Offline() {
    if (totalMoney < offlineMoney) return;
    engine::SettingsStore& store = engine::Settings::Of(scene());
    // The money, the cost, the level and the effect reach the store together when this returns.
    const engine::SettingsStore::Batch purchase(store);
    AnimateMoney(AddMoney(0, -static_cast<int64_t>(offlineMoney)));
    totalMoney = AddMoney(totalMoney, -static_cast<int64_t>(offlineMoney));
    Write(store, PrefKeys::TotalMoney, totalMoney);
    offlineLv = NextLevel(offlineLv);
    SetLabel(offlineLvText, LevelLabel(offlineLv));
    offlineMoney = AddMoney(offlineMoney, kCostStep);
    SetLabel(offlineMoneyText, std::to_string(offlineMoney));
    Write(store, PrefKeys::OfflineMoney, offlineMoney);
    CompareMoney();
    if (offlineImg) Shake(offlineImg->transform());
    Write(store, PrefKeys::OfflineLv, offlineLv);
    SetLabel(offlineDisplayText, OfflineRateAfterPurchase(offlineLv));
    if (offlineImg) engine::TweenService::Of(scene()).Scale(offlineImg->transform(), 1.2f, 0.2f);
    if (offlineFx) offlineFx->Play();
    VibratorManager::Trigger(1);
}

void DataManager::ClaimOfflineMoney() {
    if (!offlineReward) return;
    const int32_t money = offlineReward->offlineRewardMoney;
    AnimateMoney(money);
    totalMoney = AddMoney(totalMoney, money);
    Write(engine::Settings::Of(scene()), PrefKeys::TotalMoney, totalMoney);
    CompareMoney();
    if (coinTweenPanel && offlineClaimBtn && cashPos)
        coinTweenPanel->ShowCoins(offlineClaimBtn->transform().position(), &cashPos->transform(), money,
                                  kOfflineCoinsType, {});
    Invoke("CloseOfflineImg", kOfflinePanelCloseDelay);
    SetInteractable(offlineClaimBtn, false);
}

void DataManager::CloseOfflineImg() {
    if (!offlineReward) return;
    const engine::Ref<engine::GameObject> panel(offlineReward->gameObject());
    ShrinkAway(panel->transform(), kOfflinePanelShrinkTime, [panel] {
        if (panel) panel->SetActive(false);
    });
}

void DataManager::ChangePlayerMesh() {
    const int32_t tier = priceLv / kLevelsPerLook;
    engine::Log::Info("i为：" + std::to_string(tier));
    auto spawn = [this](const engine::Ref<engine::GameObject>& effect) -> engine::GameObject* {
        if (!effect || !fxPos) return nullptr;
        return &scene().Instantiate(*effect, &fxPos->transform());
    };
    if (tier > 0) {
        const auto looks = static_cast<int32_t>(womanMesh.size());
        int32_t look = tier - 1;
        if (look >= looks) {
            engine::Log::Warning("DataManager: price level {} asks for look {} of {}; wearing the last one",
                                 priceLv, tier, looks);
            look = looks - 1;
        }
        const engine::SkinnedMeshRenderer* dress =
            look >= 0 ? womanMesh[static_cast<size_t>(look)].get() : nullptr;
        if (playerMesh && dress) {
            playerMesh->sharedMesh = dress->sharedMesh;
            playerMesh->materials = dress->materials;
        }
        if (priceLv % kLevelsPerLook == 0) {
            if (engine::GameObject* copy = spawn(fx))
                copy->transform().SetLocalScale(engine::Vector3(kFxScale));
        }
        engine::Log::Info("priceLv:" + std::to_string(priceLv));
    }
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
    if (totalMoneyText) roll.SetTarget(totalMoneyText->gameObject());
}

}  // namespace game
