// The posedrop program as scripts and tools see it: its command line, its exit codes, what it
// prints and the files it leaves in the data folder. Every test runs the real binary in a scratch
// data folder of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Spawns the posedrop program as a child process and compares its exit status, its two output
// streams and the files it leaves with expected text. The PosedropBinary fixture makes a temporary
// folder before a test and removes it afterwards; its run helpers point the program at one
// dataDir, so the store one call leaves is what the next call in the same test starts from.
// Simulation extends the fixture for the simulate command, with helpers that cut its CSV into rows
// and fields. The tests need POSEDROP_BINARY to name the program and are skipped without it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// What a test gets to see of one finished child. The code stays -1 when the program could not be
// started or was ended by a signal, so a check for 0, 1 or 2 fails in both cases.
struct Outcome {
    int code = -1;  // the exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, not as an error; tests that care about
// existence check it separately. Binary mode hands over the bytes unchanged, which the PNG check
// needs.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed when the statement ends and a program
// started next sees the whole text. An existing file is replaced; the parent folder has to be
// there already.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Owns the scratch folder of one test. SetUp names dataDir but does not create it, so a test
// begins with no store at all, and the first command that writes has to make the folder.
class PosedropBinary : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("POSEDROP_BINARY");
        // An empty variable counts as unset. The skip returns from SetUp at once and the test body
        // is not run, but TearDown still is, with scratch_ left empty.
        if (!binary || !*binary) GTEST_SKIP() << "POSEDROP_BINARY is not set: run these through ctest";
        binary_ = binary;
        // mkdtemp overwrites the six X characters in place, which is why the pattern is a mutable
        // string: after the call it holds the name of the folder that was created. The unique name
        // lets tests run side by side.
        std::string pattern = (fs::temp_directory_path() / "posedrop-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        scratch_ = pattern;
        dataDir = scratch_ / "data";
    }
    void TearDown() override {
        // An empty path means that SetUp was skipped or failed before it had a folder, so there is
        // nothing to remove.
        if (scratch_.empty()) return;
        // With an error_code, remove_all reports a failure there and not by throwing, so a
        // leftover file cannot fail a test that passed.
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    /// Runs the program with `args`; standard output and error are collected through files.
    /// XDG_DATA_HOME points into the scratch folder, so that a run that ignored --data-dir would
    /// still not touch the developer's own progress. `environment` adds variables ("NAME=value").
    Outcome Run(const std::vector<std::string>& args,
                const std::vector<std::string>& environment = {}) const {
        // The names are the same for each run in a test and the files are truncated on opening, so
        // the texts have to be copied into the Outcome before the next run starts.
        const fs::path outPath = scratch_ / "stdout.txt", errPath = scratch_ / "stderr.txt";
        std::vector<std::string> words{binary_};
        words.insert(words.end(), args.begin(), args.end());
        // argv holds pointers into the strings of words, so words must be complete first: growing
        // the vector later could move the strings and leave the pointers dangling. The first entry
        // is the program's own path, and the null pointer ends the list as posix_spawn expects.
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);

        // The variables set for the run come first and the inherited ones are added behind them.
        // An inherited variable of the same name is left out, so the child does not get two values
        // for one name.
        std::vector<std::string> envWords{"XDG_DATA_HOME=" + (scratch_ / "xdg").string()};
        envWords.insert(envWords.end(), environment.begin(), environment.end());
        // Fixed before the inherited variables are appended, so isGiven compares with the run's
        // own settings alone while the vector grows.
        const size_t given = envWords.size();
        const auto isGiven = [&](const char* variable) {
            // The comparison includes the equals sign, so whole names have to match. For
            // XDG_DATA_HOME it covers 14 characters: an inherited XDG_DATA_HOME_OLD differs at the
            // fourteenth, where it has an underscore, and is kept. Entries passed in `environment`
            // must contain an equals sign for this to work.
            for (size_t i = 0; i < given; ++i)
                if (std::strncmp(variable, envWords[i].c_str(), envWords[i].find('=') + 1) == 0) return true;
            return false;
        };
        for (char** e = environ; *e; ++e)
            if (!isGiven(*e)) envWords.emplace_back(*e);
        // As with argv, the pointers are taken after the last string has been added.
        std::vector<char*> envp;
        for (std::string& w : envWords) envp.push_back(w.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard input is the null device, so a read from it ends at once and does not wait for
        // a terminal. The two outputs go to files, not pipes: nobody has to drain them while the
        // child runs, and a long log cannot block it.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawn returns the error number itself, so the message below uses that value and
        // not errno. The path is used as given, without a search through PATH.
        const int spawned = posix_spawn(&pid, binary_.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Outcome outcome;
        // The Outcome goes back with its default code of -1 and empty texts, so the caller's own
        // check of the code fails too, next to the message that tells the cause.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << binary_ << ": " << std::strerror(spawned);
            return outcome;
        }
        // A watchdog, not a measurement: a run that never ends is stopped and reported.
        int status = 0;
        // The steady clock does not jump when the system time is changed, so the three minutes are
        // real waiting time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        // With WNOHANG, waitpid returns 0 while the child is still running and its process id once
        // it has ended, with `status` filled in; the loop polls every five milliseconds.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // This wait blocks until the killed child is reaped, so no zombie is left, and it
                // puts the signal into `status`, which turns into the code -1 below.
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "posedrop did not finish; killed";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // WEXITSTATUS has a meaning only after a normal exit, hence the test before it; a crash by
        // a signal gives -1.
        outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadFile(outPath);
        outcome.err = ReadFile(errPath);
        return outcome;
    }
    /// A headless run in the scratch data folder.
    Outcome RunHeadless(std::vector<std::string> args) const {
        // The common options go in front, so the words of the test follow them. `args` is a copy,
        // and the caller's vector stays as it was.
        args.insert(args.begin(), {"--headless", "--data-dir", dataDir.string()});
        return Run(args);
    }
    // Runs the prefs command on the test's data folder in a process of its own, so what it prints
    // was read from disk and not from a game's memory. Prefs({"get", "Money"}) becomes `prefs
    // --data-dir <dataDir> get Money`.
    Outcome Prefs(std::vector<std::string> words) const {
        words.insert(words.begin(), {"prefs", "--data-dir", dataDir.string()});
        return Run(words);
    }
    // Builds a path and creates nothing, so it also serves to name files and folders that must not
    // exist.
    [[nodiscard]] fs::path Scratch(const std::string& name) const { return scratch_ / name; }

    fs::path dataDir;

private:
    std::string binary_;
    fs::path scratch_;
};

TEST_F(PosedropBinary, AHeadlessRunLeavesTheStoreAndTheLogInTheDataFolder) {
    const Outcome run = RunHeadless({"--frames", "30"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file(dataDir / "progress.db"));
    ASSERT_TRUE(fs::is_regular_file(dataDir / "posedrop.log"));
    // Byte for byte the same: a plain run may print nothing beside its log. ReadFile gives an
    // empty text for a missing file, which is why the log's existence is asserted first.
    EXPECT_EQ(ReadFile(dataDir / "posedrop.log"), run.out) << "standard output holds the log lines only";
    EXPECT_EQ(Prefs({"dump"}).code, 0) << "the store the run left is one the prefs command can read";
}

TEST_F(PosedropBinary, StatsFollowTheLogAndStayOutOfIt) {
    // Both runs start from an empty store at the same local time: the log tells the time and what the
    // store held (the offline earnings of the second run otherwise).
    const std::vector<std::string> clock{"--clock", "2026-01-15 08:30:00"};
    // Wipes the data folder before each run, so the first run's saved time and money cannot reach
    // the second one's log. The log files are put outside that folder, otherwise the second wipe
    // would delete the first log before it is compared.
    auto run30Frames = [&](std::vector<std::string> args) {
        std::error_code ignored;
        fs::remove_all(dataDir, ignored);
        args.insert(args.begin(), clock.begin(), clock.end());
        return RunHeadless(args);
    };
    const Outcome plain = run30Frames({"--frames", "30", "--log-file", Scratch("plain.log").string()});
    const Outcome run =
        run30Frames({"--frames", "30", "--stats", "--log-file", Scratch("stats.log").string()});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(Scratch("stats.log")), ReadFile(Scratch("plain.log")))
        << "the log is the same with --stats";
    // rfind with position 0 tries a match at the very start and nowhere else, so 0 means "begins
    // with". This must hold before the next line cuts that many characters off.
    ASSERT_EQ(run.out.rfind(plain.out, 0), 0u) << "the log lines come first, unchanged";
    const std::string stats = run.out.substr(plain.out.size());
    EXPECT_EQ(stats.rfind("frames: 30\n", 0), 0u) << stats;
    for (const char* row : {"frame time (ms)", "  simulation ", "  drawing ", "  total ", "peak memory: "})
        EXPECT_NE(stats.find(row), std::string::npos) << row << " missing from\n" << stats;
}

TEST_F(PosedropBinary, GoodRunsExitZero) {
    // The last action is at 0.2 s and the run that plays the script lasts 0.5 s, so the whole
    // script is reached.
    WriteFile(Scratch("taps.txt"),
              "# a press, a drag and a key\n"
              "0 press 270 600\n"
              "0.05 move 300 650\n"
              "0.1 release\n"
              "0.1 touches 2\n"
              "0.2 key space\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // The path is relative to the scratch folder, so "data/posedrop.log" is the default log in
        // dataDir. An empty string skips the check.
        std::string leaves;  // a file the run must leave behind, if any
    };
    // The folder "logs" is not made by the test, so the case with its own log file also requires
    // the program to create the parent folder. The cases share one data folder and run in this
    // order on the store left by the one before.
    const Case cases[] = {
        {"seconds of game time at a coarse dt", {"--seconds", "1", "--dt", "0.1"}, "data/posedrop.log"},
        {"a log file of its own",
         {"--frames", "5", "--log-file", Scratch("logs/run.log").string()},
         "logs/run.log"},
        {"seed, screen and clock",
         {"--frames", "5", "--seed", "7", "--screen", "1080x1920", "--clock", "2026-01-15 08:30:00"},
         ""},
        {"scripted input", {"--seconds", "0.5", "--input", Scratch("taps.txt").string()}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunHeadless(c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        if (!c.leaves.empty()) {
            EXPECT_TRUE(fs::is_regular_file(Scratch(c.leaves))) << c.leaves;
        }
    }
}

TEST_F(PosedropBinary, AScriptedClickOnAMissingObjectIsReportedWithItsLine) {
    WriteFile(Scratch("click.txt"), "# the object is not in the game\n0 click No Such Object\n");
    const Outcome run = RunHeadless({"--frames", "3", "--input", Scratch("click.txt").string()});
    EXPECT_NE(run.code, 0) << "a script that could not be played is a failed run";
    // A missing object shows up only while the game is running, so the message is looked for in
    // the log on standard output. A script that cannot be parsed is refused before the start, with
    // its message on standard error.
    EXPECT_NE(run.out.find("input script line 2: no object 'No Such Object'"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFile(dataDir / "posedrop.log"), run.out) << "every log line goes to both, as written";
}

TEST_F(PosedropBinary, TwoHoursAfterARunTheClaimButtonPaysTheOfflineEarnings) {
    // The first run: nothing to pay; the timer saves the local time at its first frame.
    const Outcome first = RunHeadless({"--clock", "2026-03-01 10:00:00", "--seconds", "1"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("程序开始时间：03/01/2026 10:00:00\n最后一次记录的时间为：0\n"),
              std::string::npos)
        << first.out;
    // This saved time is the starting point from which the second run works out the time away.
    EXPECT_EQ(Prefs({"get", "TheLastRunTime"}).out, "03/01/2026 10:00:00\n");
    EXPECT_EQ(Prefs({"get", "IsFirstTimeRun"}).out, "1\n");

    // Two hours later: 121 minutes at offline level 1. The panel pops open in half a second; the script
    // clicks its claim button at 1 s.
    WriteFile(Scratch("claim.txt"), "# take the offline earnings\n1 click OfflineClaimBtn\n");
    // Three seconds leave room for the click at 1 s and its payment, and end before the next save
    // of the time at 10 s.
    const Outcome second = RunHeadless(
        {"--clock", "2026-03-01 12:00:00", "--seconds", "3", "--input", Scratch("claim.txt").string()});
    ASSERT_EQ(second.code, 0) << second.err << second.out;
    // The amount can be followed through three places: the log offers 1596, the upgrades are
    // refreshed with 1596, and the store holds 1596, because the first run left no money to add
    // to.
    EXPECT_NE(second.out.find("theLastRunTime03/01/2026 10:00:00\n"
                              "待机总时间差(分钟)：121（2小时1分钟），待机奖励：1596\n"),
              std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("钱够1596\n"), std::string::npos) << "the claim refreshed the upgrades";
    EXPECT_EQ(Prefs({"get", "TotalMoney"}).out, "1596\n");
    EXPECT_EQ(Prefs({"get", "TheLastRunTime"}).out, "03/01/2026 12:00:00\n")
        << "saved at 0 s; the next at 10 s";
}

TEST_F(PosedropBinary, AStoredTimeThatDoesNotReadPaysTheCap) {
    // The game writes the month first, as in 03/01/2026, and 18 is no month. The text therefore
    // does not read as a time, and the log below shows 01/01/0001 in its place.
    ASSERT_EQ(Prefs({"set", "TheLastRunTime", "text", "18/12/2024 09:07:05"}).code, 0);  // day first
    // Gives the store the mark that a first run leaves behind, so this run counts as a later one
    // and works out offline earnings.
    ASSERT_EQ(Prefs({"set", "IsFirstTimeRun", "int", "1"}).code, 0);
    const Outcome run = RunHeadless({"--clock", "2026-03-01 12:00:00", "--frames", "5"});
    ASSERT_EQ(run.code, 0) << run.err;
    // From the year 1 to 2026 is far more than the cap allows, so the time away is cut to 240
    // minutes, 4 hours and 0 minutes, and the reward is that of the cap.
    EXPECT_NE(run.out.find("theLastRunTime01/01/0001 00:00:00\n"
                           "待机总时间差(分钟)：240（4小时0分钟），待机奖励：3168\n"),
              std::string::npos)
        << run.out;
}

TEST_F(PosedropBinary, PrefsSetThenGetRoundTripsEachType) {
    struct Case {
        const char* key;
        const char* type;
        const char* value;
        const char* printed;
    };
    // 0.1 has no exact binary form, so getting "0.1" back shows that the float is printed in a
    // short form and not with the digits of its rounding error. The text with a space must survive
    // as one value.
    const Case cases[] = {
        {"Money", "int", "-1250", "-1250"},
        {"Volume", "float", "0.1", "0.1"},
        {"PlayerName", "text", "two words", "two words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Outcome set = Prefs({"set", c.key, c.type, c.value});
        ASSERT_EQ(set.code, 0) << set.err;
        const Outcome get = Prefs({"get", c.key});
        EXPECT_EQ(get.code, 0) << get.err;
        EXPECT_EQ(get.out, std::string(c.printed) + "\n");
    }
    const Outcome dump = Prefs({"dump"});
    EXPECT_EQ(dump.code, 0) << dump.err;
    // The keys were set in the order Money, Volume, PlayerName; the dump lists them by name.
    EXPECT_EQ(dump.out,
              "Money int -1250\n"
              "PlayerName text two words\n"
              "Volume float 0.1\n");
}

TEST_F(PosedropBinary, PrefsGetOfAnAbsentKeyExitsOnePrintingNothing) {
    // Absence is tested twice, because it takes two paths: here there is no store file at all, and
    // further down a store exists but holds another key. Both exit with 1, which scripts can tell
    // from the 2 of a refused command line.
    const Outcome noStore = Prefs({"get", "Money"});
    EXPECT_EQ(noStore.code, 1);
    EXPECT_EQ(noStore.out, "");
    EXPECT_FALSE(fs::exists(dataDir / "progress.db")) << "reading creates nothing";

    ASSERT_EQ(Prefs({"set", "Level", "int", "3"}).code, 0);
    const Outcome absent = Prefs({"get", "Money"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
}

TEST_F(PosedropBinary, BadCommandLinesExitNonZeroWithAMessage) {
    // The faulty action stands on the third line, after a good one and a comment, so the message
    // has to count comment lines to report bad.txt:3.
    WriteFile(Scratch("bad.txt"),
              "0 press 10 10\n"
              "# the next line is wrong\n"
              "0.5 jump 3\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // For a bad value these are mostly the option's name and the value in quotes as it was
        // typed, so the user can see which word was refused. The rest of the wording is free to
        // change.
        std::vector<std::string> says;  // fragments the message on standard error holds
    };
    // The number 9223372036854775808 is 2 to the power of 63, one more than a signed 64-bit
    // integer can hold. The values "nan" and "inf" do parse as floating-point numbers, so they
    // have to be refused by a check of their own. The capture case conflicts with the --headless
    // that RunHeadless adds.
    const Case cases[] = {
        {"unknown option", {"--frobnicate"}, {"--frobnicate"}},
        {"zero frames", {"--frames", "0"}, {"--frames"}},
        {"zero dt", {"--frames", "5", "--dt", "0"}, {"--dt"}},
        {"screen without a height", {"--frames", "5", "--screen", "12"}, {"--screen", "12"}},
        {"a day February does not have", {"--frames", "5", "--clock", "2026-02-31 10:00:00"}, {"--clock"}},
        {"an empty screen size", {"--frames", "5", "--screen", ""}, {"--screen", "''"}},
        {"an empty clock", {"--frames", "5", "--clock", ""}, {"--clock", "''"}},
        {"a year the calendar does not have",
         {"--frames", "5", "--clock", "0000-12-31 23:59:59"},
         {"--clock"}},
        {"both seconds and frames", {"--seconds", "1", "--frames", "5"}, {"--seconds", "--frames"}},
        {"a missing input script", {"--frames", "5", "--input", Scratch("none.txt").string()}, {"none.txt"}},
        {"a dt that is not a number", {"--frames", "5", "--dt", "nan"}, {"--dt"}},
        {"endless seconds", {"--seconds", "inf"}, {"--seconds"}},
        {"more frames than an integer holds", {"--frames", "9223372036854775808"}, {"--frames"}},
        {"frames beyond any run", {"--frames", "1e20"}, {"--frames"}},
        {"an input script that is not a regular file",
         {"--frames", "5", "--input", "/dev/zero"},
         {"/dev/zero", "not a regular file"}},
        {"an ad fill it does not know", {"--frames", "5", "--ads", "sometimes"}, {"--ads", "'sometimes'"}},
        {"an empty ad fill", {"--frames", "5", "--ads", ""}, {"--ads"}},
        {"a negative ad latency", {"--frames", "5", "--ad-latency", "-1"}, {"--ad-latency", "'-1'"}},
        {"an ad latency that is no number",
         {"--frames", "5", "--ad-latency", "2s"},
         {"--ad-latency", "'2s'"}},
        {"an endless ad latency", {"--frames", "5", "--ad-latency", "inf"}, {"--ad-latency"}},
        {"samples a surface does not come in", {"--frames", "5", "--msaa", "3"}, {"--msaa", "'3'"}},
        {"a sample count in words", {"--frames", "5", "--msaa", "four"}, {"--msaa", "'four'"}},
        {"a sample count that is no number", {"--frames", "5", "--msaa", "4x"}, {"--msaa", "'4x'"}},
        {"a render scale of nothing", {"--frames", "5", "--render-scale", "0"}, {"--render-scale", "'0'"}},
        {"a render scale above full resolution",
         {"--frames", "5", "--render-scale", "1.5"},
         {"--render-scale", "'1.5'"}},
        {"a render scale in words",
         {"--frames", "5", "--render-scale", "half"},
         {"--render-scale", "'half'"}},
        {"a render scale with a unit",
         {"--frames", "5", "--render-scale", "0.5x"},
         {"--render-scale", "'0.5x'"}},
        {"a capture with no window to draw it",
         {"--frames", "5", "--capture", Scratch("last.png").string()},
         {"--capture", "--headless"}},
        {"a capture to an empty path", {"--frames", "5", "--capture", ""}, {"--capture", "empty"}},
        {"a malformed input script line",
         {"--frames", "5", "--input", Scratch("bad.txt").string()},
         {"bad.txt:3:", "unknown action 'jump'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunHeadless(c.args);
        EXPECT_EQ(run.code, 2);
        for (const std::string& fragment : c.says)
            EXPECT_NE(run.err.find(fragment), std::string::npos)
                << "missing '" << fragment << "' in: " << run.err;
        // The cases share one data folder, so a store created by one of them would make the later
        // cases fail here as well; the first failing trace names the culprit.
        EXPECT_FALSE(fs::exists(dataDir / "progress.db")) << "a refused command line starts nothing";
    }
}

// One game a data folder: a game started on a folder another one plays from says so in one line,
// plays from the progress saved there and saves nothing of its own; `simulate` refuses the folder.
TEST_F(PosedropBinary, ASecondGameOnOneDataFolderPlaysWithoutSavingAndASimulationIsRefused) {
    // Besides giving the game progress to play from, this creates the data folder, which has to
    // exist before it can be opened and locked below.
    ASSERT_EQ(Prefs({"set", "TotalMoney", "int", "500"}).code, 0);
    ASSERT_EQ(Prefs({"set", "NowLevel", "int", "4"}).code, 0);
    const std::string before = Prefs({"dump"}).out;
    // The first game, as the other process: it holds the folder as a game does.
    const int folder = open(dataDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // The lock belongs to this open descriptor. O_CLOEXEC keeps the spawned programs from
    // inheriting it, so a program that opens the folder itself meets the lock as a stranger would.
    // LOCK_NB makes the call fail at once where it would otherwise wait.
    ASSERT_EQ(flock(folder, LOCK_EX | LOCK_NB), 0);

    // Twelve seconds go past the save of the time that is due at 10 s, so a game that still saved
    // would change the dump compared below.
    const Outcome second = RunHeadless({"--seconds", "12", "--clock", "2026-03-01 10:00:00"});
    EXPECT_EQ(second.code, 0) << second.err;
    // The test process holds the lock, so the process named in the warning must be its own.
    const std::string line = "warning: the data folder " + dataDir.string() +
                             " is held by another posedrop (process " + std::to_string(getpid()) +
                             "); this game plays from the progress saved there and saves nothing\n";
    EXPECT_NE(second.out.find(line), std::string::npos) << second.out;
    EXPECT_NE(second.out.find("钱够500"), std::string::npos) << "it played with the saved money";
    EXPECT_EQ(Prefs({"dump"}).out, before) << "it saved nothing (not even the time of its run)";

    // Goes through Run because simulate is a command of its own, without the --headless that
    // RunHeadless adds. The output folder is a fresh one; the held data folder is the reason for
    // the refusal.
    const Outcome simulate =
        Run({"simulate", "--levels", "1", "--out", Scratch("sim").string(), "--data-dir", dataDir.string()});
    EXPECT_EQ(simulate.code, 2);
    EXPECT_NE(simulate.err.find("is in use by another posedrop"), std::string::npos) << simulate.err;
    EXPECT_FALSE(fs::exists(Scratch("sim") / "levels.csv")) << "refused before anything was written";
    // Closing the last descriptor of the open folder releases the lock; no separate unlock is
    // needed.
    close(folder);

    // The same arguments as the second game had, so the released folder is what makes the
    // difference between saving and not saving.
    const Outcome alone = RunHeadless({"--seconds", "12", "--clock", "2026-03-01 10:00:00"});
    EXPECT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(alone.out.find("is held by"), std::string::npos) << "the folder was let go";
    EXPECT_NE(Prefs({"dump"}).out, before) << "a game alone on its folder saves";
}

TEST_F(PosedropBinary, AResourceFolderThatIsNotThereIsNamedInOneWarningAndTheShippedOneServes) {
    const std::string missing = Scratch("no-such-resources").string();
    // Calls Run directly, since RunHeadless has no parameter for environment variables.
    const Outcome run = Run({"--headless", "--data-dir", dataDir.string(), "--frames", "30"},
                            {"POSEDROP_RESOURCES=" + missing});
    EXPECT_EQ(run.code, 0) << run.err;
    const std::string warning = "warning: $POSEDROP_RESOURCES names " + missing +
                                ", which is not a folder; using the shipped resources\n";
    const size_t at = run.out.find(warning);
    EXPECT_NE(at, std::string::npos) << run.out;
    // The search goes on one character after the first hit, so a second copy of the warning would
    // be found. If there was no first hit, npos + 1 wraps to 0 and this search finds nothing
    // either; the failure is then reported by the check above.
    EXPECT_EQ(run.out.find(warning, at + 1), std::string::npos) << "one line";
    EXPECT_EQ(run.out.find("no resource"), std::string::npos)
        << "the shipped level order was read: " << run.out;
}

TEST_F(PosedropBinary, AClockBefore1970IsAMomentAndAnEmptyDataFolderIsRefused) {
    // Where local time is UTC this moment is -1 seconds from the epoch, the same value that mktime
    // returns for an error, so a valid clock must not be taken for a failed conversion.
    EXPECT_EQ(RunHeadless({"--frames", "3", "--clock", "1969-12-31 23:59:59"}).code, 0);
    // RunHeadless would put the scratch data folder on the command line as well, so the empty one
    // is passed through Run.
    const Outcome empty = Run({"--headless", "--frames", "3", "--data-dir", ""});
    EXPECT_EQ(empty.code, 2);
    EXPECT_NE(empty.err.find("--data-dir"), std::string::npos) << empty.err;
}

// The stand-in ad network as the command line sets it, seen through the log of the game's ad
// placements: its start, and the loads it answers.
TEST_F(PosedropBinary, TheAdNetworkAnswersAsTheCommandLineSays) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int started;  // "初始化成功!" lines
        int noFills;  // "AdError 509: No fill" lines
    };
    // The two cases with a latency of 2.5 s differ in their length: a run of 2 s ends before the
    // network starts and logs no success, a run of 3 s logs one. A network that fails to start
    // answers no loads, so it shows no "No fill" lines either.
    const Case cases[] = {
        {"filled by default", {"--seconds", "3"}, 1, 0},
        {"no fill: the interstitial and the banner both fail", {"--seconds", "3", "--ads", "no-fill"}, 1, 2},
        {"a network that never starts", {"--seconds", "3", "--ads", "fail"}, 0, 0},
        {"not started before its latency", {"--seconds", "2", "--ad-latency", "2.5"}, 0, 0},
        {"started after its latency", {"--seconds", "3", "--ad-latency", "2.5", "--ads", "fill"}, 1, 0},
        {"at once", {"--frames", "3", "--ad-latency", "0"}, 1, 0},
    };
    // Compares whole lines, so a longer line that merely contains the text is not counted. The
    // exact number matters: a second start or a repeated load would fail the test too.
    auto count = [](const std::string& text, const std::string& line) {
        int found = 0;
        std::istringstream lines(text);
        for (std::string l; std::getline(lines, l);) found += l == line ? 1 : 0;
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = RunHeadless(c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(count(run.out, "初始化成功!"), c.started) << run.out;
        EXPECT_EQ(count(run.out, "AdError 509: No fill"), c.noFills) << run.out;
    }
}

TEST_F(PosedropBinary, HelpListsEveryOption) {
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    // Besides options the list holds commands and value forms, such as "get KEY", which must
    // appear in exactly this wording. It is kept by hand, so a new option is covered once it has
    // been added here.
    for (const char* option : {"--headless",
                               "--dev-hooks",
                               "--data-dir",
                               "--seconds",
                               "--frames",
                               "--dt",
                               "--seed",
                               "--screen",
                               "--log-file",
                               "--clock",
                               "--input",
                               "--capture",
                               "--stats",
                               "--ads",
                               "no-fill",
                               "--ad-latency",
                               "prefs",
                               "dump",
                               "get KEY",
                               "set KEY int|float|text VALUE",
                               "--autoplay",
                               "--levels",
                               "--autoplay-policy",
                               "--msaa",
                               "--render-scale",
                               "simulate",
                               "--out"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << "--help does not mention " << option;
    }
}

// The balance simulation as a designer and the soak run it: the real game, the autoplay player,
// twenty levels from a fresh store.
class Simulation : public PosedropBinary {
protected:
    // Puts the command and its output folder in front of the test's own arguments. Without a
    // --data-dir the store ends up in the "data" folder inside `out`, which is where the tests
    // look for it.
    Outcome Simulate(const fs::path& out, std::vector<std::string> args,
                     const std::vector<std::string>& environment = {}) const {
        args.insert(args.begin(), {"simulate", "--out", out.string()});
        return Run(args, environment);
    }
    /// The rows of `csv` without their last column (the resident memory, which differs run to run).
    static std::vector<std::string> RowsWithoutMemory(const std::string& csv) {
        std::vector<std::string> rows;
        std::istringstream lines(csv);
        // Cuts from the last comma on, in the header as well as in the rows, so the two keep the
        // same columns. A line without a comma stays whole.
        for (std::string line; std::getline(lines, line);) rows.push_back(line.substr(0, line.rfind(',')));
        return rows;
    }
    /// The fields of one CSV row.
    static std::vector<std::string> Fields(const std::string& row) {
        // A plain split at commas, with no handling of quotes. An empty field in the middle is
        // kept, but one after a final comma is not: "1,,3" gives three fields and "1,2," gives
        // two.
        std::vector<std::string> fields;
        std::istringstream words(row);
        for (std::string field; std::getline(words, field, ',');) fields.push_back(field);
        return fields;
    }
};

TEST_F(Simulation, TwentyLevelsAgreeWithTheStoreAndRepeatForTheirSeed) {
    // Separate output folders give the two runs separate stores, so the second starts as a new
    // player and not with the first one's money.
    const fs::path first = Scratch("first"), second = Scratch("second");
    const Outcome run = Simulate(first, {"--levels", "20", "--seed", "5"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("simulate: level 20/20"), std::string::npos) << "progress: " << run.err;
    EXPECT_EQ(run.out.find("autoplay:"), std::string::npos) << "the game's log stays off standard output";

    const std::string csv = ReadFile(first / "levels.csv");
    const std::vector<std::string> rows = RowsWithoutMemory(csv);
    // The header and one row for each of the twenty levels. The checks below index into the rows,
    // so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), 21u) << csv;
    EXPECT_EQ(rows[0], "level,props_caught,money_earned,TotalMoney,PriceLv,ValueLv,OfflineLv,level_seconds");
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(Fields(rows[i]).at(0), std::to_string(i));

    // The last row's totals are what the store holds after the run (a key never saved holds the value
    // a new player starts with).
    const std::vector<std::string> last = Fields(rows.back());
    const std::vector<std::string> header = Fields(rows[0]);
    // Each pair is a column and its starting value: column 3 is TotalMoney, which starts at 0, and
    // columns 4 to 6 are the three levels, which start at 1. The header's names serve as the
    // store's keys too, so renaming a column breaks the lookup.
    const std::pair<int, std::string> totals[] = {{3, "0"}, {4, "1"}, {5, "1"}, {6, "1"}};
    for (const auto& [column, startValue] : totals) {
        SCOPED_TRACE(header[column]);
        const Outcome stored = Run({"prefs", "--data-dir", (first / "data").string(), "get", header[column]});
        // 0 means the key was found and 1 that it is absent, which is fine for something the
        // player did not change; other codes mean that the store could not be read.
        ASSERT_TRUE(stored.code == 0 || stored.code == 1) << stored.err;
        EXPECT_EQ(stored.code == 0 ? stored.out : startValue + "\n", last[column] + "\n");
    }

    // The chart: a PNG of 1200 x 900 pixels (its IHDR holds the size, big-endian).
    const std::string png = ReadFile(first / "economy.png");
    // The last byte read below is at index 23, so the size has to be checked before indexing.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Reads four bytes, highest first. The casts matter because char may be signed: 1200 is stored
    // as 00 00 04 B0, and B0 would otherwise be extended to a negative number. With them it is 4 x
    // 256 + 176 = 1200.
    const auto word = [&](size_t at) {
        return (static_cast<uint8_t>(png[at]) << 24) | (static_cast<uint8_t>(png[at + 1]) << 16) |
               (static_cast<uint8_t>(png[at + 2]) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    // The width is at byte 16, after the signature of 8 bytes, the chunk's length of 4 and its
    // type of 4; the height follows at byte 20.
    EXPECT_EQ(word(16), 1200);
    EXPECT_EQ(word(20), 900);

    const std::string log = ReadFile(first / "posedrop.log");
    EXPECT_NE(log.find("autoplay: level 20 "), std::string::npos) << "the log tells the levels played";
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;

    // The same seed plays the same levels.
    const Outcome again = Simulate(second, {"--levels", "20", "--seed", "5"});
    ASSERT_EQ(again.code, 0) << again.err;
    // The level_seconds column stays in the comparison, so the length of the levels has to repeat
    // along with the money.
    EXPECT_EQ(RowsWithoutMemory(ReadFile(second / "levels.csv")), rows);
}

// Sessions are launches of their own in one process: each start after the first offers the offline
// earnings of the time away, and the player claims them (a launch that kept the last one's
// once-a-launch state would show no panel).
TEST_F(Simulation, EverySessionAfterTheFirstIsOfferedItsTimeAway) {
    const fs::path out = Scratch("sessions");
    // Three levels at one a session make three sessions. Two of them follow a time away, hence the
    // two claims expected below.
    const Outcome run = Simulate(out, {"--levels", "3", "--session-levels", "1", "--away-minutes", "120"});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string log = ReadFile(out / "posedrop.log");
    size_t claims = 0;
    // Counts the log's matches by searching again from one character after the last hit until
    // nothing is found.
    for (size_t at = log.find("autoplay: claimed the offline earnings, "); at != std::string::npos;
         at = log.find("autoplay: claimed the offline earnings, ", at + 1))
        ++claims;
    EXPECT_EQ(claims, 2u) << log;
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    const std::vector<std::string> rows = RowsWithoutMemory(ReadFile(out / "levels.csv"));
    ASSERT_EQ(rows.size(), 4u);
    const Outcome stored = Run({"prefs", "--data-dir", (out / "data").string(), "get", "TotalMoney"});
    ASSERT_EQ(stored.code, 0) << stored.err;
    // Column 3 is TotalMoney. Claims change the money outside the levels, so this also shows that
    // the rows and the store still agree when earnings are claimed between them.
    EXPECT_EQ(stored.out, Fields(rows.back()).at(3) + "\n");
}

// Without PLplot's PNG device (here a drivers' folder that is empty) the levels are played and their
// rows written all the same, and the run says why there is no chart and exits 1.
TEST_F(Simulation, WithoutPlplotTheRowsAreWrittenAndTheChartIsNot) {
    const fs::path drivers = Scratch("drivers"), out = Scratch("out");
    fs::create_directories(drivers);
    // PLplot itself would end the process on finding no driver at all.
    const Outcome run =
        Simulate(out, {"--levels", "2", "--seed", "5"}, {"PLPLOT_DRV_DIR=" + drivers.string()});
    // 1 tells a run that played but could not deliver everything from one refused at the start,
    // which exits with 2.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("simulate: no chart: PLplot has no pngcairo device (install plplot-driver-cairo)"),
              std::string::npos)
        << run.err;
    // The header and two levels: a missing chart costs no rows.
    EXPECT_EQ(RowsWithoutMemory(ReadFile(out / "levels.csv")).size(), 3u);
    EXPECT_FALSE(fs::exists(out / "economy.png")) << "no empty picture is left either";
    EXPECT_NE(run.out.find("levels.csv (2 levels)\n"), std::string::npos)
        << "no chart is claimed: " << run.out;
}

TEST_F(Simulation, RefusesWhatItCannotUseAndStartsNothing) {
    // Gives one case an output path that exists but cannot serve as a folder.
    WriteFile(Scratch("a-file"), "not a folder");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    };
    // The command lines are written out in full, since some cases leave out or empty the --out
    // that Simulate would add. In the case of time away without sessions the message must name
    // --session-levels, the option that is missing, not the one that was given.
    const Case cases[] = {
        {"no levels", {"simulate", "--out", Scratch("out").string()}, "--levels"},
        {"zero levels", {"simulate", "--levels", "0", "--out", Scratch("out").string()}, "--levels"},
        {"a negative count", {"simulate", "--levels", "-3", "--out", Scratch("out").string()}, "--levels"},
        {"more levels than a run plays",
         {"simulate", "--levels", "100001", "--out", Scratch("out").string()},
         "--levels"},
        {"levels that are no number",
         {"simulate", "--levels", "ten", "--out", Scratch("out").string()},
         "--levels"},
        {"no output folder", {"simulate", "--levels", "3"}, "--out"},
        {"an empty output folder", {"simulate", "--levels", "3", "--out", ""}, "--out"},
        {"an output folder that is a file",
         {"simulate", "--levels", "3", "--out", Scratch("a-file").string()},
         "a-file"},
        {"an empty data folder",
         {"simulate", "--levels", "3", "--out", Scratch("out").string(), "--data-dir", ""},
         "--data-dir"},
        {"a policy the player does not know",
         {"simulate", "--levels", "3", "--out", Scratch("out").string(), "--autoplay-policy", "greedy"},
         "greedy"},
        {"an unknown option",
         {"simulate", "--levels", "3", "--out", Scratch("out").string(), "--fast"},
         "--fast"},
        {"sessions of no level",
         {"simulate", "--levels", "3", "--out", Scratch("out").string(), "--session-levels", "0"},
         "--session-levels"},
        {"time away without sessions",
         {"simulate", "--levels", "3", "--out", Scratch("out").string(), "--away-minutes", "30"},
         "--session-levels"},
        {"a negative time away",
         {"simulate", "--levels", "3", "--out", Scratch("out").string(), "--session-levels", "1",
          "--away-minutes", "-5"},
         "--away-minutes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Run(c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        // The hint to the command's help is expected only behind the "posedrop: " prefix. An
        // output path that turns out to be a file can be refused later, with a message that has no
        // use for the list of options.
        if (run.err.rfind("posedrop: ", 0) == 0) {  // refused by the command line, not by the folder
            EXPECT_NE(run.err.find("posedrop simulate --help"), std::string::npos)
                << "its own options: " << run.err;
        }
        EXPECT_FALSE(fs::exists(Scratch("out") / "data" / "progress.db")) << "nothing was played";
    }
}

}  // namespace
