// The box and the coin flight in the game's scene: the box waits inactive with its settings, the coin
// panel's children and template are in place, the box's MaxPropNum props fill it to near its rim, and
// a box opened as the unload opens it counts real props falling in, flies their coins and ends the
// level back at the start panel; the feedback of the catch and of the box (the "+1", the running
// count, the results card and their sounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/event_center.h"
#include "game/core/pref_keys.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_panel.h"
#include "game/economy/data_manager.h"
#include "game/ride/box.h"
#include "game/scene/coins_values.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class SceneCoins : public testing::GameSceneTest {
protected:
    /// `count` props of the four kinds (in turn) dropped from above into the box.
    void DropIntoBox(int count) {
        GameObject& container = Named("BoxContainer");
        const engine::Transform& kinds = Named("PropTemplates").transform();
        const Vector3 middle = container.transform().position();
        for (int i = 0; i < count; ++i) {
            GameObject& prop =
                scene.Instantiate(kinds.GetChild(dropped % 4)->gameObject(), &container.transform());
            // Layers of 5 x 5 over the box, a little jittered: small props dropped apart from each other.
            const int k = i % 25;
            prop.transform().SetPosition(
                middle + Vector3(-0.28f + 0.14f * static_cast<float>(k % 5) + spread.Range(-0.03f, 0.03f),
                                 1.0f + 0.15f * static_cast<float>(i / 25),
                                 -0.28f + 0.14f * static_cast<float>(k / 5) + spread.Range(-0.03f, 0.03f)));
            ++dropped;
        }
    }
    /// How many times each sound has played so far.
    [[nodiscard]] int Played(std::string_view clip) {
        const auto& plays = engine::AudioSystem::Of(scene).silentBackend()->plays();
        return static_cast<int>(
            std::count_if(plays.begin(), plays.end(), [&](const auto& p) { return p.clip == clip; }));
    }
    engine::Random spread{7};
    int dropped = 0;
};

TEST_F(SceneCoins, TheBoxWaitsInactiveBesideTheCoinPanel) {
    scene.Load();
    Run(5.0f);
    GameObject& boxObject = Named("Box");
    EXPECT_FALSE(boxObject.activeSelf());
    EXPECT_FALSE(log.Contains("比较金额"));  // an active box would have ended a level by now
    const Box* box = boxObject.GetComponent<Box>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->MaxPropNum, scene_values::coins::kMaxPropNum);
    EXPECT_EQ(box->moneyEndPos.get(), &Named("WalletCoin").transform());
    EXPECT_EQ(box->totalMoneyText.get(), Named("TotalMoneyText").GetComponent<engine::Text>());

    GameObject& panelObject = Named("CoinTweenPanel");
    const CoinTweenPanel* panel = panelObject.GetComponent<CoinTweenPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(box->coinTweenPanel.get(), panel);
    EXPECT_EQ(Named("DataManager").GetComponent<DataManager>()->coinTweenPanel.get(), panel);
    EXPECT_EQ(panel->tweenParentTrans.get(), panelObject.transform().Find("Coins"));
    EXPECT_EQ(panel->midTrans.get(), panelObject.transform().Find("Mid"));
    EXPECT_TRUE(panel->coinTweens.empty());
    ASSERT_TRUE(panel->coinTweenTemplate);
    EXPECT_FALSE(panel->coinTweenTemplate->activeSelf());
    EXPECT_NE(panel->coinTweenTemplate->GetComponent<CoinTween>(), nullptr);
    // Coins never take the pointer from the buttons under them.
    EXPECT_FALSE(panel->coinTweenTemplate->GetComponent<engine::Image>()->raycastTarget);
    EXPECT_FALSE(Named("CoinTweenDemo").activeSelf());
}

TEST_F(SceneCoins, MaxPropNumPropsFillTheBoxNearlyToItsRim) {
    scene.Load();
    DropIntoBox(scene_values::coins::kMaxPropNum);
    Run(6.0f);
    const engine::Transform& container = Named("BoxContainer").transform();
    const Vector3 middle = container.position();
    float top = 0.0f;
    for (int i = 1; i < container.childCount(); ++i) {
        const Vector3 p = container.GetChild(i)->position();
        EXPECT_LT(std::abs(p.x - middle.x), 0.55f) << "a prop spilled";
        EXPECT_LT(std::abs(p.z - middle.z), 0.55f) << "a prop spilled";
        top = std::max(top, p.y - middle.y);
    }
    // The box is 0.7 m tall: the pile stands well above its middle and not yet over the rim.
    EXPECT_GT(top, 0.45f);
    EXPECT_LT(top, 0.72f);
}

TEST_F(SceneCoins, AnOpenedBoxCountsFallingPropsFliesTheirCoinsAndEndsTheLevel) {
    scene.Load();
    Run(0.5f);
    Click(Named("StartBtn"));
    Run(1.0f);
    ASSERT_FALSE(Named("StartBtn").activeSelf());
    GameObject& boxObject = Named("Box");
    boxObject.SetActive(true);  // as the unload opens it
    DropIntoBox(6);
    Run(1.0f);
    const Box& box = *boxObject.GetComponent<Box>();
    EXPECT_EQ(box.propNum, 6);
    EXPECT_EQ(Read(store, PrefKeys::TotalMoney), 25);
    const CoinTweenPanel& panel = *Named("CoinTweenPanel").GetComponent<CoinTweenPanel>();
    EXPECT_EQ(panel.coinTweens.size(), 6u);
    EXPECT_EQ(Named("Coins").transform().childCount(), 6);
    Run(2.1f);
    EXPECT_FALSE(boxObject.activeSelf());
    EXPECT_EQ(log.Count("比较金额"), 1);
    EXPECT_FALSE(log.Contains("太多"));
    EXPECT_TRUE(Named("StartBtn").activeSelf());
    EXPECT_TRUE(Named("UpgradePanel").activeSelf());
    for (const auto& coin : panel.coinTweens) EXPECT_FALSE(coin->isBusy());
}

TEST_F(SceneCoins, ACatchPopsAPlusOneAndIsCountedAndTheBoxShowsWhatItCountedAndPaid) {
    scene.Load();
    Run(0.5f);
    EventCenter::Broadcast(MyEventType::StopCountTimer);  // the drop
    Run(0.1f);
    EXPECT_EQ(Played("FallSweep"), 1);
    ASSERT_TRUE(Named("CatchCounter").activeSelf());
    const engine::Text& count = *Named("CatchCounterText").GetComponent<engine::Text>();
    EXPECT_EQ(count.text, "Caught 0");

    // Two props taken by the limbs in one frame, one more in a later one.
    const engine::Transform& kinds = Named("PropTemplates").transform();
    engine::Transform& holder = Named("PropParent").transform();
    for (int i = 0; i < 3; ++i) {
        scene.Instantiate(kinds.GetChild(0)->gameObject(), &holder);
        if (i > 0) Run(0.1f);
    }
    EXPECT_EQ(count.text, "Caught 3");
    EXPECT_EQ(Played("Tick"), 2) << "a tick a frame with a catch";
    int pops = 0;
    for (const engine::Transform* pop : Named("CatchPops").transform().children())
        pops += pop->gameObject().activeSelf();
    EXPECT_EQ(pops, 3) << "a +1 for each prop";
    Run(1.0f);
    pops = 0;
    for (const engine::Transform* pop : Named("CatchPops").transform().children())
        pops += pop->gameObject().activeSelf();
    EXPECT_EQ(pops, 0) << "each +1 rises and goes";

    // The box opens: the count gives way to the results card, which follows what the box counts.
    GameObject& boxObject = Named("Box");
    boxObject.SetActive(true);
    Run(0.1f);
    EXPECT_FALSE(Named("CatchCounter").activeSelf());
    ASSERT_TRUE(Named("LevelResults").activeSelf());
    DropIntoBox(6);
    Run(1.5f);
    EXPECT_EQ(Named("LevelResultsCaught").GetComponent<engine::Text>()->text, "6 props");
    EXPECT_EQ(Named("LevelResultsCoins").GetComponent<engine::Text>()->text, "+25 coins");
    EXPECT_EQ(Played("CashIn"), 1) << "the payout at the fifth prop";
    EXPECT_GE(Played("Coin"), 1);
    Run(2.0f);  // the level ends: the start panel takes the card away
    EXPECT_TRUE(Named("StartBtn").activeSelf());
    EXPECT_FALSE(Named("LevelResults").activeSelf());
    EXPECT_EQ(Read(store, PrefKeys::TotalMoney), 25) << "the feedback pays nothing itself";
}

}  // namespace
}  // namespace game
