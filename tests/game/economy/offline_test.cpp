// The offline earnings: the saved time's text and its strict reading, the minutes between two
// readings, the payout of a start after a time away (the cap, the offline level, texts that do not
// read, a time ahead of the clock), the first start, the pop, the claim and the close, and the timer
// that saves the time. Runs on the wallet's scene (wallet_fixture.h), with a coin panel under a canvas
// and the timer added.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/economy/coin_tween.h"
#include "game/economy/coin_tween_panel.h"
#include "game/economy/local_date_time.h"
#include "game/economy/offline_reward.h"
#include "game/economy/offline_timer.h"
#include "tests/game/economy/wallet_fixture.h"

namespace game::testing {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Builds a reading from fields that must name a real date and time. ASSERT_TRUE cannot be used in
// a function that returns a value, so a bad date is reported by EXPECT_TRUE and the test goes on
// with the default reading, the start of year 1.
LocalDateTime At(int year, int month, int day, int hour, int minute, int second, int microsecond = 0) {
    const std::optional<LocalDateTime> reading =
        LocalDateTime::FromFields(year, month, day, hour, minute, second, microsecond);
    EXPECT_TRUE(reading) << year << "-" << month << "-" << day;
    return reading.value_or(LocalDateTime());
}

// --- the saved time's text ----------------------------------------------------------------------------

TEST(LocalDateTimeText, MonthDayYearThenTheTimeEveryFieldButTheYearWithTwoDigits) {
    struct Case {
        LocalDateTime reading;
        const char* text;
    };
    const Case cases[] = {
        {At(2024, 12, 18, 9, 7, 5), "12/18/2024 09:07:05"},
        {At(2026, 1, 5, 0, 0, 0), "01/05/2026 00:00:00"},
        {At(2024, 2, 29, 23, 59, 59, 999'999), "02/29/2024 23:59:59"},
        {At(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
        {LocalDateTime(), "01/01/0001 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reading.ToString(), c.text);
        // The pattern reads the written text back, to the second.
        const std::optional<LocalDateTime> back = LocalDateTime::ParseExact(c.text);
        // ASSERT rather than EXPECT, because the next line dereferences the optional and must not
        // be reached when the text was refused.
        ASSERT_TRUE(back) << c.text;
        // The text has no fraction, so what a round trip loses is exactly the part below one
        // second: 999'999 microseconds for the leap day case, 0 for the others.
        EXPECT_EQ(c.reading.microseconds() - back->microseconds(), c.reading.microseconds() % 1'000'000);
    }
}

// One-digit and two-digit fields may be mixed within one text, but the year keeps its four digits
// even when it is 1, as in "1/1/0001".
TEST(LocalDateTimeText, ThePatternTakesOneOrTwoDigitsAndAFourDigitYear) {
    struct Case {
        const char* text;
        LocalDateTime reading;
    };
    const Case cases[] = {
        {"12/18/2024 9:7:5", At(2024, 12, 18, 9, 7, 5)},       {"1/2/2024 03:04:05", At(2024, 1, 2, 3, 4, 5)},
        {"01/02/2024 3:4:5", At(2024, 1, 2, 3, 4, 5)},         {"2/29/2024 0:0:0", At(2024, 2, 29, 0, 0, 0)},
        {"12/31/9999 23:59:59", At(9999, 12, 31, 23, 59, 59)}, {"1/1/0001 0:0:0", LocalDateTime()},
    };
    // Compares the optional with a plain reading: an empty optional equals no reading, so a
    // refused text fails here too, even where the expected value is the default reading.
    for (const Case& c : cases) EXPECT_EQ(LocalDateTime::ParseExact(c.text), c.reading) << c.text;
}

TEST(LocalDateTimeText, AnythingElseDoesNotMatch) {
    // Each text has to give an empty optional, not the default reading. "1/1/0001 0:0:0" is a
    // valid text for that default, so only the empty optional tells a refusal from year 1.
    for (const char* text : {
             "18/12/2024 09:07:05",        // day first: there is no month 18
             "12/18/2024 9:07:05 AM",      // a 12-hour time
             "12/18/2024 09:07 PM",        //
             "12/18/24 09:07:05",          // a two-digit year
             "12/18/02024 09:07:05",       // five
             "012/18/2024 09:07:05",       // three digits of month
             "2024-12-18 09:07:05",        // another order and separators
             "12-18-2024 09:07:05",        //
             "12/18/2024T09:07:05",        //
             "12/18/2024  09:07:05",       // two spaces
             " 12/18/2024 09:07:05",       // anything before
             "12/18/2024 09:07:05 ",       // or after
             "12/18/2024 09:07:05.5",      //
             "12/18/2024 09:07",           // no seconds
             "2/29/2023 00:00:00",         // no such day
             "4/31/2024 00:00:00",         //
             "0/1/2024 0:0:0",             //
             "13/1/2024 0:0:0",            //
             "12/18/0000 00:00:00",        // before year 1
             "12/18/2024 24:00:00",        // no such time
             "12/18/2024 23:60:00",        //
             "12/18/2024 23:59:60",        //
             "\xef\xbc\x91/1/2024 0:0:0",  // a full-width digit
             "0",                          //
             "",
         })
        EXPECT_EQ(LocalDateTime::ParseExact(text), std::nullopt) << '"' << text << '"';
}

// The count is a distance without a sign, cut to whole minutes: 59.999999 seconds give 0, 60
// seconds give 1, and swapping start and end changes nothing. The cap of 240 and the extra minute
// belong to the payout and are not part of this result.
TEST(GetDeltaMinutes, WholeMinutesTruncatedEitherWayRound) {
    struct Case {
        LocalDateTime start, end;
        int32_t minutes;
    };
    const LocalDateTime noon = At(2026, 1, 15, 12, 0, 0);
    const Case cases[] = {
        {noon, noon, 0},
        {noon, At(2026, 1, 15, 12, 0, 59, 999'999), 0},
        {noon, At(2026, 1, 15, 12, 1, 0), 1},
        {noon, At(2026, 1, 15, 13, 0, 59), 60},
        {At(2026, 1, 15, 13, 0, 59), noon, 60},  // a clock set back counts by the distance
        {At(2025, 12, 31, 23, 59, 0), At(2026, 1, 1, 0, 1, 0), 2},
        {At(2024, 2, 28, 12, 0, 0), At(2024, 3, 1, 12, 0, 0), 2 * 1440},  // a leap day between
        {LocalDateTime(), At(2026, 1, 15, 8, 30, 0), 1'065'067'710},
        // Year 1 to year 9999 is more minutes than 32 bits hold: the count stops at the top.
        {LocalDateTime(), At(9999, 12, 31, 23, 59, 59), kIntMax},
        {At(9999, 12, 31, 23, 59, 59), LocalDateTime(), kIntMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineReward::GetDeltaMinutes(c.start, c.end), c.minutes)
            << c.start.ToString() << " -> " << c.end.ToString();
}

// --- a start after a time away ------------------------------------------------------------------------

class OfflineTest : public WalletTest {
protected:
    // The clock of every start below.
    static constexpr int kYear = 2026, kMonth = 1, kDay = 15, kHour = 8, kMinute = 30;

    // The hook is set in the constructor so that it is in place before a test body makes its first
    // start. It captures the fixture, whose pointers it fills in for the run it is given.
    OfflineTest() {
        beforeLoad = [this](WalletRun& r) { AddCoinsAndTimer(r); };
    }

    // A start at 01/15/2026 08:30:00 after a run that saved `saved` (nothing for "0"), with the game
    // started before and the offline upgrade at `level`.
    WalletRun& StartAfter(const std::string& saved, int32_t level = 1) {
        // "0" only skips the write. It does not remove a time that an earlier start left on the
        // disk, so a test that starts more than once has to empty the store itself.
        if (saved != "0") disk.SetString("TheLastRunTime", saved);
        // With this mark the start pops the panel. Without it the payout is still computed, but
        // the panel stays at scale 0.
        disk.SetInt("IsFirstTimeRun", 1);
        disk.SetInt("OfflineLv", level);
        return Start(LocalTime(kYear, kMonth, kDay, kHour, kMinute, 0));
    }

    // The coin flight panel under a canvas (the scene's layout), and the timer.
    void AddCoinsAndTimer(WalletRun& r) {
        // Everything here is created in the scene of the run passed in, and the fixture's pointers
        // are overwritten, so after a second start they refer to the newest run only.
        engine::Scene& s = r.scene;
        s.AddService<engine::Screen>(540, 1200);
        s.AddService<engine::Input>(s);
        s.AddService<engine::UiSystem>(s);
        engine::Canvas& canvas =
            engine::CreateUiObject(s, "Canvas").gameObject().AddComponent<engine::Canvas>();
        engine::RectTransform& panelRect = engine::CreateUiObject(s, "CoinTweenPanel", &canvas.transform());
        panelRect.SetSize({540.0f, 1200.0f});
        engine::CreateUiObject(s, "Coins", &panelRect.transform());
        // Kept because the coins' control points are checked as offsets from this object's
        // position.
        mid = &engine::CreateUiObject(s, "Mid", &panelRect.transform());
        engine::RectTransform& coin = engine::CreateUiObject(s, "CoinTemplate", &canvas.transform());
        coin.gameObject().AddComponent<engine::Image>().raycastTarget = false;
        coin.gameObject().AddComponent<CoinTween>();
        // The template itself stays inactive; the coins that fly are the ones listed in the
        // panel's coinTweens.
        coin.gameObject().SetActive(false);
        coins = &panelRect.gameObject().AddComponent<CoinTweenPanel>();
        coins->coinTweenTemplate = &coin.gameObject();
        // The wallet gets the coin panel here, before the run's first frame, so a claim made right
        // after the start already has coins to send.
        r.wallet->coinTweenPanel = coins;
        timer = &s.CreateObject("OfflineTimer").AddComponent<OfflineTimer>();
    }

    // Collects the coins in flight at this moment. The pointers are borrowed from the scene and
    // hold only as long as the current run does; empty references in the list are skipped.
    [[nodiscard]] std::vector<CoinTween*> Flying() const {
        std::vector<CoinTween*> busy;
        for (const engine::Ref<CoinTween>& coin : coins->coinTweens)
            if (coin && coin->isBusy()) busy.push_back(coin.get());
        return busy;
    }
    // The lines the offline panel wrote at the start.
    [[nodiscard]] std::vector<std::string> PanelLines() const {
        // A copy, because the result is cut out of it by iterators. It runs from the first line
        // that begins with the start time's label to the end of the log, so a line logged later by
        // anything else would show up in the comparison too. With no such line the result is
        // empty.
        std::vector<std::string> lines = log.lines();
        const auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            // Searching backwards from position 0 can only match at position 0, which makes this a
            // test for a prefix.
            return line.rfind("程序开始时间：", 0) == 0;
        });
        return {first, lines.end()};
    }
    [[nodiscard]] std::string StoredText(std::string_view key) const {
        // The fallback text keeps a missing key apart from a key that holds an empty text.
        return disk.GetString(key, "(absent)");
    }

    // These three are null until the first start and are owned by the run's scene, not by the
    // fixture.
    CoinTweenPanel* coins = nullptr;
    engine::RectTransform* mid = nullptr;
    OfflineTimer* timer = nullptr;
};

TEST_F(OfflineTest, TheMinutesAwayPlusOneAtMost240PaidAtTheOfflineLevel) {
    struct Case {
        const char* name;
        const char* saved;
        int32_t level;
        const char* timeLabel;
        int32_t payout;
        const char* lastRunLine;
        const char* minutesLine;
    };
    // The minutes are the whole minutes away plus one, at most 240: 05:30 to 08:30 is 180, so 181.
    // The payouts fit minutes x (2 + 0.2 x level), truncated, then times 6, with the level held to
    // at most 20. For 239 minutes at level 1 that is 525.8, cut to 525, and 525 x 6 = 3150.
    // Truncating after the 6 would give 3154. The year 9999 row starts from a count already at the
    // 32-bit top, so adding the one must not wrap.
    const Case cases[] = {
        {"restarted within the minute", "01/15/2026 08:29:40", 1, "0 H 1 Min", 12,
         "theLastRunTime01/15/2026 08:29:40", "待机总时间差(分钟)：1（0小时1分钟），待机奖励：12"},
        {"closed for 30 minutes", "01/15/2026 08:00:00", 1, "0 H 31 Min", 408,
         "theLastRunTime01/15/2026 08:00:00", "待机总时间差(分钟)：31（0小时31分钟），待机奖励：408"},
        {"closed for 3 hours", "01/15/2026 05:30:00", 1, "3 H 1 Min", 2388,
         "theLastRunTime01/15/2026 05:30:00", "待机总时间差(分钟)：181（3小时1分钟），待机奖励：2388"},
        // The cap's edge: 238, 239 and 240 whole minutes away.
        {"239 minutes: under the cap", "01/15/2026 04:32:00", 1, "3 H 59 Min", 3150,
         "theLastRunTime01/15/2026 04:32:00", "待机总时间差(分钟)：239（3小时59分钟），待机奖励：3150"},
        {"240 minutes: at the cap", "01/15/2026 04:31:00", 1, "4 H 0 Min", 3168,
         "theLastRunTime01/15/2026 04:31:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        {"241 minutes: one over the cap", "01/15/2026 04:30:00", 1, "4 H 0 Min", 3168,
         "theLastRunTime01/15/2026 04:30:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        {"closed for 5 hours: the cap", "01/15/2026 03:30:00", 1, "4 H 0 Min", 3168,
         "theLastRunTime01/15/2026 03:30:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        {"closed for a day", "1/14/2026 8:30:00", 1, "4 H 0 Min", 3168, "theLastRunTime01/14/2026 08:30:00",
         "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        {"a day at level 20", "01/14/2026 08:30:00", 20, "4 H 0 Min", 8640,
         "theLastRunTime01/14/2026 08:30:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：8640"},
        {"10 minutes at level 2", "01/15/2026 08:21:00", 2, "0 H 10 Min", 144,
         "theLastRunTime01/15/2026 08:21:00", "待机总时间差(分钟)：10（0小时10分钟），待机奖励：144"},
        {"an hour at level 5", "01/15/2026 07:31:00", 5, "1 H 0 Min", 1080,
         "theLastRunTime01/15/2026 07:31:00", "待机总时间差(分钟)：60（1小时0分钟），待机奖励：1080"},
        {"181 minutes at level 10", "01/15/2026 05:30:00", 10, "3 H 1 Min", 4344,
         "theLastRunTime01/15/2026 05:30:00", "待机总时间差(分钟)：181（3小时1分钟），待机奖励：4344"},
        {"a minute at level 20", "01/15/2026 08:30:00", 20, "0 H 1 Min", 36,
         "theLastRunTime01/15/2026 08:30:00", "待机总时间差(分钟)：1（0小时1分钟），待机奖励：36"},
        // A clock set back: the distance counts, to the microsecond (the start runs 1/60 s after
        // 08:30:00, so the distance is a little under 30 minutes).
        {"saved 30 minutes ahead of the clock", "01/15/2026 09:00:00", 1, "0 H 30 Min", 396,
         "theLastRunTime01/15/2026 09:00:00", "待机总时间差(分钟)：30（0小时30分钟），待机奖励：396"},
        {"saved in year 9999", "12/31/9999 23:59:59", 1, "4 H 0 Min", 3168,
         "theLastRunTime12/31/9999 23:59:59", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        // Texts that do not read count as year 1: the cap.
        {"a day-first date", "15/01/2026 08:29:40", 1, "4 H 0 Min", 3168, "theLastRunTime01/01/0001 00:00:00",
         "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        {"a 12-hour time", "1/15/2026 8:29:40 AM", 1, "4 H 0 Min", 3168, "theLastRunTime01/01/0001 00:00:00",
         "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168"},
        {"a broken text at level 20", "garbage", 20, "4 H 0 Min", 8640, "theLastRunTime01/01/0001 00:00:00",
         "待机总时间差(分钟)：240（4小时0分钟），待机奖励：8640"},
        // A stored level the game never reaches pays what level 20 pays.
        {"a day at level 21", "01/14/2026 08:30:00", 21, "4 H 0 Min", 8640,
         "theLastRunTime01/14/2026 08:30:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：8640"},
        {"a day at level 100", "01/14/2026 08:30:00", 100, "4 H 0 Min", 8640,
         "theLastRunTime01/14/2026 08:30:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：8640"},
        {"a day at the largest level", "01/14/2026 08:30:00", kIntMax, "4 H 0 Min", 8640,
         "theLastRunTime01/14/2026 08:30:00", "待机总时间差(分钟)：240（4小时0分钟），待机奖励：8640"},
        {"181 minutes at level two billion", "01/15/2026 05:30:00", 2'000'000'000, "3 H 1 Min", 6516,
         "theLastRunTime01/15/2026 05:30:00", "待机总时间差(分钟)：181（3小时1分钟），待机奖励：6516"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the store so that neither the time the previous case's timer may have saved nor
        // its level reaches this one.
        disk = engine::MemorySettingsStore();
        const OfflineReward& reward = *StartAfter(c.saved, c.level).offlineReward;
        EXPECT_EQ(reward.timerText->text, c.timeLabel);
        EXPECT_EQ(reward.buttonText->text, std::to_string(c.payout));
        EXPECT_EQ(reward.offlineRewardMoney, c.payout);
        EXPECT_EQ(PanelLines(), (std::vector<std::string>{"程序开始时间：01/15/2026 08:30:00", c.lastRunLine,
                                                          c.minutesLine}));
        // The store was emptied above and no money was put in, so -999 stands for a key that is
        // absent: the start did not even write a zero.
        EXPECT_EQ(Stored("TotalMoney"), -999) << "nothing is paid before the claim";
    }
}

TEST_F(OfflineTest, TheFirstStartEverPaysNothingAndDoesNotPop) {
    // Nothing is stored, so the panel logs its start time and the missing last time and stops
    // there: no line with minutes follows, and both labels keep the texts they had in the scene.
    Start(LocalTime(2026, 1, 15, 8, 30, 0));
    const OfflineReward& reward = *run->offlineReward;
    EXPECT_EQ(PanelLines(),
              (std::vector<std::string>{"程序开始时间：01/15/2026 08:30:00", "最后一次记录的时间为：0"}));
    EXPECT_EQ(reward.offlineRewardMoney, 0);
    EXPECT_EQ(reward.timerText->text, "scene time");
    EXPECT_EQ(reward.buttonText->text, "scene payout");
    // The field keeps the value read at the start, 0, while the store already holds 1 for the next
    // start.
    EXPECT_EQ(reward.firstTimeRun, 0);
    EXPECT_EQ(Stored("IsFirstTimeRun"), 1);
    run->Run(1.0f);
    EXPECT_TRUE(run->offlinePanel->activeSelf()) << "the panel stays, shrunk to nothing";
    // The panel is laid out at scale 0 and only the pop enlarges it, so a scale still at 0 after a
    // second means no pop ran.
    EXPECT_EQ(run->offlinePanel->transform().localScale(), engine::Vector3(0.0f));
    EXPECT_EQ(StoredText("TheLastRunTime"), "01/15/2026 08:30:00") << "the timer saved at the first frame";
}

// The pop grows for 0.3 s and settles for 0.2 s. At 60 frames a second that is 18 and 12 frames,
// so the 36 frames watched here cover it with 6 to spare.
TEST_F(OfflineTest, LaterStartsPopThePanelOncePerProcess) {
    StartAfter("01/15/2026 05:30:00");
    engine::Transform& panel = run->offlinePanel->transform();
    float peak = 0.0f;
    int peakFrame = 0;
    for (int frame = 1; frame <= 36; ++frame) {
        run->Frame();
        EXPECT_EQ(panel.localScale().x, panel.localScale().y);
        // Strictly greater, so that the first frame at the peak is the one remembered, even if the
        // scale holds there.
        if (panel.localScale().x > peak) {
            peak = panel.localScale().x;
            peakFrame = frame;
        }
    }
    EXPECT_NEAR(peak, 1.2f, 1e-4f) << "up to 1.2 in 0.3 s";
    EXPECT_NEAR(peakFrame, 18, 1);
    EXPECT_FLOAT_EQ(panel.localScale().x, 1.0f) << "then to 1 in 0.2 s";
    // This flag is static and is down once the first panel has popped; that is what keeps the
    // second panel below from popping.
    EXPECT_FALSE(OfflineReward::isNoDestroyHandler());

    // A second panel in the same process computes its payout but neither pops nor marks the first run.
    engine::GameObject& again = run->scene.CreateObject("AnotherPanel");
    // Starts at 0 like the scene's own panel, so that a pop would be visible as a change of scale.
    again.transform().SetLocalScale(engine::Vector3(0.0f));
    auto& second = again.AddComponent<OfflineReward>();
    // The wallet is handed over before the next frame runs, since the payout depends on the
    // offline level.
    second.dataManager = run->wallet;
    writes.clear();
    run->Run(1.0f);
    EXPECT_EQ(again.transform().localScale(), engine::Vector3(0.0f));
    // The timer saved 08:30:00 and well under a minute has passed: 0 whole minutes plus one is 1
    // minute, which pays 12 at level 1.
    EXPECT_EQ(second.offlineRewardMoney, 12) << "it reads what the timer saved at the first frame";
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "IsFirstTimeRun"), 0);
}

// The two keys act separately: the saved time decides the payout, the mark decides the pop. The
// start still writes the mark, so the next one would pop.
TEST_F(OfflineTest, AStartWithASavedTimeButNoFirstRunMarkPaysWithoutAPop) {
    disk.SetString("TheLastRunTime", "01/15/2026 05:30:00");
    Start(LocalTime(2026, 1, 15, 8, 30, 0));
    EXPECT_EQ(run->offlineReward->offlineRewardMoney, 2388);
    run->Run(0.6f);
    EXPECT_EQ(run->offlinePanel->transform().localScale(), engine::Vector3(0.0f));
    EXPECT_EQ(Stored("IsFirstTimeRun"), 1);
}

TEST_F(OfflineTest, AStoredLevelBelowOnePaysWhatLevelOnePays) {
    // The level is held to at least 1 when it is read, so a negative one cannot shrink the payout
    // or turn it into a debt: 181 minutes still pay 2388.
    StartAfter("01/15/2026 05:30:00", -50);
    EXPECT_EQ(run->offlineReward->offlineRewardMoney, 2388);
    EXPECT_EQ(run->offlineReward->buttonText->text, "2388");
    EXPECT_TRUE(log.Contains(
        "warning: DataManager: the stored offline level -50 (\"OfflineLv\") is outside 1 to 20; playing 1"));
}

// --- the claim and the close --------------------------------------------------------------------------

TEST_F(OfflineTest, TheClaimPaysAtOnceRollsTheLabelFliesTwentyCoinsAndClosesThePanel) {
    // Set before the start, so that the wallet loads 1000 and its label has a known value to roll
    // from.
    disk.SetInt("TotalMoney", 1000);
    StartAfter("01/15/2026 05:30:00");  // 2388
    run->Run(0.6f);                     // the pop is over
    DataManager& w = *run->wallet;
    ASSERT_EQ(w.offlineReward.get(), run->offlineReward)
        << "the wallet found the panel before its first frame";
    // The log and the write list are emptied after the pop, so that the exact comparisons below
    // see only what the claim did.
    log.Clear();
    writes.clear();

    // No frame runs between the click and the checks below: the payment, 1000 + 2388 = 3388, must
    // not wait for the coins or the label, or quitting during the animation would lose it.
    run->claimBtn->onClick.Emit();
    EXPECT_EQ(Stored("TotalMoney"), 3388) << "stored at once";
    EXPECT_EQ(writes, std::vector<std::string>{"TotalMoney"});
    EXPECT_EQ(w.totalMoney, 3388);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"钱够3388"}) << "CompareMoney ran";
    EXPECT_EQ(run->Buttons(), (std::array<bool, 3>{true, true, true}));
    EXPECT_FALSE(run->claimBtn->interactable) << "the payout is claimed once";

    // Twenty coins from the claim button to the wallet's coin, each with its control point of type 2.
    const std::vector<CoinTween*> flying = Flying();
    // The count is asserted first, because the loop below would pass on an empty list without
    // checking anything.
    ASSERT_EQ(flying.size(), 20u);
    for (const CoinTween* coin : flying) {
        EXPECT_EQ(coin->startPos, run->claimBtn->transform().position());
        EXPECT_EQ(coin->targetTrans.get(), &w.cashPos->transform());
        // The control points are scattered, so the test checks the box they fall in, not exact
        // positions: 200 to the left up to 300 to the right of Mid, and 100 to 300 below it.
        const engine::Vector3 offset = coin->midPos - mid->transform().position();
        EXPECT_TRUE(offset.x >= -200.0f && offset.x <= 300.0f && offset.y >= -300.0f && offset.y <= -100.0f)
            << offset.x << ", " << offset.y;
    }

    run->Run(0.5f);
    // The label is still rolling at 0.5 s, so only the open range between the old and the new
    // amount is checked, not a value that depends on the easing.
    const int halfway = std::stoi(w.totalMoneyText->text);
    EXPECT_GT(halfway, 1000);
    EXPECT_LT(halfway, 3388);
    run->Run(0.55f);
    EXPECT_EQ(w.totalMoneyText->text, "3388");
    EXPECT_TRUE(run->offlinePanel->activeSelf());
    EXPECT_FLOAT_EQ(run->offlinePanel->transform().localScale().x, 1.0f) << "still open at 1.05 s";
    run->Run(0.3f);  // 1.35 s: shrinking since 1.2 s
    EXPECT_TRUE(run->offlinePanel->activeSelf());
    EXPECT_LT(run->offlinePanel->transform().localScale().x, 0.9f);
    EXPECT_GT(run->offlinePanel->transform().localScale().x, 0.0f);
    // 1.55 s after the claim, just past the end of the shrinking at 1.2 + 0.3 = 1.5 s.
    run->Run(0.2f);
    EXPECT_FALSE(run->offlinePanel->activeSelf()) << "closed 1.2 s after the claim, shrunk over 0.3 s";
    EXPECT_EQ(Stored("TotalMoney"), 3388);
}

// Another game on the same folder spent money since this one started: the claim adds to what is stored.
TEST_F(OfflineTest, TheClaimAddsToTheStoredMoneyNotToTheWalletsCopy) {
    disk.SetInt("TotalMoney", 1000);
    StartAfter("01/15/2026 05:30:00");  // 2388
    // Changes the store behind the running wallet, which still holds 1000. The claim has to give
    // 400 + 2388 = 2788; adding to the wallet's copy would give 3388 and bring the spent money
    // back.
    disk.SetInt("TotalMoney", 400);
    run->claimBtn->onClick.Emit();
    EXPECT_EQ(Stored("TotalMoney"), 2788);
    EXPECT_EQ(run->wallet->totalMoney, 2788);
    run->Run(1.0f);
    EXPECT_EQ(run->wallet->totalMoneyText->text, "2788");
}

TEST_F(OfflineTest, TheClaimStopsAtTheTopOfTheMoneyRange) {
    // Leaves room for 600 while the payout is 3168, so the sum would pass the top by 2568. It has
    // to stop there, since wrapping would turn a full wallet negative.
    disk.SetInt("TotalMoney", kIntMax - 600);
    StartAfter("01/14/2026 08:30:00");  // 3168
    run->claimBtn->onClick.Emit();
    EXPECT_EQ(Stored("TotalMoney"), kIntMax);
    run->Run(1.1f);
    EXPECT_EQ(run->wallet->totalMoneyText->text, std::to_string(kIntMax));
}

TEST_F(OfflineTest, TheCloseButtonClosesAtOnceWithoutAPayout) {
    disk.SetInt("TotalMoney", 1000);
    StartAfter("01/15/2026 05:30:00");
    run->Run(0.6f);
    writes.clear();
    // Despite its name this is the close: it hides the panel at once and pays nothing. The payout
    // goes through the claim button's click.
    run->offlineReward->ClaimOfflineMoney();
    EXPECT_FALSE(run->offlinePanel->activeSelf());
    // Gives a delayed payment, label roll or coin flight time to show itself before the checks.
    run->Run(1.0f);
    EXPECT_EQ(Stored("TotalMoney"), 1000);
    EXPECT_EQ(run->wallet->totalMoneyText->text, "1000");
    EXPECT_TRUE(Flying().empty());
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "TotalMoney"), 0);
}

// --- the timer ------------------------------------------------------------------------------------------

TEST_F(OfflineTest, TheTimerSavesAfterTheStartStepsAndEveryTenSeconds) {
    // Three hours before the start, so 181 minutes and 2388. Had the timer saved first, the panel
    // would have read the current time and paid 12 for one minute.
    disk.SetString("TheLastRunTime", "12/31/2026 20:59:55");
    disk.SetInt("IsFirstTimeRun", 1);
    // Five seconds before midnight at the year's end, so the first repeated save must carry over
    // into the day, the month and the year.
    Start(LocalTime(2026, 12, 31, 23, 59, 55));
    EXPECT_EQ(run->offlineReward->offlineRewardMoney, 2388) << "the panel read the last run's time";
    EXPECT_EQ(startWrites, (std::vector<std::string>{"IsFirstTimeRun", "TheLastRunTime"}))
        << "the first save comes after the panel's start step";
    EXPECT_EQ(StoredText("TheLastRunTime"), "12/31/2026 23:59:55");

    std::vector<std::string> saved;
    // 25 seconds at 60 frames a second: long enough for the saves at 10 and 20 seconds, and ending
    // before a third at 30.
    for (int frame = 1; frame <= 25 * 60; ++frame) {
        run->Frame();
        if (!writes.empty()) {
            EXPECT_EQ(writes, std::vector<std::string>{"TheLastRunTime"});
            saved.push_back(StoredText("TheLastRunTime") + " at frame " + std::to_string(frame));
            // Emptied after each save, so that one save is recorded once and the next is seen at
            // its own frame.
            writes.clear();
        }
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"01/01/2027 00:00:05 at frame 600",
                                               "01/01/2027 00:00:15 at frame 1200"}));
    EXPECT_EQ(timer->theLastRunTime.ToString(), "01/01/2027 00:00:15");
}

// Any stored value other than 1 counts as unmarked, 7 as much as 0 or a missing key, and is
// replaced by 1. A mark already there is not written again.
TEST_F(OfflineTest, JudgeMarksTheFirstRunUnlessItIsMarked) {
    struct Case {
        std::optional<int32_t> stored;
        bool writes;
    };
    // Only needed to have a timer to call; the store is then replaced for each case, which
    // discards what this start wrote.
    Start();
    for (const Case& c : {Case{std::nullopt, true}, Case{0, true}, Case{7, true}, Case{1, false}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        disk = engine::MemorySettingsStore();
        if (c.stored) disk.SetInt("IsFirstTimeRun", *c.stored);
        writes.clear();
        timer->Judge();
        EXPECT_EQ(Stored("IsFirstTimeRun"), 1);
        // c.writes is the case's expectation, writes the fixture's list of keys written since it
        // was cleared just before Judge.
        EXPECT_EQ(writes.size(), c.writes ? 1u : 0u);
    }
}

}  // namespace
}  // namespace game::testing
