// The game playing itself (posedrop --autoplay), headless: whole levels from an empty store, the
// purchases of each policy, the offline earnings claimed at a later start, the same levels again
// from the same seed, and the command lines it refuses. Checked through its log lines and the values
// it leaves in the store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

/// One "autoplay: level N ..." line, read back.
struct LevelLine {
    int level = 0;
    int caught = 0;
    int earned = 0;
    int total = 0;
    std::string bought;
};

std::vector<LevelLine> LevelLines(const std::vector<std::string>& lines) {
    std::vector<LevelLine> levels;
    for (const std::string& line : lines) {
        LevelLine l;
        int used = 0;
        if (std::sscanf(line.c_str(), "autoplay: level %d caught %d props, earned %d, total %d, bought %n",
                        &l.level, &l.caught, &l.earned, &l.total, &used) != 4 ||
            used == 0)
            continue;
        // The purchases, then ", S.SS s".
        const size_t seconds = line.rfind(", ");
        EXPECT_TRUE(seconds != std::string::npos && line.ends_with(" s")) << line;
        if (seconds == std::string::npos || seconds < static_cast<size_t>(used)) continue;
        l.bought = line.substr(static_cast<size_t>(used), seconds - static_cast<size_t>(used));
        levels.push_back(l);
    }
    return levels;
}

std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.starts_with(prefix)) found.push_back(line);
    return found;
}

class Autoplay : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("POSEDROP_BINARY");
        if (!binary || !*binary) GTEST_SKIP() << "POSEDROP_BINARY is not set: run these through ctest";
        binary_ = binary;
        std::string pattern = (fs::temp_directory_path() / "posedrop-autoplay-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        scratch_ = pattern;
        dataDir_ = scratch_ / "data";
    }
    void TearDown() override {
        if (scratch_.empty()) return;
        std::error_code ignored;
        if (!HasFailure()) fs::remove_all(scratch_, ignored);
    }

    /// Runs posedrop with `args` (stopped after three minutes, should it never end); returns the exit
    /// code, its output lines in `out`.
    int Run(const std::string& args, std::vector<std::string>* out = nullptr) const {
        const fs::path output = scratch_ / "output.txt";
        const std::string command = "env XDG_DATA_HOME=" + Quote((scratch_ / "xdg").string()) +
                                    " ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 180 " + Quote(binary_) +
                                    " " + args + " > " + Quote(output.string()) + " 2>&1";
        const int status = std::system(command.c_str());
        if (out) *out = Lines(output);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// An autoplay run, headless, in `dataDir`.
    int Play(const fs::path& dataDir, const std::string& args, std::vector<std::string>* out) const {
        return Run("--headless --autoplay --data-dir " + Quote(dataDir.string()) + " " + args, out);
    }
    /// Every stored value as `prefs dump` prints it: key -> value.
    std::map<std::string, std::string> Stored(const fs::path& dataDir) const {
        std::vector<std::string> lines;
        EXPECT_EQ(Run("prefs --data-dir " + Quote(dataDir.string()) + " dump", &lines), 0);
        std::map<std::string, std::string> values;
        for (const std::string& line : lines) {
            const size_t key = line.find(' '), type = line.find(' ', key + 1);
            if (type != std::string::npos) values[line.substr(0, key)] = line.substr(type + 1);
        }
        return values;
    }
    void Store(const fs::path& dataDir, const std::string& key, const std::string& type,
               const std::string& value) const {
        ASSERT_EQ(
            Run(fmt::format("prefs --data-dir {} set {} {} {}", Quote(dataDir.string()), key, type, value)),
            0);
    }

    fs::path scratch_;
    fs::path dataDir_;

private:
    std::string binary_;
};

/// What the box pays once `counted` props have been counted, from nothing bought: every fifth prop
/// pays for all counted so far, 5 x (1 x n) each time.
int PaidFor(int counted) {
    int money = 0;
    for (int n = 5; n <= counted; n += 5) money += 5 * n;
    return money;
}

TEST_F(Autoplay, ThreeLevelsFromAnEmptyStoreEndTheRunAndLeaveWhatTheLogSays) {
    std::vector<std::string> out;
    ASSERT_EQ(Play(dataDir_, "--levels 3", &out), 0) << ::testing::PrintToString(out);

    const std::vector<LevelLine> levels = LevelLines(out);
    ASSERT_EQ(levels.size(), 3u) << ::testing::PrintToString(out);
    // Three start presses, three ridden levels, and the run ends at the third level's end: no fourth
    // level is begun.
    EXPECT_EQ(Matching(out, "点击开始按钮").size(), 3u);
    EXPECT_EQ(Matching(out, "2222222222222222").size(), 3u) << "each level reached the ride";
    EXPECT_TRUE(Matching(out, "error").empty()) << ::testing::PrintToString(Matching(out, "error"));

    int counted = 0, total = 0;
    for (const LevelLine& line : levels) {
        SCOPED_TRACE(line.level);
        EXPECT_EQ(line.level, &line - levels.data() + 1);
        // An empty store buys nothing in three levels (the cheapest upgrade costs 100), so the box's
        // rule alone explains the money.
        EXPECT_EQ(line.bought, "nothing");
        EXPECT_EQ(line.earned, PaidFor(counted + line.caught) - PaidFor(counted));
        counted += line.caught;
        total += line.earned;
        EXPECT_EQ(line.total, total);
    }

    const std::map<std::string, std::string> stored = Stored(dataDir_);
    EXPECT_EQ(stored.at("NowLevel"), "4");
    if (total == 0)
        EXPECT_EQ(stored.count("TotalMoney"), 0u) << "nothing paid, nothing stored";
    else
        EXPECT_EQ(stored.at("TotalMoney"), std::to_string(total));
    for (const char* key : {"PriceLv", "ValueLv", "OfflineLv"}) EXPECT_EQ(stored.count(key), 0u) << key;
}

/// The money the purchases listed after "bought" cost ("price x2 -> PriceLv 3, value -> ValueLv 2"),
/// and the level each reached; each level costs its first cost plus 280 for every level before it.
int Spent(const std::string& bought, std::map<std::string, int>& levels) {
    if (bought == "nothing") return 0;
    const std::map<std::string, int> firstCost{{"PriceLv", 100}, {"ValueLv", 150}, {"OfflineLv", 200}};
    int spent = 0;
    size_t at = 0;
    while (at < bought.size()) {
        const size_t end = std::min(bought.find(", ", at), bought.size());
        const std::string item = bought.substr(at, end - at);
        at = end + 2;
        char name[16] = {}, key[16] = {};
        int times = 1, level = 0;
        if (std::sscanf(item.c_str(), "%15s x%d -> %15s %d", name, &times, key, &level) != 4) {
            times = 1;
            EXPECT_EQ(std::sscanf(item.c_str(), "%15s -> %15s %d", name, key, &level), 3) << item;
        }
        EXPECT_EQ(firstCost.count(key), 1u) << item;
        for (int from = level - times; from < level; ++from) spent += firstCost.at(key) + 280 * (from - 1);
        levels[key] = level;
    }
    return spent;
}

// From a store that holds 1 000: what each policy buys before the first level, as its line says and
// the store keeps (costs 100 + 280 a level for the price, 150 + 280 for the value, 200 + 280 for the
// offline earnings).
TEST_F(Autoplay, EachPolicyBuysWhatItSaysAndTheStoreKeepsIt) {
    struct Case {
        const char* policy;
        const char* line;  // the "before level 1" line; empty when nothing is bought
        std::map<std::string, std::string> levels;
        int left;
    };
    const Case cases[] = {
        {"cheapest",
         "autoplay: before level 1 bought price x2 -> PriceLv 3, value -> ValueLv 2, offline -> OfflineLv 2, "
         "total 170",
         {{"PriceLv", "3"}, {"ValueLv", "2"}, {"OfflineLv", "2"}},
         170},
        {"price",
         "autoplay: before level 1 bought price x2 -> PriceLv 3, total 520",
         {{"PriceLv", "3"}},
         520},
        {"value",
         "autoplay: before level 1 bought value x2 -> ValueLv 3, total 420",
         {{"ValueLv", "3"}},
         420},
        {"offline",
         "autoplay: before level 1 bought offline x2 -> OfflineLv 3, total 320",
         {{"OfflineLv", "3"}},
         320},
        {"none", "", {}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        const fs::path dataDir = scratch_ / c.policy;
        Store(dataDir, "TotalMoney", "int", "1000");
        std::vector<std::string> out;
        ASSERT_EQ(Play(dataDir, std::string("--levels 1 --autoplay-policy ") + c.policy, &out), 0)
            << ::testing::PrintToString(out);
        const std::vector<std::string> before = Matching(out, "autoplay: before level 1");
        if (*c.line)
            EXPECT_EQ(before, std::vector<std::string>{c.line});
        else
            EXPECT_TRUE(before.empty()) << ::testing::PrintToString(before);
        const std::vector<LevelLine> levels = LevelLines(out);
        ASSERT_EQ(levels.size(), 1u) << ::testing::PrintToString(out);
        // What the catch earned may buy more at the level's end, by the same policy.
        std::map<std::string, std::string> wantedLevels(c.levels.begin(), c.levels.end());
        std::map<std::string, int> boughtAtEnd;
        const int spentAtEnd = Spent(levels[0].bought, boughtAtEnd);
        for (const auto& [key, level] : boughtAtEnd) {
            EXPECT_TRUE(wantedLevels.count(key)) << c.policy << " bought " << key;
            wantedLevels[key] = std::to_string(level);
        }
        EXPECT_EQ(levels[0].total, c.left + levels[0].earned - spentAtEnd);

        const std::map<std::string, std::string> stored = Stored(dataDir);
        EXPECT_EQ(stored.at("TotalMoney"), std::to_string(levels[0].total));
        for (const char* key : {"PriceLv", "ValueLv", "OfflineLv"}) {
            const auto wanted = wantedLevels.find(key);
            if (wanted == wantedLevels.end())
                EXPECT_EQ(stored.count(key), 0u) << key << " bought by " << c.policy;
            else
                EXPECT_EQ(stored.at(key), wanted->second) << key;
        }
    }
}

// A rich store: the purchases before the first level and at each level's end, as the lines list them,
// account for every coin between the lines, and the store ends with the levels they name.
TEST_F(Autoplay, TheLinesAccountForEveryPurchaseAndPayout) {
    Store(dataDir_, "TotalMoney", "int", "100000");
    std::vector<std::string> out;
    ASSERT_EQ(Play(dataDir_, "--levels 3", &out), 0) << ::testing::PrintToString(out);
    const std::vector<std::string> before = Matching(out, "autoplay: before level 1 bought ");
    ASSERT_EQ(before.size(), 1u) << ::testing::PrintToString(out);
    const size_t totalAt = before[0].rfind(", total ");
    ASSERT_NE(totalAt, std::string::npos);
    const std::string bought = before[0].substr(std::strlen("autoplay: before level 1 bought "),
                                                totalAt - std::strlen("autoplay: before level 1 bought "));
    std::map<std::string, int> levels;
    int money = 100000 - Spent(bought, levels);
    EXPECT_EQ(before[0].substr(totalAt), ", total " + std::to_string(money));

    const std::vector<LevelLine> lines = LevelLines(out);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(out);
    for (const LevelLine& line : lines) {
        SCOPED_TRACE(line.level);
        EXPECT_GT(line.caught, 0)
            << "the field of some 1 800 props the purchases spawned gives a catch in every pose";
        money += line.earned - Spent(line.bought, levels);
        EXPECT_EQ(line.total, money);
    }
    const std::map<std::string, std::string> stored = Stored(dataDir_);
    EXPECT_EQ(stored.at("TotalMoney"), std::to_string(money));
    for (const auto& [key, level] : levels) EXPECT_EQ(stored.at(key), std::to_string(level)) << key;
    EXPECT_EQ(stored.at("NowLevel"), "4");
}

// Told to, the player watches the rewarded video the start view offers once the field runs low, and
// the field's new batch is caught in the next levels; without the option it never watches.
TEST_F(Autoplay, WithTheRewardedOptionTheEmptiedFieldIsRefilledAndKeepsPaying) {
    std::vector<std::string> out;
    ASSERT_EQ(Play(dataDir_, "--levels 4 --autoplay-policy none --autoplay-rewarded", &out), 0)
        << ::testing::PrintToString(out);
    EXPECT_FALSE(Matching(out, "autoplay: watching the rewarded video").empty())
        << ::testing::PrintToString(out);
    EXPECT_FALSE(
        Matching(out, "refill: the rewarded video brings the field a batch of price level 1").empty());
    const std::vector<LevelLine> watched = LevelLines(out);
    ASSERT_EQ(watched.size(), 4u);
    int caught = 0;
    for (const LevelLine& line : watched) caught += line.caught;
    EXPECT_GT(caught, 12) << "more than the start's batch of 12";

    const fs::path plain = scratch_ / "plain";
    ASSERT_EQ(Play(plain, "--levels 4 --autoplay-policy none", &out), 0) << ::testing::PrintToString(out);
    EXPECT_TRUE(Matching(out, "autoplay: watching").empty());
    EXPECT_TRUE(Matching(out, "refill:").empty());
    caught = 0;
    for (const LevelLine& line : LevelLines(out)) caught += line.caught;
    EXPECT_LE(caught, 12) << "the start's batch is all there is";
}

TEST_F(Autoplay, AStartHoursAfterTheLastClaimsTheOfflineEarningsBeforePlaying) {
    std::vector<std::string> out;
    ASSERT_EQ(Play(dataDir_, "--levels 1 --autoplay-policy none --clock '2026-03-01 10:00:00'", &out), 0)
        << ::testing::PrintToString(out);
    EXPECT_TRUE(Matching(out, "autoplay: claimed").empty()) << "the very first start shows no panel";
    const int first = LevelLines(out).at(0).total;

    // The first run saved its time last half a minute in; two hours and a minute after its start, that
    // is 120 whole minutes plus one at offline level 1: trunc(1.1 x 121 x 2) x 6.
    ASSERT_EQ(Play(dataDir_, "--levels 1 --autoplay-policy none --clock '2026-03-01 12:01:00'", &out), 0)
        << ::testing::PrintToString(out);
    EXPECT_EQ(Matching(out, "autoplay: claimed"),
              std::vector<std::string>{"autoplay: claimed the offline earnings, 1596"});
    const std::vector<LevelLine> levels = LevelLines(out);
    ASSERT_EQ(levels.size(), 1u) << ::testing::PrintToString(out);
    EXPECT_EQ(levels[0].total, first + 1596 + levels[0].earned);
    EXPECT_EQ(Stored(dataDir_).at("TotalMoney"), std::to_string(levels[0].total));
}

TEST_F(Autoplay, TheSameSeedPlaysTheSameLevels) {
    auto play = [&](const std::string& name, int seed) {
        std::vector<std::string> out;
        EXPECT_EQ(Play(scratch_ / name, fmt::format("--levels 4 --seed {}", seed), &out), 0);
        return Matching(out, "autoplay:");
    };
    const std::vector<std::string> first = play("first", 7);
    ASSERT_EQ(first.size(), 4u + 4u) << ::testing::PrintToString(first);  // four levels, four ads closed
    EXPECT_EQ(play("again", 7), first);
}

TEST_F(Autoplay, CommandLinesThatCannotPlayAreRefused) {
    const fs::path script = scratch_ / "taps.script";
    std::ofstream(script) << "0.5 click @StartGame\n";
    struct Case {
        const char* name;
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"autoplay and a script both drive the pointer", "--autoplay --input " + Quote(script.string()),
         "--input"},
        {"levels without autoplay", "--levels 3", "--levels"},
        {"a policy without autoplay", "--autoplay-policy price", "--autoplay-policy"},
        {"the rewarded video without autoplay", "--autoplay-rewarded", "--autoplay-rewarded"},
        {"a policy it does not know", "--autoplay --autoplay-policy greedy", "'greedy'"},
        {"no levels", "--autoplay --levels 0", "--levels"},
        {"levels that are no number", "--autoplay --levels many", "--levels"},
        {"autoplay of the demo scene", "--autoplay --demo", "--demo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> out;
        EXPECT_EQ(Run("--headless --frames 5 --data-dir " + Quote(dataDir_.string()) + " " + c.args, &out),
                  2);
        std::string text;
        for (const std::string& line : out) text += line + "\n";
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(dataDir_ / "progress.db")) << "a refused command line starts nothing";
    }
}

// A stored level below the first has no pose to take: the player cannot finish it, says so once and
// ends the run with its own exit code instead of waiting for ever.
TEST_F(Autoplay, ALevelItCannotFinishEndsTheRunWithExitFive) {
    Store(dataDir_, "NowLevel", "int", "-5");
    std::vector<std::string> out;
    EXPECT_EQ(Play(dataDir_, "--levels 2", &out), 5) << ::testing::PrintToString(out);
    const std::vector<std::string> stuck = Matching(out, "error: autoplay: level 1 has not ended");
    EXPECT_EQ(stuck.size(), 1u) << ::testing::PrintToString(out);
    EXPECT_TRUE(LevelLines(out).empty());
}
}  // namespace
