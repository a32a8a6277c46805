// The wallet and its upgrades: what a first run shows, a purchase step by step, the labels across the
// levels (float arithmetic included), the looks by price tier, level 20 before and after a restart,
// the money the box settles, and stored values the game never writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/economy/wallet_fixture.h"

namespace game::testing {
namespace {

using Buttons = std::array<bool, 3>;
// The largest amount an int32_t wallet can hold. Tests here start from it, or just below it, to
// see that sums and labels stop at 2147483647 instead of wrapping negative.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The turn about z in degrees, from -180 to 180.
float TurnZ(const engine::Transform& transform) {
    // Folds the upper half of the circle to negative angles, so a small turn to the other side
    // reads as small: 350 becomes -10, while 180 stays 180. Without this, std::abs of a slight
    // backward wobble would look like almost a full turn.
    const float z = transform.localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// --- a first run ------------------------------------------------------------------------------------

TEST_F(WalletTest, AnEmptyStoreShowsLevelOneOfEverythingAndNoMoney) {
    DataManager& w = *Start().wallet;
    const std::vector<std::string> labels{w.price.levelText->text,    w.price.costText->text,
                                          w.price.effectText->text,   w.value.levelText->text,
                                          w.value.costText->text,     w.value.effectText->text,
                                          w.offline.levelText->text,  w.offline.costText->text,
                                          w.offline.effectText->text, w.totalMoneyText->text};
    // The first costs are 100, 150 and 200. Tests below pick their money around these three
    // numbers, so a change to one of them moves many expectations in this file.
    EXPECT_EQ(labels, (std::vector<std::string>{"Lv.1", "100", "100%", "Lv.1", "150", "5", "Lv.1", "200",
                                                "12/min", "0"}));
    EXPECT_EQ(run->Buttons(), (Buttons{false, false, false}));
    EXPECT_EQ(run->Spawned(), std::vector<std::string>{"PriceFx"});
    EXPECT_EQ(run->Look(), 0);
    EXPECT_EQ(randomProps, std::vector<int>{1});
    EXPECT_EQ(startWrites, std::vector<std::string>{"IsFirstTimeRun"})
        << "the wallet's start writes nothing; the offline panel marks the first run";
}

// The order of the captured lines is the check itself: money, what it can buy, look index and
// price level must precede the two lines about the start time and the last recorded time.
TEST_F(WalletTest, ItLogsTheMoneyWhenCreatedAndTheLookBeforeTheFirstFrame) {
    // The creation line comes with the load, before Start clears the capture: read it from a run of
    // its own.
    WalletRun first(disk, writes);
    // Declared after the run is constructed and before the scene loads, so the capture holds the
    // load and the first frame and nothing from building the scene.
    engine::Log::Capture lines;
    first.scene.Load();
    first.Frame();
    EXPECT_EQ(lines.lines(),
              (std::vector<std::string>{"0", "钱不够0", "i为：0", "priceLv:1",
                                        "程序开始时间：01/15/2026 08:30:00", "最后一次记录的时间为：0"}))
        << "the wallet starts before the offline panel that reads its level";
}

TEST_F(WalletTest, RandomPropComesBeforeTheFirstFrameOfTheOthers) {
    disk.SetInt("PriceLv", 7);
    Start();
    // Comparing the whole vector also checks the count: one call with the stored level 7, with no
    // earlier call carrying a default level.
    EXPECT_EQ(randomProps, std::vector<int>{7});
}

// --- buying -----------------------------------------------------------------------------------------

TEST_F(WalletTest, BuyingThePriceUpgradeWithExactlyItsCost) {
    // Exactly the first price cost, so the test fails if the affordability check is a strict
    // "greater than". The same amount leaves the other two buttons disabled, since they need 150
    // and 200.
    disk.SetInt("TotalMoney", 100);
    DataManager& w = *Start().wallet;
    EXPECT_EQ(run->Buttons(), (Buttons{true, false, false}));
    EXPECT_EQ(w.totalMoneyText->text, "100");
    // The start has already recorded level 1 and logged its own lines. Both are cleared so that
    // the checks below see the purchase alone.
    randomProps.clear();
    log.Clear();

    w.Price();
    EXPECT_EQ(writes, (std::vector<std::string>{"TotalMoney", "PriceMoney", "PriceLv", "PropPriceRatio"}));
    EXPECT_EQ(Stored("TotalMoney"), 0);
    // The next cost is the one just paid plus 280: 100 + 280 = 380.
    EXPECT_EQ(Stored("PriceMoney"), 380);
    EXPECT_EQ(Stored("PriceLv"), 2);
    // An exact float comparison, so the expected value is built by the same addition as the stored
    // one. The fallback -1 makes a missing key fail instead of passing as a plausible ratio.
    EXPECT_EQ(disk.GetFloat("PropPriceRatio", -1.0f), 1.0f + 0.1f);
    EXPECT_EQ(w.price.levelText->text, "Lv.2");
    EXPECT_EQ(w.price.costText->text, "380");
    EXPECT_EQ(w.price.effectText->text, "110%");
    EXPECT_EQ(randomProps, std::vector<int>{2});
    EXPECT_EQ(run->Buttons(), (Buttons{false, false, false}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"钱不够0", "i为：0", "priceLv:2",
                                                     "[VibratorManager]:VibratorEnable==False"}));

    // The wallet label rolls from 100 down to 0 over one second.
    EXPECT_EQ(w.totalMoneyText->text, "100");
    run->Run(0.5f);
    // std::stoi throws on text that does not begin with a number, so this also requires a readable
    // amount in mid-roll. The bounds are loose on purpose of the check: they hold for any easing
    // that is strictly between its ends at half time.
    const int halfway = std::stoi(w.totalMoneyText->text);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    run->Run(0.5f);
    EXPECT_EQ(w.totalMoneyText->text, "0");
    // The first effect comes from the start, the second from the purchase; the earlier one is
    // still listed.
    EXPECT_EQ(run->Spawned(), (std::vector<std::string>{"PriceFx", "PriceFx"}));
}

TEST_F(WalletTest, AShortWalletBuysNothing) {
    // One short of the cheapest upgrade, so all three calls must be refused.
    disk.SetInt("TotalMoney", 99);
    DataManager& w = *Start().wallet;
    log.Clear();
    w.Price();
    w.Value();
    w.Offline();
    // A label roll lasts a second. Without this wait a roll started by mistake could still show 99
    // when it is read below.
    run->Run(1.0f);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(w.price.levelText->text, "Lv.1");
    EXPECT_EQ(w.totalMoneyText->text, "99");
    EXPECT_EQ(randomProps, std::vector<int>{1});
}

TEST_F(WalletTest, EachPurchaseWritesItsKeysInOrder) {
    disk.SetInt("TotalMoney", 10000);
    Start();
    // The label is compared with the final amount at the end of this test, so Buy has to leave the
    // roll finished. Calling the wallet's method directly, as other tests do, returns with the
    // label still on the old amount.
    Buy(&DataManager::Value);
    EXPECT_EQ(writes, (std::vector<std::string>{"TotalMoney", "ValueMoney", "ValueLv", "OnePropValue"}));
    writes.clear();
    Buy(&DataManager::Offline);
    // Three keys here against four for the other upgrades: the offline rate has no stored effect
    // of its own and is worked out from the level.
    EXPECT_EQ(writes, (std::vector<std::string>{"TotalMoney", "OfflineMoney", "OfflineLv"}));
    EXPECT_EQ(Stored("TotalMoney"), 10000 - 150 - 200);
    EXPECT_EQ(run->wallet->totalMoneyText->text, std::to_string(10000 - 150 - 200));
}

// A purchase is saved whole: a crash or a kill can never keep the money it took without the level
// it bought, nor the level without the money.
TEST_F(WalletTest, EachPurchaseIsSavedAsOneBatch) {
    disk.SetInt("TotalMoney", 10000);
    Start();
    Buy(&DataManager::Price);
    Buy(&DataManager::Value);
    Buy(&DataManager::Offline);
    // Each inner list is one save. Comparing the nested lists catches a purchase split over two
    // saves, which the flat list of writes in the test above could not show.
    EXPECT_EQ(saves, (Saves{{"TotalMoney", "PriceMoney", "PriceLv", "PropPriceRatio"},
                            {"TotalMoney", "ValueMoney", "ValueLv", "OnePropValue"},
                            {"TotalMoney", "OfflineMoney", "OfflineLv"}}));
}

// The store may have moved on since the wallet last read it: a settlement it has not seen yet, or
// another game on the same folder that spent money or bought a level. A purchase starts from what is
// stored, so it neither gives back money spent nor loses money earned or a level bought.
TEST_F(WalletTest, APurchaseStartsFromWhatTheStoreHoldsNow) {
    struct Case {
        const char* name;
        // Written to the store after the wallet has started with 1000, so the wallet's own copy is
        // stale when the purchase begins.
        std::vector<std::pair<const char*, int32_t>> meanwhile;
        int32_t money;  // stored afterwards
        int32_t level;
        int32_t cost;
    };
    // In the third row the stored level 2 costs 380, so 900 - 380 = 520 remains, the level becomes
    // 3 and the next cost 660. In the last two rows the stored money falls short of the stored
    // cost (50 < 100 and 300 < 380): nothing is bought, yet the wallet must still take over the
    // stored money, level and cost.
    const Case cases[] = {
        {"the box settled 500 more", {{"TotalMoney", 1500}}, 1400, 2, 380},
        {"another game spent 800", {{"TotalMoney", 200}}, 100, 2, 380},
        {"another game bought the level",
         {{"TotalMoney", 900}, {"PriceLv", 2}, {"PriceMoney", 380}},
         520,
         3,
         660},
        {"another game spent nearly all", {{"TotalMoney", 50}}, 50, 1, 100},
        {"another game bought what is left",
         {{"TotalMoney", 300}, {"PriceLv", 2}, {"PriceMoney", 380}},
         300,
         2,
         380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each row. Otherwise the "PriceLv" and "PriceMoney" of one row would
        // carry over into the next, whose expectations assume level 1 at cost 100.
        disk = engine::MemorySettingsStore();
        disk.SetInt("TotalMoney", 1000);
        DataManager& w = *Start().wallet;
        for (const auto& [key, stored] : c.meanwhile) disk.SetInt(key, stored);
        w.Price();
        EXPECT_EQ(Stored("TotalMoney"), c.money);
        // The fallbacks 1 and 100 are the values of a new game. The fourth row needs them, because
        // its refused purchase leaves both keys unwritten.
        EXPECT_EQ(Stored("PriceLv", 1), c.level);
        EXPECT_EQ(Stored("PriceMoney", 100), c.cost);
        EXPECT_EQ(w.price.levelText->text, "Lv." + std::to_string(c.level));
        EXPECT_EQ(w.price.costText->text, std::to_string(c.cost));
        EXPECT_EQ(w.totalMoney, c.money);
        // The button must follow the refreshed numbers: 1400 covers the next cost 380 in the first
        // row, 520 does not cover 660 in the third.
        EXPECT_EQ(w.price.button->interactable, c.money >= c.cost);
    }
}

TEST_F(WalletTest, TwoPurchasesWithinASecondBothRollTheLabel) {
    disk.SetInt("TotalMoney", 1000);
    DataManager& w = *Start().wallet;
    w.Price();  // rolls 1000 -> 900
    run->Run(0.5f);
    w.Offline();  // rolls 900 -> 700, from the money held at the call
    // Long enough for both rolls to end. The first one was halfway to 900 when the second began,
    // so the label would show 900 if the older roll had the last word.
    run->Run(1.0f);
    EXPECT_EQ(w.totalMoneyText->text, "700");
    EXPECT_EQ(Stored("TotalMoney"), 700);
}

// --- the money the box settles ------------------------------------------------------------------------

TEST_F(WalletTest, CompareMoneyReadsWhatTheBoxSettledAndEnablesWhatItBuys) {
    DataManager& w = *Start().wallet;
    struct Case {
        int32_t money;
        Buttons enabled;
        const char* line;
    };
    // The rows sit on the edges of the costs 100, 150 and 200: 149 is one short of the value
    // upgrade, 150 pays for it exactly. The row with 99 comes last, after all buttons were
    // enabled, to show that the event also disables them again.
    for (const Case& c :
         {Case{149, {true, false, false}, "钱够149"}, Case{150, {true, true, false}, "钱够150"},
          Case{200, {true, true, true}, "钱够200"}, Case{99, {false, false, false}, "钱不够99"}}) {
        disk.SetInt("TotalMoney", c.money);
        log.Clear();
        // The event carries no amount, so the store has to be written first; the wallet picks the
        // new money up from there.
        EventCenter::Broadcast(MyEventType::CompareMoney);
        EXPECT_EQ(run->Buttons(), c.enabled) << c.money;
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(w.totalMoney, c.money);
        EXPECT_EQ(w.totalMoneyText->text, "0") << "the wallet label is not touched";
    }
}

TEST_F(WalletTest, AtLevelNineteenEveryUpgradeIsForSale) {
    // The last level from which a purchase is possible. The money is far above any cost, so a
    // disabled button in this test can come from the level alone.
    for (const char* key : {"PriceLv", "ValueLv", "OfflineLv"}) disk.SetInt(key, 19);
    disk.SetInt("TotalMoney", 100000);
    Start();
    EXPECT_EQ(run->Buttons(), (Buttons{true, true, true}));
    Buy(&DataManager::Offline);
    EXPECT_EQ(run->wallet->offline.levelText->text, "Lv.20");
    EXPECT_EQ(run->Buttons(), (Buttons{true, true, false}));
}

// --- labels across the levels -------------------------------------------------------------------------

TEST_F(WalletTest, PriceLabelsAcrossTheLevelsAccumulateTheFloatRatio) {
    // Enough for the whole climb: the 19 price purchases cost 19 * 100 + 280 * (0 + 1 + ... + 18)
    // = 49780.
    disk.SetInt("TotalMoney", 1000000);
    DataManager& w = *Start().wallet;
    struct Row {
        const char* cost;
        const char* percent;
    };
    // Ten percent per level would give 240% at level 15, but the table expects 239%. Adding 0.1f
    // again and again ends slightly below 2.4, and the label drops the fraction instead of
    // rounding it. Replacing the repeated addition by a multiplication, or rounding the label,
    // would change these rows.
    const std::map<int, Row> worked{{2, {"380", "110%"}},   {3, {"660", "120%"}},   {4, {"940", "130%"}},
                                    {5, {"1220", "140%"}},  {10, {"2620", "190%"}}, {14, {"3740", "230%"}},
                                    {15, {"4020", "239%"}}, {19, {"5140", "279%"}}, {20, {"Max", "289%"}}};
    // Counts the level reached by the purchase, so the loop buys 19 times, starting from level 1.
    for (int level = 2; level <= 20; ++level) {
        Buy(&DataManager::Price);
        // Levels without a row are bought but not compared; at() would throw for them.
        if (!worked.contains(level)) continue;
        EXPECT_EQ(w.price.costText->text, worked.at(level).cost) << level;
        EXPECT_EQ(w.price.effectText->text, worked.at(level).percent) << level;
    }
    EXPECT_EQ(w.price.levelText->text, "Lv.20");
    EXPECT_FALSE(w.price.button->interactable);
    EXPECT_EQ(randomProps.back(), 20);
}

TEST_F(WalletTest, ValueLabelsRunInHalvesFromFiveToFourteenAndAHalf) {
    disk.SetInt("TotalMoney", 1000000);
    DataManager& w = *Start().wallet;
    // Seeded with the level 1 labels before the first purchase, so index i holds what level i + 1
    // shows.
    std::vector<std::string> shown{w.value.effectText->text};
    std::vector<std::string> costs{w.value.costText->text};
    for (int level = 2; level <= 20; ++level) {
        Buy(&DataManager::Value);
        shown.push_back(w.value.effectText->text);
        costs.push_back(w.value.costText->text);
    }
    // Halves are exact in binary floating point, so 19 additions reach 14.5 without the drift seen
    // in the price percentages.
    EXPECT_EQ(shown, (std::vector<std::string>{"5",   "5.5",  "6",   "6.5",  "7",    "7.5", "8",
                                               "8.5", "9",    "9.5", "10",   "10.5", "11",  "11.5",
                                               "12",  "12.5", "13",  "13.5", "14",   "14.5"}));
    // Index 1 is level 2: 150 + 280 = 430. Index 18 is level 19: 150 + 18 * 280 = 5190. At level
    // 20 there is nothing left to buy, so the cost gives way to "Max".
    EXPECT_EQ(costs[1], "430");
    EXPECT_EQ(costs[18], "5190");
    EXPECT_EQ(costs[19], "Max");
}

TEST_F(WalletTest, ValueReadsTheStoredValueAgainBeforeAddingItsHalf) {
    disk.SetInt("TotalMoney", 1000);
    DataManager& w = *Start().wallet;
    // Set after the wallet has started with 5. A purchase that added its half to the remembered
    // value would store 5.5 here instead of 8.5.
    disk.SetFloat("OnePropValue", 8.0f);  // written meanwhile by someone else
    Buy(&DataManager::Value);
    EXPECT_EQ(w.value.effectText->text, "8.5");
    EXPECT_EQ(disk.GetFloat("OnePropValue", 0.0f), 8.5f);
}

// The offline rate right after buying a level, and at the next start on the same level.
struct OfflineRate {
    // The two rates follow different steps. After a purchase the rows fit 12 + 1.2 * level with
    // the fraction dropped: level 19 gives 34.8, shown as 34. At a start they fit 12 plus 6 for
    // each full five levels: level 19 gives 12 + 3 * 6 = 30. They agree at multiples of five.
    int level;
    const char* afterBuying;
    const char* atStart;
};

// GoogleTest finds this overload through the type's namespace and uses it to print the parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const OfflineRate& c, std::ostream* os) {
    *os << "offline level " << c.level;
}

class OfflineRates : public WalletTest, public ::testing::WithParamInterface<OfflineRate> {};

TEST_P(OfflineRates, AfterBuyingAndAtTheNextStart) {
    const OfflineRate& c = GetParam();
    // One level below the row's, so that the single purchase lands on the level under test.
    disk.SetInt("OfflineLv", c.level - 1);
    // The regular cost for that lower level, which keeps the stored pair consistent: for row 20 it
    // is level 19 at 200 + 280 * 18 = 5240.
    disk.SetInt("OfflineMoney", 200 + 280 * (c.level - 2));
    disk.SetInt("TotalMoney", 100000);
    Start();
    Buy(&DataManager::Offline);
    EXPECT_EQ(run->wallet->offline.levelText->text, "Lv." + std::to_string(c.level));
    EXPECT_EQ(run->wallet->offline.effectText->text, c.afterBuying);
    // A second start on the same store plays the part of closing and reopening the game. It
    // replaces the run, so the wallet must be reached through run again and not through an older
    // pointer.
    Start();
    EXPECT_EQ(run->wallet->offline.effectText->text, c.atStart);
}

// The generator at the end names the cases, as in "level10". GoogleTest needs these names to be
// unique and made of letters, digits or underscores, so two rows may not share a level.
INSTANTIATE_TEST_SUITE_P(
    Wallet, OfflineRates,
    ::testing::Values(OfflineRate{2, "14/min", "12/min"}, OfflineRate{3, "15/min", "12/min"},
                      OfflineRate{4, "16/min", "12/min"}, OfflineRate{5, "18/min", "18/min"},
                      OfflineRate{10, "24/min", "24/min"}, OfflineRate{15, "30/min", "30/min"},
                      OfflineRate{19, "34/min", "30/min"}, OfflineRate{20, "36/min", "36/min"}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

// --- level 20 -----------------------------------------------------------------------------------------

struct Upgrade {
    const char* name;
    void (DataManager::*buy)();
    // The qualifier is required: inside this namespace the plain name Upgrade means this test
    // struct, which hides the game's own type.
    game::Upgrade DataManager::*upgrade;
    const char* levelKey;
    const char* moneyKey;
};

void PrintTo(const Upgrade& u, std::ostream* os) {
    *os << u.name;
}

class LevelTwenty : public WalletTest, public ::testing::WithParamInterface<Upgrade> {};

TEST_P(LevelTwenty, ShowsMaxWhenBoughtAndAfterTheNextStart) {
    const Upgrade& u = GetParam();
    disk.SetInt(u.levelKey, 19);
    // Within the cost range of level 19 for each of the three upgrades, whose upper ends are 5140,
    // 5190 and 5240, so one number serves every parameter without being clamped.
    disk.SetInt(u.moneyKey, 5000);
    disk.SetInt("TotalMoney", 100000);
    DataManager* w = Start().wallet;
    Buy(u.buy);
    EXPECT_EQ((w->*u.upgrade).levelText->text, "Lv.20");
    EXPECT_EQ((w->*u.upgrade).costText->text, "Max");
    EXPECT_FALSE((w->*u.upgrade).button->interactable);
    EXPECT_EQ(Stored(u.levelKey), 20);

    // The former wallet belongs to the run that Start replaces, so the pointer is taken anew.
    w = Start().wallet;
    // The two paths write the level differently: "Lv.20" right after the purchase, a bare "20"
    // when the game starts at that level.
    EXPECT_EQ((w->*u.upgrade).levelText->text, "20");
    EXPECT_EQ((w->*u.upgrade).costText->text, "Max");
    EXPECT_FALSE((w->*u.upgrade).button->interactable);
    // The other two are still for sale.
    const Buttons enabled = run->Buttons();
    // The other two are still at level 1, and 95000 is left in the wallet.
    EXPECT_EQ(std::count(enabled.begin(), enabled.end(), true), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Wallet, LevelTwenty,
    ::testing::Values(Upgrade{"price", &DataManager::Price, &DataManager::price, "PriceLv", "PriceMoney"},
                      Upgrade{"value", &DataManager::Value, &DataManager::value, "ValueLv", "ValueMoney"},
                      Upgrade{"offline", &DataManager::Offline, &DataManager::offline, "OfflineLv",
                              "OfflineMoney"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the looks ----------------------------------------------------------------------------------------

TEST_F(WalletTest, ANewLookEveryFifthPriceLevelWithItsOwnEffect) {
    disk.SetInt("PriceLv", 4);
    // The regular cost at level 4: 100 + 3 * 280.
    disk.SetInt("PriceMoney", 940);
    disk.SetInt("TotalMoney", 100000);
    WalletRun& r = Start();
    EXPECT_EQ(r.Look(), 0);
    Buy(&DataManager::Price);  // level 5
    EXPECT_EQ(r.Look(), 1);
    EXPECT_EQ(r.Spawned(), (std::vector<std::string>{"PriceFx", "NewLookFx"}));
    // Children keep the order in which they were spawned: 0 is the effect of the start, 1 the new
    // look's, 2 the one from the purchase of level 6. The new look's effect is scaled down to 0.8,
    // the ordinary one keeps scale 1.
    EXPECT_EQ(r.fxPos->transform().GetChild(1)->localScale(), engine::Vector3(0.8f));
    Buy(&DataManager::Price);  // level 6
    EXPECT_EQ(r.Look(), 1);
    EXPECT_EQ(r.Spawned(), (std::vector<std::string>{"PriceFx", "NewLookFx", "PriceFx"}));
    EXPECT_EQ(r.fxPos->transform().GetChild(2)->localScale(), engine::Vector3(1.0f));
}

struct LookAt {
    // The look is the price level divided by five without remainder, so 9 gives 1 and 10 gives 2.
    // The new look's effect appears just on the multiples of five; a start at level 9 wears look 1
    // but spawns the ordinary effect.
    int32_t priceLv;
    int look;
    const char* effect;
};

void PrintTo(const LookAt& c, std::ostream* os) {
    *os << "price level " << c.priceLv;
}

class LookAtStart : public WalletTest, public ::testing::WithParamInterface<LookAt> {};

TEST_P(LookAtStart, FollowsThePriceTier) {
    const LookAt& c = GetParam();
    disk.SetInt("PriceLv", c.priceLv);
    WalletRun& r = Start();
    EXPECT_EQ(r.Look(), c.look);
    EXPECT_EQ(r.Spawned(), std::vector<std::string>{c.effect});
    // The logged index is the same whole division, which ties the line to the look checked above.
    EXPECT_EQ(log.Count("i为：" + std::to_string(c.priceLv / 5)), 1);
}

INSTANTIATE_TEST_SUITE_P(Wallet, LookAtStart,
                         ::testing::Values(LookAt{1, 0, "PriceFx"}, LookAt{4, 0, "PriceFx"},
                                           LookAt{5, 1, "NewLookFx"}, LookAt{9, 1, "PriceFx"},
                                           LookAt{10, 2, "NewLookFx"}, LookAt{14, 2, "PriceFx"},
                                           LookAt{15, 3, "NewLookFx"}, LookAt{19, 3, "PriceFx"},
                                           LookAt{20, 4, "NewLookFx"}),
                         [](const auto& info) { return "level" + std::to_string(info.param.priceLv); });

TEST_F(WalletTest, EachPurchasePlaysItsOwnEffect) {
    disk.SetInt("PriceLv", 4);
    disk.SetInt("PriceMoney", 940);
    disk.SetInt("TotalMoney", 100000);
    WalletRun& r = Start();
    EXPECT_FALSE(r.valueFx->isPlaying());
    EXPECT_FALSE(r.offlineFx->isPlaying());
    // The wallet's methods are called directly in this test, with no frame in between, so the
    // effects are checked as they begin and before they could run out.
    r.wallet->Price();  // level 5: the new look's effect, spawned, plays as it appears
    auto* newLook = r.fxPos->transform().GetChild(1)->gameObject().GetComponent<engine::ParticleEffect>();
    // ASSERT and not EXPECT, because the next line dereferences the pointer and the test has to
    // stop if the effect is missing.
    ASSERT_NE(newLook, nullptr);
    EXPECT_TRUE(newLook->isPlaying());
    EXPECT_FALSE(r.fx->GetComponent<engine::ParticleEffect>()->isPlaying()) << "the template stays still";
    r.wallet->Value();
    EXPECT_TRUE(r.valueFx->isPlaying());
    EXPECT_FALSE(r.offlineFx->isPlaying());
    r.wallet->Offline();
    EXPECT_TRUE(r.offlineFx->isPlaying());
}

// --- the pops -----------------------------------------------------------------------------------------

TEST_F(WalletTest, APricePurchasePulsesTheAxis) {
    disk.SetInt("TotalMoney", 100);
    WalletRun& r = Start();
    r.wallet->Price();
    r.Run(0.2f);
    // The pulse is at its peak of 0.12 after 0.2 s and back at the resting scale 0.1 by 0.35 s. A
    // change to the length of either half moves these two sampling points.
    EXPECT_NEAR(r.axis->transform().localScale().x, 0.12f, 1e-4f);
    r.Run(0.15f);
    EXPECT_FLOAT_EQ(r.axis->transform().localScale().x, 0.1f);
}

TEST_F(WalletTest, TheValueImagePopsWobblesAndGoes) {
    disk.SetInt("TotalMoney", 150);
    WalletRun& r = Start();
    engine::Transform& img = r.valueImg->transform();
    r.wallet->Value();
    float largest = 0.0f, widestTurn = 0.0f;
    // Sampled frame by frame because the widest turn falls somewhere inside the span; a single
    // look at the end would miss the wobble.
    for (int i = 0; i < 42; ++i) {  // 0.7 s: grown, wobbled, held
        r.Frame();
        largest = std::max(largest, img.localScale().x);
        widestTurn = std::max(widestTurn, std::abs(TurnZ(img)));
    }
    EXPECT_NEAR(largest, 1.2f, 1e-4f);
    EXPECT_GT(widestTurn, 10.0f);
    // Still at full size after 0.7 s: the largest scale was held and not just passed through. The
    // shrink to zero has to fit into the 0.2 s that follow.
    EXPECT_NEAR(img.localScale().x, 1.2f, 1e-4f);
    r.Run(0.2f);
    EXPECT_EQ(img.localScale(), engine::Vector3(0.0f));
    EXPECT_NEAR(TurnZ(img), 0.0f, 1e-3f);
}

// --- stored values the game never writes ----------------------------------------------------------------

TEST_F(WalletTest, APriceLevelPastTheLooksWearsTheLastWithOneWarning) {
    // Divided by five, 25 would give look 5, one past the last look 4, and the larger levels would
    // reach far beyond. Clamped to level 20 they all give 4.
    for (const int32_t level : {25, 1000, kIntMax}) {
        disk.SetInt("PriceLv", level);
        WalletRun& r = Start();
        EXPECT_EQ(r.Look(), 4) << level;
        int warnings = 0;
        for (const std::string& line : log.lines()) warnings += line.starts_with("warning: ") ? 1 : 0;
        EXPECT_EQ(warnings, 1) << level;
        EXPECT_TRUE(log.Contains("price level " + std::to_string(level))) << level;
        EXPECT_FALSE(r.wallet->price.button->interactable);
    }
}

TEST_F(WalletTest, MoneyNeverWrapsPastTheLimit) {
    // A catch the last run left unpaid, on a wallet near the limit: the wallet stops at the limit.
    disk.SetInt("TotalMoney", kIntMax - 10);
    // The wallet has room for 10 of these 100. It stops at the limit, and the pending amount is
    // still cleared to 0, so the other 90 are not carried over to a later start.
    disk.SetInt("PendingMoney", 100);
    DataManager& w = *Start().wallet;
    EXPECT_EQ(Stored("TotalMoney"), kIntMax);
    EXPECT_EQ(w.totalMoneyText->text, std::to_string(kIntMax));
    EXPECT_EQ(Stored("PendingMoney"), 0);
}

// A store the game never wrote (edited by hand, or damaged): each level and cost outside what the game
// gives is played clamped, with one warning line, and the money buys no more than the game's own
// values would have sold. Before, a negative cost paid, "PriceLv" INT_MIN sold 844 levels, and
// "OfflineLv" past 20 paid past level 20's rate.
TEST_F(WalletTest, StoredLevelsAndCostsOutsideTheGamesRangeArePlayedClamped) {
    struct Case {
        const char* name;
        const char* key;
        int32_t stored;
        const char* otherKey;  // a value in range beside it, or null
        int32_t other;
        int32_t money;
        // Pointers to members let one loop drive three upgrades: this one picks the upgrade to
        // inspect, the next one the purchase to call.
        game::Upgrade DataManager::*upgrade;
        void (DataManager::*buy)();
        int32_t level;  // as played
        int32_t cost;
        const char* warning;
        int purchases;  // what the money buys, one click after another
        int32_t moneyLeft;
    };
    constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    // The price of going from level 1 to 20: nineteen times the base 100, plus 280 for each step
    // already taken, 0 + 1 + ... + 18 = 171. That makes 1900 + 47880 = 49780.
    constexpr int32_t kNineteenPriceLevels = 19 * 100 + 280 * (18 * 19 / 2);
    // A cost may lie between the first cost and first + 280 * (level - 1), so value level 5 allows
    // 150 to 1270. A cost inside the range is kept and grows by 280 from there: in the last row
    // 1000 pays 200 and then 480, and the 320 left do not reach 760.
    const Case cases[] = {
        {"price level INT_MIN", "PriceLv", kIntMin, nullptr, 0, kIntMax, &DataManager::price,
         &DataManager::Price, 1, 100,
         "the stored price level -2147483648 (\"PriceLv\") is outside 1 to 20; playing 1", 19,
         kIntMax - kNineteenPriceLevels},
        {"value level -3", "ValueLv", -3, nullptr, 0, 1000, &DataManager::value, &DataManager::Value, 1, 150,
         "the stored value level -3 (\"ValueLv\") is outside 1 to 20; playing 1", 2, 1000 - 150 - 430},
        {"offline level 21", "OfflineLv", 21, nullptr, 0, kIntMax, &DataManager::offline,
         &DataManager::Offline, 20, 200,
         "the stored offline level 21 (\"OfflineLv\") is outside 1 to 20; playing 20", 0, kIntMax},
        {"offline level INT_MAX", "OfflineLv", kIntMax, nullptr, 0, kIntMax, &DataManager::offline,
         &DataManager::Offline, 20, 200,
         "the stored offline level 2147483647 (\"OfflineLv\") is outside 1 to 20; playing 20", 0, kIntMax},
        {"a negative price cost with no money", "PriceMoney", -5, nullptr, 0, 0, &DataManager::price,
         &DataManager::Price, 1, 100,
         "the stored price cost -5 (\"PriceMoney\") is outside 100 to 100 for level 1; playing 100", 0, 0},
        {"a price cost at the limit", "PriceMoney", kIntMax, nullptr, 0, kIntMax, &DataManager::price,
         &DataManager::Price, 1, 100,
         "the stored price cost 2147483647 (\"PriceMoney\") is outside 100 to 100 for level 1; playing 100",
         19, kIntMax - kNineteenPriceLevels},
        {"a cost above its level's", "ValueMoney", 99999, "ValueLv", 5, 2000, &DataManager::value,
         &DataManager::Value, 5, 1270,
         "the stored value cost 99999 (\"ValueMoney\") is outside 150 to 1270 for level 5; playing 1270", 1,
         2000 - 1270},
        {"a cost below the first", "OfflineMoney", 50, "OfflineLv", 3, 1000, &DataManager::offline,
         &DataManager::Offline, 3, 200,
         "the stored offline cost 50 (\"OfflineMoney\") is outside 200 to 760 for level 3; playing 200", 2,
         1000 - 200 - 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        disk = engine::MemorySettingsStore();
        // Stored before the run starts, since the levels and costs are clamped, and the warnings
        // logged, as the wallet loads.
        disk.SetInt(c.key, c.stored);
        if (c.otherKey) disk.SetInt(c.otherKey, c.other);
        disk.SetInt("TotalMoney", c.money);
        DataManager& w = *Start().wallet;
        // A reference into the live wallet, so the loop below sees the level change with each
        // click.
        const game::Upgrade& upgrade = w.*c.upgrade;
        EXPECT_EQ(upgrade.level, c.level);
        EXPECT_EQ(upgrade.cost, c.cost);
        EXPECT_EQ(upgrade.levelText->text, c.level == 20 ? "20" : "Lv." + std::to_string(c.level));
        EXPECT_EQ(upgrade.costText->text, c.level == 20 ? "Max" : std::to_string(c.cost));
        int warnings = 0;
        for (const std::string& line : log.lines()) warnings += line.starts_with("warning: ") ? 1 : 0;
        // Exactly one: clamping a level must not bring a second complaint about the cost that goes
        // with it.
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.Contains(std::string("warning: DataManager: ") + c.warning));

        int purchases = 0;
        // More clicks than the 19 purchases a full climb allows, so a wallet that kept selling
        // past level 20 would be noticed.
        for (int click = 0; click < 30; ++click) {
            const int32_t before = upgrade.level;
            (w.*c.buy)();
            // Counted by the change of level, so a refused click adds nothing.
            purchases += upgrade.level != before ? 1 : 0;
        }
        EXPECT_EQ(purchases, c.purchases);
        EXPECT_EQ(Stored("TotalMoney"), c.moneyLeft);
        EXPECT_LE(upgrade.level, 20);
    }
}

TEST_F(WalletTest, AbsurdStoredLevelsAndEffectsKeepTheGameRunning) {
    disk.SetInt("PriceLv", std::numeric_limits<int32_t>::min());
    disk.SetInt("ValueLv", -3);
    // NaN and infinity have no nearest value in range, so they are replaced by the first level's
    // effect, 100% and 5, instead of being clamped.
    disk.SetFloat("PropPriceRatio", std::numeric_limits<float>::quiet_NaN());
    disk.SetFloat("OnePropValue", std::numeric_limits<float>::infinity());
    disk.SetInt("TotalMoney", 1000);
    DataManager& w = *Start().wallet;
    EXPECT_EQ(w.price.effectText->text, "100%");
    EXPECT_EQ(w.value.effectText->text, "5");
    EXPECT_TRUE(log.Contains("\"PropPriceRatio\" is not a finite number"));
    EXPECT_TRUE(log.Contains("\"OnePropValue\" is not a finite number"));
    EXPECT_EQ(run->Look(), 0);
    Buy(&DataManager::Value);
    // The purchase builds on the replacement and not on the stored infinity: 5 + 0.5. Adding to
    // infinity would have written infinity back.
    EXPECT_EQ(disk.GetFloat("OnePropValue", 0.0f), 5.5f);
    Buy(&DataManager::Price);
    EXPECT_EQ(disk.GetFloat("PropPriceRatio", 0.0f), 1.1f);

    // A ratio too large for a whole number reads at the limit.
    disk.SetFloat("PropPriceRatio", 1e30f);
    // Converting a float beyond the int range is undefined behaviour in C++, so the percentage has
    // to be limited before the conversion.
    EXPECT_EQ(Start().wallet->price.effectText->text, std::to_string(kIntMax) + "%");
}

// --- lifetime -----------------------------------------------------------------------------------------

TEST_F(WalletTest, DestroyedItStopsListeningAndItsRollIsHarmless) {
    disk.SetInt("TotalMoney", 500);
    WalletRun& r = Start();
    r.wallet->Price();
    // Destroyed while the label's one-second roll from 500 to 400 is still under way.
    r.scene.Destroy(r.wallet->gameObject());
    r.Frame();
    // Delivers the event after the wallet is gone. A listener left registered would be called on a
    // destroyed object.
    EXPECT_NO_THROW(EventCenter::Broadcast(MyEventType::CompareMoney));
    r.Run(1.0f);
    // The label lives on an object of its own, so the roll outlasts the wallet and still ends at
    // 500 - 100. The roll may therefore not reach back into the wallet while it runs.
    EXPECT_EQ(r.scene.Find("TotalMoney")->GetComponent<engine::Text>()->text, "400");
}

}  // namespace
}  // namespace game::testing
