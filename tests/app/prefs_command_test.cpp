// `posedrop prefs`: what developers and scripts see.
#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/store/sqlite_settings_store.h"
#include "tests/engine/platform/folder_held_elsewhere.h"
#include "tests/engine/store/store_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// What one run of the command gave back. The code starts at -1, which no test here expects, so an
// outcome that was never filled in cannot pass for a real one.
struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the command inside the test process with string streams in place of the terminal, so the
// exit code, the answer and the messages can be checked separately.
class PrefsCommand : public ::testing::Test {
protected:
    // Runs `prefs --data-dir <scratch> <words...>`.
    Outcome Run(std::vector<std::string> words) const {
        // The folder goes in front because options must come before the command; behind it they
        // would be taken as the command's own words.
        words.insert(words.begin(), {"--data-dir", dataDir.string()});
        return RunRaw(words);
    }
    // Passes the arguments on unchanged, for tests that check the options themselves or point at
    // another folder.
    static Outcome RunRaw(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        Outcome outcome;
        outcome.code = RunPrefsCommand(args, out, err);
        outcome.out = out.str();
        outcome.err = err.str();
        return outcome;
    }

    storetest::TempDir dir;
    // Built from dir, so it must stay declared after it. The folder is only named here, not
    // created, which lets a test see whether a command creates it.
    fs::path dataDir = dir.path() / "data";
};

// Set and get are separate runs, so only the store carries the value between them. All cases share
// one key, so each later set also replaces the value, and at times the type, that the case before
// it left.
TEST_F(PrefsCommand, SetThenGetRoundTripsEachType) {
    struct Case {
        std::string type, value, printed;
    };
    // A float prints in its short form, not as it was typed: 5.0 comes back as 5, and 0.1 stays
    // 0.1 without the extra digits of its 32-bit value. 2147483647 is the largest 32-bit integer.
    const Case cases[] = {
        {"int", "-42", "-42"},
        {"int", "2147483647", "2147483647"},
        {"float", "0.1", "0.1"},
        {"float", "1e-38", "1e-38"},
        {"float", "5.0", "5"},
        {"float", "-inf", "-inf"},
        {"text", "12/31/2024 23:59:58", "12/31/2024 23:59:58"},
        {"text", "-5", "-5"},  // after the command a leading dash is a value, not an option
        {"text", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + " " + c.value);
        const Outcome set = Run({"set", "Key", c.type, c.value});
        EXPECT_EQ(set.code, 0) << set.err;
        EXPECT_EQ(set.out, "");
        const Outcome get = Run({"get", "Key"});
        EXPECT_EQ(get.code, 0) << get.err;
        EXPECT_EQ(get.out, c.printed + "\n");
        EXPECT_EQ(get.err, "");
    }
}

// Reads progress.db through the store class instead of the get command, so a mistake that set and
// get share cannot hide.
TEST_F(PrefsCommand, WritesTheStoreTheGameReads) {
    ASSERT_EQ(Run({"set", "TotalMoney", "int", "1500"}).code, 0);
    ASSERT_EQ(Run({"set", "PropPriceRatio", "float", "1.1"}).code, 0);
    auto store = engine::SqliteSettingsStore::Open(dataDir / "progress.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("TotalMoney"), 1500);
    // Compared exactly: the text 1.1 must become the same 32-bit float as the literal 1.1f.
    EXPECT_EQ(store->GetFloat("PropPriceRatio"), 1.1f);
}

// The keys are set out of alphabetical order, so the expected order can only come from sorting.
// NowLevel is set twice and must be listed once.
TEST_F(PrefsCommand, DumpListsKeyTypeValueSortedByKey) {
    ASSERT_EQ(Run({"set", "TotalMoney", "int", "250"}).code, 0);
    ASSERT_EQ(Run({"set", "TheLastRunTime", "text", "1/2/2024 03:04:05"}).code, 0);
    ASSERT_EQ(Run({"set", "OnePropValue", "float", "5.5"}).code, 0);
    ASSERT_EQ(Run({"set", "NowLevel", "float", "2"}).code, 0);
    ASSERT_EQ(Run({"set", "NowLevel", "int", "3"}).code, 0);  // replaces the float

    const Outcome dump = Run({"dump"});
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out,
              "NowLevel int 3\n"
              "OnePropValue float 5.5\n"
              "TheLastRunTime text 1/2/2024 03:04:05\n"
              "TotalMoney int 250\n");
    EXPECT_EQ(dump.err, "");
}

// A missing key gives code 1 and no output, which a script can tell from 2 for a malformed command
// line and 3 for trouble with the store.
TEST_F(PrefsCommand, AbsentKeysAndStoresPrintNothing) {
    const Outcome noStore = Run({"get", "TotalMoney"});
    EXPECT_EQ(noStore.code, 1);
    EXPECT_EQ(noStore.out, "");
    EXPECT_EQ(Run({"dump"}).out, "");
    EXPECT_FALSE(fs::exists(dataDir)) << "reading must not create the data folder";

    // Now the store exists but lacks the key; the answer must be the same as with no store at all.
    ASSERT_EQ(Run({"set", "NowLevel", "int", "2"}).code, 0);
    const Outcome absent = Run({"get", "TotalMoney"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_EQ(absent.err, "");
}

// A kill while the game creates its store can leave an empty progress.db: no store yet, not a broken one.
TEST_F(PrefsCommand, AnEmptyStoreFileIsAnEmptyStore) {
    fs::create_directories(dataDir);
    storetest::WriteBytes(dataDir / "progress.db", "");
    const Outcome dump = Run({"dump"});
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_EQ(dump.out, "");
    const Outcome get = Run({"get", "NowLevel"});
    EXPECT_EQ(get.code, 1) << get.err;
    EXPECT_EQ(get.out, "");
    EXPECT_EQ(get.err, "");
    EXPECT_EQ(storetest::ReadBytes(dataDir / "progress.db"), "") << "reading wrote nothing";
}

// Key holds 1 before the bad commands run, and the dump at the end shows that none of them changed
// it or added another key.
TEST_F(PrefsCommand, MalformedCommandLinesExitTwoWithAMessageAndChangeNothing) {
    ASSERT_EQ(Run({"set", "Key", "int", "1"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each row holds the words after the data folder and a part of the expected message. Two rows
    // lie just past a limit: 2147483648 is one above the largest 32-bit integer, and 1e39 is above
    // the largest 32-bit float, about 3.4e38. An empty value is refused for int, though the
    // round-trip test accepts it for text.
    const Case cases[] = {
        {{"set", "Key", "bool", "1"}, "unknown type bool"},
        {{"set", "Key", "int", "1.5"}, "1.5 is not an integer"},
        {{"set", "Key", "int", "12abc"}, "12abc is not an integer"},
        {{"set", "Key", "int", ""}, "is not an integer"},
        {{"set", "Key", "int", "2147483648"}, "2147483648 is out of the range of a 32-bit integer"},
        {{"set", "Key", "float", "abc"}, "abc is not a float"},
        {{"set", "Key", "float", "1e39"}, "1e39 is out of the range of a 32-bit float"},
        {{"set", "Key", "float", "nan"}, "nan is not a number"},
        {{"set", "Key", "int"}, "set needs KEY TYPE VALUE"},
        {{"set", "Key", "int", "2", "3"}, "unexpected word 3"},
        {{"set", "", "int", "2"}, "the key must not be empty"},
        {{"get"}, "get needs KEY"},
        {{"get", "Key", "Other"}, "unexpected word Other"},
        {{"dump", "all"}, "unexpected word all"},
        {{"list"}, "unknown command list"},
        {{}, "missing command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find("usage: posedrop prefs"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(Run({"dump"}).out, "Key int 1\n");
}

// Uses RunRaw where the options themselves are tested, since Run would put a valid --data-dir in
// front of them.
TEST_F(PrefsCommand, OptionsComeBeforeTheCommand) {
    const Outcome unknown = RunRaw({"--verbose", "dump"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("unknown option --verbose"), std::string::npos) << unknown.err;

    const Outcome noFolder = RunRaw({"--data-dir"});
    EXPECT_EQ(noFolder.code, 2);
    EXPECT_NE(noFolder.err.find("--data-dir needs a folder"), std::string::npos) << noFolder.err;

    // Written with the joined form and read back with the two-word form, so both spellings must
    // lead to the same store.
    EXPECT_EQ(RunRaw({"--data-dir=" + dataDir.string(), "set", "Key", "text", "x"}).code, 0);
    EXPECT_EQ(Run({"get", "Key"}).out, "x\n");

    // Help that was asked for is an answer: it goes to out with code 0, whereas a malformed
    // command line gets the usage text on err with code 2.
    const Outcome help = RunRaw({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: posedrop prefs"), std::string::npos);
}

TEST_F(PrefsCommand, StoreTroubleGoesToErrAndLeavesTheAnswerClean) {
    fs::create_directories(dataDir);
    storetest::WriteBytes(dataDir / "progress.db", "garbage, not a store");
    // Reading commands only read: a damaged store is reported and left as it is for the game to recover.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"get", "TotalMoney"}, std::vector<std::string>{"dump"}}) {
        const Outcome read = Run(command);
        EXPECT_EQ(read.code, 3) << command[0];
        EXPECT_EQ(read.out, "");
        EXPECT_NE(read.err.find("it is not a SQLite database"), std::string::npos) << read.err;
    }
    EXPECT_EQ(storetest::ReadBytes(dataDir / "progress.db"), "garbage, not a store");
    // One entry means progress.db alone: the reads left no other file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir), fs::directory_iterator()), 1)
        << "nothing moved aside";

    storetest::WriteBytes(dir.path() / "file", "x");
    // The data folder given here is an existing regular file, so no folder can be created at that
    // path.
    const Outcome set = RunRaw({"--data-dir", (dir.path() / "file").string(), "set", "Key", "int", "1"});
    EXPECT_EQ(set.code, 3);
    EXPECT_NE(set.err.find("cannot create the folder"), std::string::npos) << set.err;
}

// A game holds the folder while it runs and writes back what it read at its start: a value set
// beneath it would be lost at its next save, so `set` refuses while reading goes on.
TEST_F(PrefsCommand, SetRefusesAFolderAnotherGameIsUsingAndReadsStillWork) {
    // Creates the store before the folder is held, so there is an old value that the refused set
    // must leave in place.
    ASSERT_EQ(Run({"set", "TotalMoney", "int", "250"}).code, 0);
    // Declared outside the block because they are checked after the hold has ended; the process id
    // is copied out for the same reason.
    Outcome refused, read;
    pid_t holder = 0;
    {
        const engine::testing::FolderHeldElsewhere game(dataDir);
        // Without a real hold the set would succeed and the checks below would mean nothing, so
        // the test stops here if it was not obtained.
        ASSERT_TRUE(game.held());
        holder = game.pid();
        refused = Run({"set", "TotalMoney", "int", "9000"});
        read = Run({"get", "TotalMoney"});
    }

    EXPECT_EQ(refused.code, 3);
    EXPECT_NE(refused.err.find(dataDir.string() + " is in use by another posedrop (process " +
                               std::to_string(holder) + "); end that game first (nothing was changed)"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(read.code, 0);
    // The old 250 shows both that reading works during the hold and that the refused 9000 was not
    // written.
    EXPECT_EQ(read.out, "250\n");
    // Once the game has ended the folder is free again.
    EXPECT_EQ(Run({"set", "TotalMoney", "int", "9000"}).code, 0);
    EXPECT_EQ(Run({"get", "TotalMoney"}).out, "9000\n");
}

}  // namespace
}  // namespace app
