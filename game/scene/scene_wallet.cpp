// The wallet's part of the scene: the wallet label at the top right (a coin over a dark pill), the
// upgrade panel's three buttons (price, value, offline: a name, the level, an icon, the effect and the
// cost over a coin), the badges that pop over the value and offline buttons, the particle bursts of a
// purchase at the character, and DataManager under the services, wired to all of it. The character's "Axis"
// and its looks are built with the character (scene_character.cpp).
#include <string>
#include <utility>

#include "engine/particles/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/sprite.h"
#include "game/economy/data_manager.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/wallet_values.h"

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;
using scene_kit::AddImage;
using scene_kit::AddLabel;
using scene_kit::AddUi;
namespace ui = scene_values::wallet::ui;
namespace palette = scene_values::wallet::palette;
namespace effects = scene_values::wallet::effects;
using scene_values::palette::kUiWhite;

struct UpgradeButton {
    engine::Button* button = nullptr;
    engine::Text* level = nullptr;
    engine::Text* cost = nullptr;
    engine::Text* effect = nullptr;
};

engine::Text& AddText(engine::Scene& scene, std::string name, engine::Transform& parent,
                      const ui::Place& place, std::string_view text, int size, engine::TextAnchor alignment) {
    engine::Text& label =
        AddLabel(AddUi(scene, std::move(name), parent, place), std::string(text), size, kUiWhite);
    label.alignment = alignment;
    return label;
}

UpgradeButton AddUpgradeButton(engine::Scene& scene, engine::Transform& panel, size_t index,
                               const std::shared_ptr<engine::Texture>& coin) {
    const std::string name(ui::kNames[index]);
    const ui::Place place{
        ui::kBottom, ui::kBottom, {ui::kButtonX[index], ui::kButtonBottom}, ui::kButtonSize};
    RectTransform& rect = AddUi(scene, name + "Btn", panel, place);
    AddImage(rect,
             engine::MakeRoundedRectTexture(static_cast<int>(ui::kButtonSize.x),
                                            static_cast<int>(ui::kButtonSize.y), ui::kButtonCornerRadius),
             palette::kButtons[index], true);
    UpgradeButton built;
    built.button = &rect.gameObject().AddComponent<engine::Button>();
    engine::Transform& face = rect.transform();
    AddText(scene, name + "Name", face, ui::kName, name, ui::kNameSize, engine::TextAnchor::MiddleLeft);
    built.level = &AddText(scene, name + "LvText", face, ui::kLevel, ui::kFirstLevel, ui::kLevelSize,
                           engine::TextAnchor::MiddleRight);
    const auto kind = static_cast<procedural_art::UpgradeIcon>(index);
    AddImage(AddUi(scene, name + "Icon", face, ui::kIcon),
             procedural_art::MakeUpgradeIcon(ui::kIconSize, kind), kUiWhite, false);
    built.effect = &AddText(scene, name + "DisplayText", face, ui::kEffect, ui::kFirstEffects[index],
                            ui::kEffectSize, engine::TextAnchor::MiddleCenter);
    AddText(scene, name + "Note", face, ui::kNote, ui::kNotes[index], ui::kNoteSize,
            engine::TextAnchor::MiddleCenter);
    RectTransform& strip = AddUi(scene, name + "Cost", face, ui::kCostStrip);
    AddImage(
        strip,
        engine::MakeRoundedRectTexture(static_cast<int>(ui::kCostStrip.size.x),
                                       static_cast<int>(ui::kCostStrip.size.y), ui::kCostStripCornerRadius),
        palette::kCostStrip, false);
    AddImage(AddUi(scene, name + "CostCoin", strip.transform(), ui::kCostCoin), coin, kUiWhite, false);
    built.cost = &AddText(scene, name + "MoneyText", strip.transform(), ui::kCost, ui::kFirstCosts[index],
                          ui::kCostSize, engine::TextAnchor::MiddleCenter);
    return built;
}

// The badge that pops over a button when it is bought; at rest it is shrunk to nothing.
GameObject& AddBadge(engine::Scene& scene, const std::string& name, engine::Transform& button,
                     const std::shared_ptr<engine::Texture>& badge) {
    RectTransform& rect = AddUi(scene, name, button, ui::kUpBadge);
    AddImage(rect, badge, kUiWhite, false);
    rect.transform().SetLocalScale(engine::Vector3(0.0f));
    return rect.gameObject();
}

// One burst of coloured particles that shrink and fade; `onAppear`: it plays as soon as it is enabled
// (a spawned copy), otherwise only when asked.
engine::ParticleEffect& AddBurst(GameObject& object, const effects::Burst& burst, bool onAppear) {
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.maxParticles = burst.count;
    effect.duration = 1.0f;
    effect.looping = false;
    effect.playOnAwake = onAppear;
    effect.rateOverTime = 0.0f;
    effect.bursts = {engine::ParticleBurst{0.0f, burst.count}};
    effect.startLifetime = {burst.lifetime.x, burst.lifetime.y};
    effect.startSpeed = {burst.speed.x, burst.speed.y};
    effect.startSize = {burst.size.x, burst.size.y};
    effect.startColor = engine::Vector4(1.0f);
    effect.coneAngle = burst.coneAngle;
    effect.shapeRadius = burst.shapeRadius;
    effect.gravity = burst.gravity;
    effect.simulationSpace = engine::ParticleSpace::World;
    effect.sizeOverLifetime.keys = {{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}};
    effect.colorOverLifetime.keys = {{0.0f, burst.color}, {0.5f, burst.color}, {1.0f, burst.endColor}};
    effect.blend = engine::BillboardBlend::Alpha;
    return effect;
}

}  // namespace

void BuildWallet(engine::Scene& scene, SceneParts& parts) {
    engine::Transform& canvas = parts.canvas->transform();
    const std::shared_ptr<engine::Texture> coin = procedural_art::MakeCoinIcon(ui::kCoinSize);

    // The wallet label, top right; its coin is where the coins of a payout fly to.
    RectTransform& wallet = AddUi(scene, "Wallet", canvas, ui::kWallet);
    AddImage(wallet,
             engine::MakeRoundedRectTexture(static_cast<int>(ui::kWallet.size.x),
                                            static_cast<int>(ui::kWallet.size.y), ui::kWalletCornerRadius),
             palette::kWalletBack, false);
    engine::Text& money = AddText(scene, "TotalMoneyText", wallet.transform(), ui::kWalletText,
                                  ui::kFirstMoney, ui::kWalletTextSize, engine::TextAnchor::MiddleCenter);
    RectTransform& walletCoin = AddUi(scene, "WalletCoin", wallet.transform(), ui::kWalletCoin);
    AddImage(walletCoin, coin, kUiWhite, false);
    parts.walletText = &money;
    parts.walletCoin = &walletCoin.gameObject();

    // The three buttons of the upgrade panel, and the badges over the value and offline ones.
    engine::Transform& panel = parts.upgradePanel->transform();
    const UpgradeButton price = AddUpgradeButton(scene, panel, 0, coin);
    const UpgradeButton value = AddUpgradeButton(scene, panel, 1, coin);
    const UpgradeButton offline = AddUpgradeButton(scene, panel, 2, coin);
    const std::shared_ptr<engine::Texture> badge = procedural_art::MakeUpBadge(ui::kIconSize);
    GameObject& valueImg = AddBadge(scene, "ValueImg", value.button->transform(), badge);
    GameObject& offlineImg = AddBadge(scene, "OfflineImg", offline.button->transform(), badge);

    // The effects of a purchase, at the character: the templates under an inactive holder (so they
    // never play themselves; their copies go under FxPos and play as they appear), the two played in
    // place on a purchase.
    engine::Transform& player = parts.player->transform();
    GameObject& fxPos = scene_kit::AddObject(scene, "FxPos", &player, effects::kFxPos);
    GameObject& templates = scene_kit::AddObject(scene, "EffectTemplates", nullptr);
    templates.SetActive(false);
    GameObject& fx = scene_kit::AddObject(scene, "NewLookFx", &templates.transform());
    AddBurst(fx, effects::kNewLook, true);
    GameObject& priceFx = scene_kit::AddObject(scene, "PriceFx", &templates.transform());
    AddBurst(priceFx, effects::kPrice, true);
    engine::ParticleEffect& valueFx =
        AddBurst(scene_kit::AddObject(scene, "ValueFx", &player, effects::kValueFx), effects::kValue, false);
    engine::ParticleEffect& offlineFx = AddBurst(
        scene_kit::AddObject(scene, "OfflineFx", &player, effects::kOfflineFx), effects::kOffline, false);

    // The wallet itself, among the services: it starts before the panels that read it.
    GameObject& object = scene_kit::AddObject(scene, "DataManager", &parts.services->transform());
    auto& w = object.AddComponent<DataManager>();
    for (auto [upgrade, built] :
         {std::pair{&w.price, &price}, std::pair{&w.value, &value}, std::pair{&w.offline, &offline}}) {
        upgrade->button = built->button;
        upgrade->levelText = built->level;
        upgrade->costText = built->cost;
        upgrade->effectText = built->effect;
    }
    w.value.img = &valueImg;
    w.value.fx = &valueFx;
    w.offline.img = &offlineImg;
    w.offline.fx = &offlineFx;
    w.playerMesh = parts.body;
    for (engine::SkinnedMeshRenderer* look : parts.looks) w.womanMesh.emplace_back(look);
    w.fx = &fx;
    w.priceFx = &priceFx;
    w.fxPos = &fxPos;
    w.totalMoneyText = &money;
    w.cashPos = &walletCoin.gameObject();
    parts.dataManager = &w;  // the coin flight panel is built later (scene_coins.cpp) and set there

    w.Connect(price.button->onClick, &DataManager::Price);
    w.Connect(value.button->onClick, &DataManager::Value);
    w.Connect(offline.button->onClick, &DataManager::Offline);
}

}  // namespace game
