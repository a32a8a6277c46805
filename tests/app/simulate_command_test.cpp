// `posedrop simulate` around a stand-in for the game: the rows it writes, the progress it shows, the
// data folder it plays from and what it refuses. The real game's run is tests/e2e's.
#include "app/simulate_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "tests/engine/platform/folder_held_elsewhere.h"
#include "tests/engine/store/store_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Drives the simulate command with a callback in place of the game, then checks the exit code, the
// captured output and the files left in the output folder. The fixture's callback notes the
// options and data folder it was given, writes to the game log and hands over predictable level
// records. Tests that need several sessions or other log lines pass a callback of their own. The
// scratch folder lasts for a whole test, so a second run meets what the first one left, and
// table-driven tests clear the output folder before each case. Exit code 0 stands for a full run,
// 1 for one cut short or not saved, and 2 for one refused before the game starts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Every field follows from the level, so tests can work out rows by hand. The divisions are
// whole-number ones: level 3 gives priceLv 1 + 3/3 = 2 but valueLv 1 + 3/4 = 1. The seconds move
// in eighths, which a double holds exactly, so level 1 prints as 20.125 with no rounding doubt.
game::LevelRecord Record(int level) {
    return {.level = level,
            .propsCaught = level % 5,
            .moneyEarned = 100 + level,
            .totalMoney = 1000 * level,
            .priceLv = 1 + level / 3,
            .valueLv = 1 + level / 4,
            .offlineLv = 1 + level / 10,
            .levelSeconds = 20.0 + level / 8.0};
}

struct Outcome {
    // Starts at a value no test expects, so an outcome that was never filled in cannot pass for a
    // real exit code.
    int code = -1;
    std::string out;
    std::string err;
};

class Simulate : public ::testing::Test {
protected:
    /// Runs the command with a game that plays `played` levels of Record(1), Record(2), … and exits
    /// with `gameCode`.
    Outcome Run(const SimulateOptions& simulate, int played, int gameCode = 0, bool inPlace = false) {
        std::ostringstream out, err;
        Outcome outcome;
        // Reset for each run, so a zero afterwards means this very run never reached the game. The
        // two fields below it are replaced only when the game is started, and keep their old
        // values after a refusal.
        calls = 0;
        outcome.code = RunSimulateCommand(
            simulate, {out, err, inPlace}, [&](const Options& options, const auto& onLevel) {
                ++calls;
                given = options;
                dataFolderAtStart.clear();
                // The iterator throws when the folder is missing, so this also demands that the
                // command has set and created the data folder before it starts the game. The order
                // of the names is unspecified; a case expecting more than one would have to sort
                // them.
                for (const auto& entry : fs::directory_iterator(*options.dataDir))
                    dataFolderAtStart.push_back(entry.path().filename().string());
                engine::Log::OpenFile(*options.logFile);  // as the game does
                engine::Log::Info("the game's own line");
                // The count comes from the test and not from options.levels, which lets a run stop
                // short of what was asked.
                for (int level = 1; level <= played; ++level) onLevel(Record(level));
                engine::Log::CloseFile();
                return gameCode;
            });
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }
    [[nodiscard]] SimulateOptions Levels(int levels) const {
        // With dataDir empty the command uses the data folder under outDir. The seed of 7 is what
        // the option and session tests count from.
        return {.levels = levels, .out = outDir, .dataDir = {}, .seed = 7};
    }

    // Must stay above outDir: members are initialised in the order they are declared, and outDir
    // is built from this path.
    storetest::TempDir dir;
    fs::path outDir = dir.path() / "out";
    int calls = 0;
    Options given;
    std::vector<std::string> dataFolderAtStart;
};

TEST_F(Simulate, WritesARowPerLevelAndTheChart) {
    const Outcome run = Run(Levels(3), 3);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> rows = Lines(storetest::ReadBytes(outDir / "levels.csv"));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(
        rows[0],
        "level,props_caught,money_earned,TotalMoney,PriceLv,ValueLv,OfflineLv,level_seconds,resident_mb");
    // Each prefix stops at the comma before resident_mb, the one column that depends on the
    // running process. The third row is Record(3): 3 caught, 103 earned, 1000 * 3 in total, price
    // level 2, value and offline level 1, 20 + 3/8 seconds.
    const char* const expected[] = {"1,1,101,1000,1,1,1,20.125,", "2,2,102,2000,1,1,1,20.250,",
                                    "3,3,103,3000,2,1,1,20.375,"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i + 1]);
        // Has to be an ASSERT: the next line cuts the row at the prefix's length, and substr
        // throws if the row is shorter than that.
        ASSERT_TRUE(rows[i + 1].starts_with(expected[i]));
        EXPECT_GT(std::stod(rows[i + 1].substr(std::string(expected[i]).size())), 1.0) << "resident MB";
    }
    EXPECT_GT(fs::file_size(outDir / "economy.png"), 1000u);
    // The game's log goes to the log file; the summary names the totals of the last level.
    EXPECT_NE(storetest::ReadBytes(outDir / "posedrop.log").find("the game's own line"), std::string::npos);
    EXPECT_NE(run.out.find("TotalMoney 3000, PriceLv 2, ValueLv 1, OfflineLv 1"), std::string::npos)
        << run.out;
    // The game did write a line to its log, but at info level, which must not count as an error.
    EXPECT_NE(run.out.find("no error lines"), std::string::npos) << run.out;
}

TEST_F(Simulate, TheGameRunsHeadlessForTheLevelsWithItsLogBesideTheRows) {
    SimulateOptions simulate = Levels(12);
    simulate.policy = game::PurchasePolicy::Value;
    ASSERT_EQ(Run(simulate, 12).code, 0);
    EXPECT_TRUE(given.headless);
    EXPECT_TRUE(given.autoplay);
    EXPECT_EQ(given.levels, 12);
    EXPECT_EQ(given.autoplayPolicy, game::PurchasePolicy::Value);
    EXPECT_EQ(given.seed, 7u);
    // No data folder was given, so both this path and the log's are derived from the output
    // folder.
    EXPECT_EQ(given.dataDir, outDir / "data");
    EXPECT_EQ(given.logFile, outDir / "posedrop.log");
    // A limit that only a stuck player reaches.
    ASSERT_TRUE(given.seconds);
    EXPECT_EQ(*given.seconds, 12 * kMaxSecondsPerLevel);
}

TEST_F(Simulate, ProgressIsALineEveryTenLevelsOrOneLineRewritten) {
    const Outcome lines = Run(Levels(25), 25);
    ASSERT_EQ(lines.code, 0);
    std::vector<std::string> progress;
    // Cut at the first comma, so only the level count is compared and not the figures that follow
    // it.
    for (const std::string& line : Lines(lines.err))
        if (line.starts_with("simulate: level ")) progress.push_back(line.substr(0, line.find(',')));
    // Level 25 is not a tenth level; it is reported because it is the last.
    EXPECT_EQ(progress, (std::vector<std::string>{"simulate: level 10/25", "simulate: level 20/25",
                                                  "simulate: level 25/25"}));
    EXPECT_EQ(lines.err.find('\r'), std::string::npos);

    const Outcome inPlace = Run(Levels(25), 25, 0, true);
    ASSERT_EQ(inPlace.code, 0);
    const std::vector<std::string> terminalLines = Lines(inPlace.err);
    // getline splits at newlines only, so all the rewritten progress stays together in the second
    // string.
    ASSERT_EQ(terminalLines.size(), 2u) << "the start line, then one line rewritten: " << inPlace.err;
    // In place, every level rewrites the line, not just each tenth one: 25 levels, 25 carriage
    // returns.
    EXPECT_EQ(std::count(inPlace.err.begin(), inPlace.err.end(), '\r'), 25);
    EXPECT_NE(terminalLines[1].rfind("\rsimulate: level 25/25"), std::string::npos);
    EXPECT_NE(terminalLines[1].rfind("TotalMoney 25000"), std::string::npos);
}

TEST_F(Simulate, StartsFromAFreshDataFolderOrFromTheOneGiven) {
    struct Case {
        const char* name;
        std::vector<std::string> before;   // files in DIR/data before the run
        bool ownDataDir;                   // --data-dir DIR/data
        std::vector<std::string> atStart;  // what the game found there
    };
    const Case cases[] = {
        {"no folder yet", {}, false, {}},
        {"an earlier simulation's store",
         {"progress.db", "progress.db-wal", "progress.db-shm", "progress.db.corrupt-20260101-101010"},
         false,
         {}},
        {"a store to play from", {"progress.db"}, true, {"progress.db"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also removes the data folder the case before left behind, so that "no folder yet" and
        // the others start from exactly the files they list.
        fs::remove_all(outDir);
        if (!c.before.empty()) fs::create_directories(outDir / "data");
        for (const std::string& name : c.before) std::ofstream(outDir / "data" / name) << "x";
        SimulateOptions simulate = Levels(1);
        if (c.ownDataDir) simulate.dataDir = outDir / "data";
        const Outcome run = Run(simulate, 1);
        EXPECT_EQ(run.code, 0) << run.err;
        // In the fresh-folder cases the game must find nothing, so the store's side files and the
        // set-aside corrupt copy have to go along with progress.db. A folder named by the caller
        // keeps its store.
        EXPECT_EQ(dataFolderAtStart, c.atStart);
        EXPECT_NE(run.err.find((outDir / "data").string()), std::string::npos) << "the folder is named";
    }
}

TEST_F(Simulate, RefusesFoldersItCannotUseAndStartsNothing) {
    struct Case {
        const char* name;
        std::string file;  // a file made before the run, relative to the scratch folder
        std::string says;
    };
    const Case cases[] = {
        {"an output folder that is a file", "out", "out"},
        {"a data folder that is a file", "out/data", "data is not a folder"},
        {"a data folder holding other things", "out/data/notes.txt", "notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all deletes a plain file as well, which is what the first case leaves at outDir.
        fs::remove_all(outDir);
        // Only the parent is made, so the last part of the path becomes a file: "out/data" creates
        // the folder out and then a file called data inside it.
        fs::create_directories((dir.path() / c.file).parent_path());
        std::ofstream(dir.path() / c.file) << "keep me";
        const Outcome run = Run(Levels(5), 5);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(calls, 0);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(storetest::ReadBytes(dir.path() / c.file), "keep me");
    }
}

// A refused run leaves an earlier run's results as they were: it refuses before it writes anything.
TEST_F(Simulate, ARefusedRerunLeavesTheEarlierResultsAlone) {
    ASSERT_EQ(Run(Levels(3), 3).code, 0);
    const std::string rows = storetest::ReadBytes(outDir / "levels.csv");
    const std::string chart = storetest::ReadBytes(outDir / "economy.png");
    // The fixture's game leaves no store, so one is put here by hand. It belongs in a data folder;
    // the stray file beside it is what the refusal must name.
    std::ofstream(outDir / "data" / "progress.db") << "the earlier run's store";
    std::ofstream(outDir / "data" / "stray.txt") << "x";
    const Outcome refused = Run(Levels(5), 5);
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("stray.txt"), std::string::npos) << refused.err;
    EXPECT_EQ(storetest::ReadBytes(outDir / "levels.csv"), rows);
    EXPECT_EQ(storetest::ReadBytes(outDir / "economy.png"), chart);
    EXPECT_TRUE(fs::exists(outDir / "data" / "progress.db") || !fs::exists(outDir / "data"))
        << "nothing deleted";
}

// Another process playing from the output or the data folder (a second simulation, a game): refused,
// exit 2, before anything of the earlier run is touched.
TEST_F(Simulate, AFolderAnotherProcessPlaysFromIsRefused) {
    struct Case {
        const char* name;
        std::string held;  // relative to the scratch folder
        bool ownDataDir;
        std::string says;
    };
    const Case cases[] = {
        {"the output folder", "out", false, "give another --out"},
        {"the fresh data folder", "out/data", false, "give another --out"},
        {"a data folder to play from", "mine", true, "give another --data-dir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(outDir);
        fs::create_directories(outDir / "data");
        fs::create_directories(dir.path() / "mine");
        std::ofstream(outDir / "levels.csv") << "earlier rows";
        std::ofstream(outDir / "data" / "progress.db") << "earlier store";
        SimulateOptions simulate = Levels(2);
        if (c.ownDataDir) simulate.dataDir = dir.path() / "mine";
        Outcome run;
        pid_t holder = 0;
        {
            // The folder is held only while this object lives, so the run has to happen inside the
            // block. The pid is copied out because the message is checked after the object is
            // gone.
            const engine::testing::FolderHeldElsewhere game(dir.path() / c.held);
            ASSERT_TRUE(game.held());
            holder = game.pid();
            run = Run(simulate, 2);
        }

        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(calls, 0);
        EXPECT_NE(run.err.find((dir.path() / c.held).string() + " is in use by another posedrop (process " +
                               std::to_string(holder) + ")"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // Holds for the third case too, where the output folder itself is free: the data folder
        // must be checked before anything is written to the output folder.
        EXPECT_EQ(storetest::ReadBytes(outDir / "levels.csv"), "earlier rows");
        EXPECT_EQ(storetest::ReadBytes(outDir / "data" / "progress.db"), "earlier store");
    }
}

TEST_F(Simulate, ARunThatEndsEarlyKeepsItsRowsAndExitsOne) {
    struct Case {
        const char* name;
        int played;
        int gameCode;
        std::string says;
        bool chart;
    };
    const Case cases[] = {
        {"the player stopped", 4, 0, "stopped after 4 of 10 levels", true},
        {"the game failed", 2, 3, "exit code 3 after 2 of 10 levels", true},
        {"nothing played", 0, 0, "no levels were played", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(outDir);
        fs::create_directories(outDir);
        // A leftover chart shows what happens when nothing is played: it must be gone afterwards,
        // or it would pass for this run's picture.
        std::ofstream(outDir / "economy.png") << "an earlier run's chart";
        const Outcome run = Run(Levels(10), c.played, c.gameCode);
        // The command's own code, not the game's: a game that returns 0 after 4 of 10 levels and
        // one that returns 3 both end in 1, and the game's code appears only in the message.
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // One line more than the levels played, for the header, which is written even when no
        // level was.
        EXPECT_EQ(Lines(storetest::ReadBytes(outDir / "levels.csv")).size(),
                  static_cast<size_t>(c.played) + 1);
        EXPECT_EQ(fs::exists(outDir / "economy.png"), c.chart);
    }
}

TEST_F(Simulate, TheSummaryCountsTheLogsErrorLines) {
    std::ostringstream out, err;
    const int code =
        RunSimulateCommand(Levels(1), {out, err, false}, [](const Options& options, const auto& onLevel) {
            engine::Log::OpenFile(*options.logFile);
            engine::Log::Error("a prop fell through the floor");
            engine::Log::Error("and another");
            engine::Log::CloseFile();
            onLevel(Record(1));
            return 0;
        });
    // Error lines are reported but do not fail the run, since the one level asked for was played.
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.str().find("2 error lines; the first: error: a prop fell through the floor"),
              std::string::npos)
        << out.str();
}

// With sessions the game is started again every K levels from the same store: each run plays at most
// K levels, starts the time away after the one before ended (its levels' game seconds plus the
// minutes away), gets a seed of its own, and its rows continue the numbering.
TEST_F(Simulate, SessionsStartTheGameAgainLaterAndNumberTheRowsOnward) {
    SimulateOptions simulate = Levels(7);
    simulate.sessionLevels = 3;
    simulate.awayMinutes = 30;
    std::vector<Options> runs;
    std::ostringstream out, err;
    const int code =
        RunSimulateCommand(simulate, {out, err, false}, [&](const Options& options, const auto& onLevel) {
            runs.push_back(options);
            // Each session numbers its levels from 1 again, so the 1 to 7 expected in the file can
            // only come from the command.
            for (int level = 1; level <= options.levels; ++level) onLevel(Record(level));
            return 0;
        });
    ASSERT_EQ(code, 0) << err.str();
    ASSERT_EQ(runs.size(), 3u);
    // Seven levels in sessions of three split into 3 + 3 + 1; the last session gets only what
    // remains.
    EXPECT_EQ(runs[0].levels, 3);
    EXPECT_EQ(runs[1].levels, 3);
    EXPECT_EQ(runs[2].levels, 1);
    EXPECT_EQ(runs[0].seed, 7u);
    // Each later seed is the one before plus the three levels played: 7, 10, 13.
    EXPECT_EQ(runs[1].seed, 10u);
    EXPECT_EQ(runs[2].seed, 13u);
    for (const Options& run : runs) {
        EXPECT_EQ(run.dataDir, runs[0].dataDir) << "every session plays from the one store";
        ASSERT_TRUE(run.clock.has_value());
    }
    // Copied because timegm takes a non-const pointer and may normalise the fields. It reads them
    // as UTC, so no daylight-saving change can bend the differences below.
    std::tm first = *runs[0].clock, second = *runs[1].clock, third = *runs[2].clock;
    EXPECT_EQ(first.tm_year, 2027 - 1900);
    // Levels 1-3 of Record take 20.125 + 20.25 + 20.375 s (rounded to 61), then 30 minutes away.
    EXPECT_EQ(timegm(&second) - timegm(&first), 61 + 1800);
    // The same gap again, as the second session also plays Record(1) to Record(3).
    EXPECT_EQ(timegm(&third) - timegm(&second), 61 + 1800);

    std::ifstream csv(outDir / "levels.csv");
    std::stringstream text;
    text << csv.rdbuf();
    const std::vector<std::string> rows = Lines(text.str());
    ASSERT_EQ(rows.size(), 8u);
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(rows[static_cast<size_t>(row)].substr(0, rows[static_cast<size_t>(row)].find(',')),
                  std::to_string(row));
    EXPECT_NE(err.str().find("sessions of 3 levels 30 minutes apart"), std::string::npos) << err.str();
}

// A session that ends early ends the simulation: no later session is started.
TEST_F(Simulate, ASessionThatStopsEarlyStartsNoOther) {
    SimulateOptions simulate = Levels(6);
    simulate.sessionLevels = 2;
    int runs = 0;
    std::ostringstream out, err;
    const int code =
        RunSimulateCommand(simulate, {out, err, false}, [&](const Options&, const auto& onLevel) {
            ++runs;
            onLevel(Record(1));  // one of its two levels
            return 0;
        });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(runs, 1);
    // The count is set against the whole simulation's 6 levels, not the session's 2.
    EXPECT_NE(err.str().find("after 1 of 6 levels"), std::string::npos) << err.str();
}

// Rows that never reach the file are no success: a levels.csv that cannot take them (here the full
// device) makes the run exit 1 and say so, and the summary does not claim them.
TEST_F(Simulate, RowsThatCannotBeWrittenAreReportedAndExitOne) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    fs::create_directories(outDir);
    // Opening the device through the link succeeds and only the writes fail, so the command has to
    // check the stream after writing, not just after opening it.
    fs::create_symlink("/dev/full", outDir / "levels.csv");
    const Outcome run = Run(Levels(3), 3);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("the rows could not be written to"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("levels.csv (3 levels)"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace app
