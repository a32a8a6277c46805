#pragma once
// The wallet on a small scene of its own: the three upgrade buttons with their labels, the wallet
// label, "Axis" at its resting scale 0.1, the character's body renderer with four looks, the effect
// templates (particle effects that play as they appear) under an inactive holder and the effects'
// parent, the two effects played in place, the two images that pop, and the offline earnings panel
// "OfflineIMG" (OfflineReward, its time and payout labels, the claim button whose click runs the
// wallet's claim) at scale 0 after the wallet. The run's local clock starts at `clockStart`. The store
// is the test's and outlives each run, so a test can close the game and start it again on what was
// saved; the store also journals every write, and every save as its backend would make it (a single
// write, or the writes of a batch together). RandomProp broadcasts are recorded.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/particles/particle_effect.h"
#include "engine/platform/clock.h"
#include "engine/render/primitives.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/event_center.h"
#include "game/economy/data_manager.h"
#include "game/economy/offline_reward.h"
#include "game/services/vibrator_manager.h"

namespace game::testing {

/// The keys of each save, in order: one key for a write outside a batch, every key of a batch.
using Saves = std::vector<std::vector<std::string>>;

/// Forwards to a store that outlives the scene, and journals every write as "Key" in write order and
/// every save in `saves`.
class JournalingStore final : public engine::SettingsStore {
public:
    JournalingStore(engine::MemorySettingsStore& disk, std::vector<std::string>& writes, Saves* saves)
        : disk_(disk), writes_(writes), saves_(saves) {}
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return disk_.GetInt(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override {
        return disk_.GetFloat(key, defaultValue);
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return disk_.GetString(key, defaultValue);
    }
    void SetInt(std::string_view key, int32_t value) override {
        Journal(key);
        disk_.SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        Journal(key);
        disk_.SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Journal(key);
        disk_.SetString(key, value);
    }
    [[nodiscard]] bool HasKey(std::string_view key) const override { return disk_.HasKey(key); }
    [[nodiscard]] std::vector<engine::SettingEntry> Entries() const override { return disk_.Entries(); }

protected:
    void BeginBatch() override {
        if (batchDepth_++ == 0) batch_.clear();
    }
    void EndBatch() override {
        if (--batchDepth_ == 0 && saves_ != nullptr && !batch_.empty()) saves_->push_back(batch_);
    }

private:
    void Journal(std::string_view key) {
        writes_.emplace_back(key);
        if (batchDepth_ > 0) {
            batch_.emplace_back(key);
        } else if (saves_ != nullptr) {
            saves_->push_back({std::string(key)});
        }
    }

    engine::MemorySettingsStore& disk_;
    std::vector<std::string>& writes_;
    Saves* saves_;
    int batchDepth_ = 0;
    std::vector<std::string> batch_;
};

/// A local date and time for the run's clock.
inline std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

/// One run of the game: a scene with the wallet and what it is wired to.
struct WalletRun {
    WalletRun(engine::MemorySettingsStore& disk, std::vector<std::string>& writes,
              const std::tm& clockStart = LocalTime(2026, 1, 15, 8, 30, 0), Saves* saves = nullptr) {
        scene.AddService<engine::Settings>(std::make_unique<JournalingStore>(disk, writes, saves));
        tweens = &scene.AddService<engine::TweenService>(scene);
        scene.AddService<engine::Clock>(scene, clockStart);

        engine::GameObject& player = scene.CreateObject("Player");
        axis = &scene.CreateObject("Axis", &player.transform());
        axis->transform().SetLocalScale(engine::Vector3(0.1f));
        engine::GameObject& bodyObject = scene.CreateObject("Body", &axis->transform());
        body = &bodyObject.AddComponent<engine::SkinnedMeshRenderer>(
            engine::MakeCapsule(), std::vector<engine::Material>{engine::Material(engine::Vector4(1.0f))});
        fxPos = &scene.CreateObject("FxPos", &player.transform());
        engine::GameObject& looksHolder = scene.CreateObject("CharacterLooks");
        looksHolder.SetActive(false);
        for (size_t k = 0; k < looks.size(); ++k) {
            engine::GameObject& look =
                scene.CreateObject("Look" + std::to_string(k + 1), &looksHolder.transform());
            looks[k] = &look.AddComponent<engine::SkinnedMeshRenderer>(
                engine::MakeSphere(0.1f * static_cast<float>(k + 1)),
                std::vector<engine::Material>{
                    engine::Material(engine::Vector4(0.2f * static_cast<float>(k), 0.5f, 0.5f, 1.0f)),
                    engine::Material(engine::Vector4(0.0f, 0.0f, 0.0f, 1.0f))});
        }
        engine::GameObject& templates = scene.CreateObject("EffectTemplates");
        templates.SetActive(false);
        fx = &scene.CreateObject("NewLookFx", &templates.transform());
        priceFx = &scene.CreateObject("PriceFx", &templates.transform());
        for (engine::GameObject* effect : {fx, priceFx}) effect->AddComponent<engine::ParticleEffect>();
        valueFx = &scene.CreateObject("ValueFx", &player.transform()).AddComponent<engine::ParticleEffect>();
        offlineFx =
            &scene.CreateObject("OfflineFx", &player.transform()).AddComponent<engine::ParticleEffect>();
        for (engine::ParticleEffect* effect : {valueFx, offlineFx}) effect->playOnAwake = false;

        engine::GameObject& panel = scene.CreateObject("UpgradePanel");
        auto addButton = [&](const std::string& name) -> engine::Button& {
            return scene.CreateObject(name, &panel.transform()).AddComponent<engine::Button>();
        };
        auto addText = [&](const std::string& name) -> engine::Text& {
            return scene.CreateObject(name, &panel.transform()).AddComponent<engine::Text>();
        };
        valueImg = &scene.CreateObject("ValueImg", &panel.transform());
        offlineImg = &scene.CreateObject("OfflineImg", &panel.transform());
        for (engine::GameObject* img : {valueImg, offlineImg})
            img->transform().SetLocalScale(engine::Vector3(0.0f));

        wallet = &scene.CreateObject("DataManager").AddComponent<DataManager>();
        DataManager& w = *wallet;
        w.price.button = &addButton("PriceBtn");
        w.price.levelText = &addText("PriceLv");
        w.price.costText = &addText("PriceMoney");
        w.price.effectText = &addText("PriceDisplay");
        w.playerMesh = body;
        for (engine::SkinnedMeshRenderer* look : looks) w.womanMesh.emplace_back(look);
        w.fx = fx;
        w.priceFx = priceFx;
        w.value.fx = valueFx;
        w.offline.fx = offlineFx;
        w.fxPos = fxPos;
        w.value.button = &addButton("ValueBtn");
        w.value.levelText = &addText("ValueLv");
        w.value.costText = &addText("ValueMoney");
        w.value.effectText = &addText("OnePropValue");
        w.value.img = valueImg;
        w.offline.button = &addButton("OfflineBtn");
        w.offline.levelText = &addText("OfflineLv");
        w.offline.costText = &addText("OfflineMoney");
        w.offline.effectText = &addText("OfflineDisplay");
        w.offline.img = offlineImg;
        w.totalMoneyText = &addText("TotalMoney");
        w.cashPos = &scene.CreateObject("CashPos", &panel.transform());

        // The offline earnings panel, after the wallet (which starts first).
        offlinePanel = &scene.CreateObject("OfflineIMG");
        offlinePanel->transform().SetLocalScale(engine::Vector3(0.0f));
        offlineReward = &offlinePanel->AddComponent<OfflineReward>();
        offlineReward->dataManager = wallet;
        offlineReward->timerText =
            &scene.CreateObject("OfflineTimerText", &offlinePanel->transform()).AddComponent<engine::Text>();
        offlineReward->timerText->text = "scene time";
        claimBtn =
            &scene.CreateObject("OfflineClaimBtn", &offlinePanel->transform()).AddComponent<engine::Button>();
        claimBtn->transform().SetPosition(engine::Vector3(270.0f, 500.0f, 0.0f));
        offlineReward->buttonText =
            &scene.CreateObject("OfflineButtonText", &claimBtn->transform()).AddComponent<engine::Text>();
        offlineReward->buttonText->text = "scene payout";
        w.offlineClaimBtn = claimBtn;
        w.Connect(claimBtn->onClick, &DataManager::ClaimOfflineMoney);
    }
    ~WalletRun() { scene.Shutdown(); }
    WalletRun(const WalletRun&) = delete;
    WalletRun& operator=(const WalletRun&) = delete;

    void Frame() { scene.Frame(1.0f / 60.0f); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }

    /// The three buttons' interactable flags, price, value, offline.
    [[nodiscard]] std::array<bool, 3> Buttons() const {
        return {wallet->price.button->interactable, wallet->value.button->interactable,
                wallet->offline.button->interactable};
    }
    /// The names of the effects spawned so far, in order.
    [[nodiscard]] std::vector<std::string> Spawned() const {
        std::vector<std::string> names;
        for (const engine::Transform* child : fxPos->transform().children())
            names.push_back(child->gameObject().name());
        return names;
    }
    /// Which look the body wears: 0 for its own, k for Look k.
    [[nodiscard]] int Look() const {
        for (size_t k = 0; k < looks.size(); ++k)
            if (body->sharedMesh == looks[k]->sharedMesh) {
                EXPECT_EQ(body->materials, looks[k]->materials)
                    << "Look" << k + 1 << "'s mesh with other materials";
                return static_cast<int>(k + 1);
            }
        return 0;
    }

    engine::Scene scene;
    engine::TweenService* tweens = nullptr;
    DataManager* wallet = nullptr;
    engine::GameObject* axis = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    std::array<engine::SkinnedMeshRenderer*, 4> looks{};
    engine::GameObject* fx = nullptr;
    engine::GameObject* priceFx = nullptr;
    engine::GameObject* fxPos = nullptr;
    engine::ParticleEffect* valueFx = nullptr;
    engine::ParticleEffect* offlineFx = nullptr;
    engine::GameObject* valueImg = nullptr;
    engine::GameObject* offlineImg = nullptr;
    engine::GameObject* offlinePanel = nullptr;
    OfflineReward* offlineReward = nullptr;
    engine::Button* claimBtn = nullptr;
};

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetStdoutEnabled(false); }
    void TearDown() override {
        run.reset();
        engine::Log::SetStdoutEnabled(true);
    }

    /// Starts the game on what the store holds (closing the run before, if any): load and first frame.
    /// The writes of the start go to `startWrites`; `writes` is empty afterwards.
    WalletRun& Start(const std::tm& clockStart = LocalTime(2026, 1, 15, 8, 30, 0)) {
        run.reset();  // a new launch: its scene has a game state of its own
        run = std::make_unique<WalletRun>(disk, writes, clockStart, &saves);
        GameState::Of(run->scene);
        EventCenter::AddListener(MyEventType::RandomProp, CallBack<int>(this, &WalletTest::OnRandomProp));
        if (beforeLoad) beforeLoad(*run);
        log.Clear();
        writes.clear();
        run->scene.Load();
        run->Frame();
        startWrites = std::move(writes);
        writes.clear();
        saves.clear();
        return *run;
    }
    /// `count` purchases with `buy`, each followed by the 1 s roll of the wallet label.
    void Buy(void (DataManager::*buy)(), int count = 1) {
        for (int i = 0; i < count; ++i) {
            (run->wallet->*buy)();
            run->Run(1.0f);
        }
    }
    [[nodiscard]] int Stored(std::string_view key, int32_t absent = -999) const {
        return disk.GetInt(key, absent);
    }

    void OnRandomProp(int priceLv) { randomProps.push_back(priceLv); }

    engine::Log::Capture log;
    engine::MemorySettingsStore disk;
    std::vector<std::string> writes;
    Saves saves;
    std::vector<std::string> startWrites;
    std::vector<int> randomProps;
    /// Adds to each run's scene before it loads.
    std::function<void(WalletRun&)> beforeLoad;
    std::unique_ptr<WalletRun> run;
};

}  // namespace game::testing
