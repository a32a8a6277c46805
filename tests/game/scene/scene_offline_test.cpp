// The offline earnings in the game's scene: the panel "OfflineIMG" as the wallet and the player find
// it, where it lies on the screen, and a start after three hours away played with the pointer: the
// pop, the claim with its coins, the close, and the timer saving the time.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/platform/clock.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_panel.h"
#include "game/economy/data_manager.h"
#include "game/economy/offline_reward.h"
#include "game/economy/offline_timer.h"
#include "game/scene/ads_values.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;

// Fixed start time for the clock, so the expected texts and payouts don't depend on the day the
// test runs. tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the clock reads
// 03/01/2026 12:00:00.
std::tm Noon() {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 1;
    t.tm_hour = 12;
    return t;
}

// Runs the game's scene on a clock set to Noon(). The clock is added in the constructor, so it is
// in place before a test body loads the scene.
class GameSceneOffline : public GameSceneTest {
protected:
    GameSceneOffline() { scene.AddService<engine::Clock>(scene, Noon()); }

    /// A start at 03/01/2026 12:00:00, three hours after the last run saved its time.
    void StartThreeHoursLater(int32_t money, int32_t offlineLevel) {
        // The saved values have to be in the store before Load(), because the panel and the wallet
        // work from them as the scene starts. 09:00 to the clock's 12:00 gives the three hours
        // away.
        store.SetString("TheLastRunTime", "03/01/2026 09:00:00");
        store.SetInt("IsFirstTimeRun", 1);
        store.SetInt("TotalMoney", money);
        store.SetInt("OfflineLv", offlineLevel);
        scene.Load();
        Run(0.6f);  // the pop is over
    }
    // Meaningful for the panel and its parts only after the pop, since the panel starts at scale
    // zero.
    [[nodiscard]] engine::UiRect ScreenRect(std::string_view name) const {
        return Named(name).GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // Counts the coins in flight now. The panel keeps its coins in the list after they land, so
    // the list's size would not tell; empty references are skipped.
    [[nodiscard]] int Flying() const {
        int busy = 0;
        for (const auto& coin : Named("CoinTweenPanel").GetComponent<CoinTweenPanel>()->coinTweens)
            busy += coin && coin->isBusy() ? 1 : 0;
        return busy;
    }
};

// True when the rectangles share some area. The comparisons are strict, so touching edges don't
// count: x ranges 0 to 10 and 10 to 20 fail at 10 < 10.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

TEST_F(GameSceneOffline, ThePanelIsActiveAndShrunkUnderTheCanvasWiredToTheWallet) {
    // The panel's parts have names of their own (the upgrade panel's offline button has its "Offline…" too).
    for (const char* part : {"OfflineIMG", "OfflineTitle", "OfflineClock", "OfflineCaption",
                             "OfflineTimeBand", "OfflineTimerText", "OfflineClaimBtn", "OfflineClaimCoin",
                             "OfflineButtonText", "OfflineCloseBtn", "OfflineTimer"}) {
        // Named() looks objects up by name alone, so each part must exist exactly once: 0 means it
        // is missing, 2 that a lookup could find the wrong one.
        int count = 0;
        scene.ForEachObject([&](GameObject& o) { count += o.name() == part ? 1 : 0; });
        EXPECT_EQ(count, 1) << part;
    }
    // Checked before Load(), so these expectations cover what building the scene sets up, not what
    // the components do when they start.
    GameObject& panel = Named("OfflineIMG");
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(panel.transform().localScale(), engine::Vector3(0.0f));
    EXPECT_TRUE(panel.transform().IsChildOf(Named("Canvas").transform()));
    auto* reward = panel.GetComponent<OfflineReward>();
    ASSERT_NE(reward, nullptr);
    auto* wallet = Named("DataManager").GetComponent<DataManager>();
    EXPECT_EQ(reward->dataManager.get(), wallet);
    EXPECT_EQ(reward->timerText.get(), Named("OfflineTimerText").GetComponent<engine::Text>());
    EXPECT_EQ(reward->buttonText.get(), Named("OfflineButtonText").GetComponent<engine::Text>());
    EXPECT_TRUE(reward->buttonText->transform().IsChildOf(Named("OfflineClaimBtn").transform()))
        << "the payout is on the claim button";
    EXPECT_EQ(wallet->offlineClaimBtn.get(), Named("OfflineClaimBtn").GetComponent<engine::Button>());
    EXPECT_EQ(wallet->coinTweenPanel.get(), Named("CoinTweenPanel").GetComponent<CoinTweenPanel>());
    EXPECT_EQ(wallet->cashPos.get(), &Named("WalletCoin"));
    ASSERT_NE(Named("OfflineTimer").GetComponent<OfflineTimer>(), nullptr);
    EXPECT_EQ(Named("OfflineTimer").transform().parent(), &Named("Services").transform());

    // The wallet's reference to the panel is the one link checked after loading, as the wallet
    // finds it at run time.
    scene.Load();
    scene.Frame(kDt);
    EXPECT_EQ(wallet->offlineReward.get(), reward) << "the wallet found the panel before its first frame";
}

TEST_F(GameSceneOffline, OpenItLiesOnTheScreenClearOfTheWalletTheStartButtonAndTheBanner) {
    StartThreeHoursLater(0, 1);
    const engine::UiRect panel = ScreenRect("OfflineIMG");
    EXPECT_GE(panel.min.x, 0.0f);
    EXPECT_LE(panel.max().x, 540.0f);
    // The lower limit is the top of the banner's band, not the screen's edge at 0.
    EXPECT_GE(panel.min.y, ads_values::kBannerBand);
    EXPECT_LE(panel.max().y, 1200.0f);
    for (const char* other : {"Wallet", "StartBtn", "LevelText", "UpgradePanel"})
        EXPECT_FALSE(Overlap(panel, ScreenRect(other))) << other;
    for (const char* inside : {"OfflineTitle", "OfflineClock", "OfflineTimerText", "OfflineClaimBtn",
                               "OfflineButtonText", "OfflineCloseBtn"}) {
        const engine::UiRect part = ScreenRect(inside);
        // Edges may coincide here: a part flush with the card's border still counts as inside.
        EXPECT_TRUE(part.min.x >= panel.min.x && part.max().x <= panel.max().x && part.min.y >= panel.min.y &&
                    part.max().y <= panel.max().y)
            << inside << " leaves the card";
    }
    EXPECT_FALSE(Overlap(ScreenRect("OfflineTitle"), ScreenRect("OfflineCloseBtn")));
    EXPECT_FALSE(Overlap(ScreenRect("OfflineTimerText"), ScreenRect("OfflineClaimBtn")));
}

TEST_F(GameSceneOffline, ThreeHoursLaterTheClaimButtonPaysOnceAndThePanelCloses) {
    StartThreeHoursLater(500, 20);
    // The pop goes past full size on its way, so exactly 1 also shows that it has settled.
    EXPECT_FLOAT_EQ(Named("OfflineIMG").transform().localScale().x, 1.0f) << "popped open";
    EXPECT_EQ(Named("OfflineTimerText").GetComponent<engine::Text>()->text, "3 H 1 Min");
    EXPECT_EQ(Named("OfflineButtonText").GetComponent<engine::Text>()->text, "6516")
        << "offline level 20: the wallet started before the panel";

    Click(Named("OfflineClaimBtn"));
    // 500 in the wallet plus the 6516 on the button make 7016. The store has the money right at
    // the click, while the coins are still flying. The fallback -1 keeps a missing key apart from
    // an amount of 0.
    EXPECT_EQ(store.GetInt("TotalMoney", -1), 7016);
    EXPECT_EQ(Flying(), 20);
    EXPECT_FALSE(Named("OfflineClaimBtn").GetComponent<engine::Button>()->interactable);
    Click(Named("OfflineClaimBtn"));
    EXPECT_EQ(store.GetInt("TotalMoney", -1), 7016) << "a second click pays nothing";
    // The wallet's text is read only after this wait, unlike the stored amount.
    Run(1.1f);
    EXPECT_EQ(Named("TotalMoneyText").GetComponent<engine::Text>()->text, "7016");
    // A claim leaves the panel to close by itself, about 1.5 s after the click in all.
    Run(0.4f);
    EXPECT_FALSE(Named("OfflineIMG").activeSelf());
    EXPECT_TRUE(Named("StartBtn").activeInHierarchy()) << "the level starts as before";
}

TEST_F(GameSceneOffline, TheCloseButtonClosesThePanelWithoutAPayout) {
    StartThreeHoursLater(500, 1);
    Click(Named("OfflineCloseBtn"));
    // No time passes between the click and this check: closing takes effect at once, unlike after
    // a claim.
    EXPECT_FALSE(Named("OfflineIMG").activeSelf());
    // Leaves time for a late payout or coin to show before both are ruled out.
    Run(1.0f);
    EXPECT_EQ(store.GetInt("TotalMoney", -1), 500);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(GameSceneOffline, WhileOpenThePanelTakesEveryPressOffTheGameUnderIt) {
    StartThreeHoursLater(100000, 1);  // rich enough that every upgrade could be bought
    const int32_t money = store.GetInt("TotalMoney", -1);
    // The open card doesn't overlap the start button, so the panel has to stop presses beyond its
    // own rectangle as well.
    for (const char* under : {"StartBtn", "PriceBtn", "ValueBtn", "OfflineBtn"}) {
        Click(Named(under));
        Run(0.1f);
        EXPECT_TRUE(Named("StartBtn").activeInHierarchy()) << under << " reached: the level started";
        EXPECT_EQ(store.GetInt("TotalMoney", -1), money) << under << " reached: something was bought";
    }
    // The counter-check: the same click on the start button works once the panel is closed, so it
    // was the panel that held it back before.
    Click(Named("OfflineCloseBtn"));
    Run(0.5f);
    Click(Named("StartBtn"));
    Run(0.1f);
    EXPECT_FALSE(Named("StartBtn").activeInHierarchy()) << "closed, the panel lets the start through";
}

TEST_F(GameSceneOffline, TheTimerKeepsTheTimeOfTheRunningGame) {
    StartThreeHoursLater(0, 1);
    // The 09:00:00 stored for the last run is already overwritten by the running game's time.
    EXPECT_EQ(store.GetString("TheLastRunTime", ""), "03/01/2026 12:00:00");
    // Ten seconds of frames move the saved time by ten seconds, so the clock follows the scene's
    // time, not the machine's.
    Run(10.0f);
    EXPECT_EQ(store.GetString("TheLastRunTime", ""), "03/01/2026 12:00:10");
}

}  // namespace
}  // namespace game::testing
