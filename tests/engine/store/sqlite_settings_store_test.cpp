// The SQLite store's own promises: durability, what happens to invalid files, and the fallbacks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/sqlite_settings_store.h"
#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using storetest::ReadBytes;
using storetest::WriteBytes;

// The same seed gives the same bytes on each run, since std::mt19937 has a fixed output sequence;
// a failing test can so be repeated exactly. Tests that need contents they can tell apart pass
// different seeds.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
    return bytes;
}

// Runs SQL on a file through a connection of its own (not the store's).
void Exec(const fs::path& path, const std::string& sql) {
    // An ASSERT in a void helper returns from the helper alone, so after a failed open the calling
    // test carries on. The message is streamed only when the check fails, and freeing it when it
    // is still null does nothing.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
    sqlite3_free(message);
    sqlite3_close(db);
}

// Asks through a fresh connection, so the answer comes from what the file records rather than from
// a setting of the store's own connection. Write-ahead logging is marked in the file's header and
// outlives the connection that set it. The result is empty if the file cannot be opened.
std::string JournalMode(const fs::path& path) {
    sqlite3* db = nullptr;
    std::string mode;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA journal_mode",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0];
                // Zero lets the query go on; another value would make sqlite3_exec stop with an
                // abort error.
                return 0;
            },
            &mode, nullptr);
    }
    // Needed after a failed open too: SQLite usually hands out a handle even then, and closing a
    // null one does nothing.
    sqlite3_close(db);
    return mode;
}

// Gives each test a folder of its own, the path of a store not yet created in it, and a capture of
// the log lines. Tests make the file they need at that path, call Open, then compare the values,
// the log and the files moved aside.
class SqliteStore : public ::testing::Test {
protected:
    // Null is an expected result here: several tests check that a file which cannot or may not be
    // used yields no store. Callers assert on the pointer before using it.
    std::unique_ptr<SqliteSettingsStore> Open(const SqliteStoreOptions& options = {}) {
        return SqliteSettingsStore::Open(path, options);
    }

    // The files beside the store that were moved aside (progress.db.corrupt-YYYYMMDD-HHMMSS[-N]), by name.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        // Log files moved along with a store are not counted: in
        // "progress.db.corrupt-20240102-030405-wal" the part after the last dash is not a number,
        // so IsAsideName turns it down. One moved store therefore gives one entry, whatever came
        // with it.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path());
        }
        // A directory is listed in no particular order, so sorting makes the result the same from
        // run to run.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Eats the name from the front, piece by piece. For "progress.db.corrupt-20240102-030405-2"
    // the prefix goes first, then eight digits, a dash, six digits, a dash, and the rest must be
    // digits. Without the "-2" the name is empty after the six digits, which is accepted as well.
    static bool IsAsideName(std::string_view name) {
        constexpr std::string_view prefix = "progress.db.corrupt-";
        if (!name.starts_with(prefix)) return false;
        name.remove_prefix(prefix.size());
        // Works on the enclosing function's name by reference: on success the digits are removed
        // from it, on failure it is left untouched.
        const auto digits = [&](size_t count) {
            if (name.size() < count) return false;
            for (size_t i = 0; i < count; ++i) {
                // std::isdigit is undefined for negative values other than EOF, and a plain char
                // may be negative, hence the cast.
                if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
            }
            name.remove_prefix(count);
            return true;
        };
        if (!digits(8) || !name.starts_with('-')) return false;
        name.remove_prefix(1);
        if (!digits(6)) return false;
        if (name.empty()) return true;
        if (!name.starts_with('-')) return false;
        name.remove_prefix(1);
        // The test for empty is needed because all_of is true for an empty range, which would let
        // a name ending in a bare dash through.
        return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
    }

    // Must stay above path, whose initializer reads it: members are initialized in the order they
    // are declared.
    storetest::TempDir dir;
    fs::path path = dir.path() / "progress.db";
    Log::Capture log;
};

TEST_F(SqliteStore, ValuesSurviveReopeningBitForBit) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        // The lowest 32-bit value. It is written as a subtraction because 2147483648 does not fit
        // an int, so its negation would have a wider type.
        store->SetInt("TotalMoney", -2147483647 - 1);
        store->SetFloat("PropPriceRatio", 0.1f);
        store->SetFloat("Tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("NegativeZero", -0.0f);
        store->SetString("TheLastRunTime", "1/2/2024 03:04:05");
        // The same key is written with two types. After reopening, the text must have replaced the
        // int: GetInt then gives its default, -1, and GetString gives the text.
        store->SetInt("Replaced", 1);
        store->SetString("Replaced", "now text");
    }
    auto store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("TotalMoney"), -2147483647 - 1);
    // The floats are compared as bit patterns because == is too lenient here: -0.0f equals 0.0f,
    // so a lost sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("PropPriceRatio")), std::bit_cast<uint32_t>(0.1f));
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("Tiny")),
              std::bit_cast<uint32_t>(std::numeric_limits<float>::denorm_min()));
    // The default of 1.0f tells a missing key from a stored zero, which a default of 0 could hide.
    EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("NegativeZero", 1.0f)), std::bit_cast<uint32_t>(-0.0f));
    EXPECT_EQ(store->GetString("TheLastRunTime"), "1/2/2024 03:04:05");
    EXPECT_EQ(store->GetInt("Replaced", -1), -1);
    EXPECT_EQ(store->GetString("Replaced"), "now text");
    EXPECT_EQ(JournalMode(path), "wal");
    EXPECT_TRUE(log.lines().empty());
}

// Both stores stay open throughout, and values go in both directions. A store that answered from
// values it had read at opening would fail here.
TEST_F(SqliteStore, AnotherStoreOnTheSameFileSeesEachWriteAtOnce) {
    auto game = Open();
    auto tool = Open();
    ASSERT_TRUE(game && tool);
    tool->SetInt("TotalMoney", 900);
    EXPECT_EQ(game->GetInt("TotalMoney"), 900);
    game->SetString("TheLastRunTime", "later");
    EXPECT_EQ(tool->GetString("TheLastRunTime"), "later");
}

TEST_F(SqliteStore, AValueWrittenJustBeforeTheProcessIsKilledIsKept) {
    // The pipe tells the parent when the child has finished writing, so that the kill cannot come
    // too early.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(ready[0]);
        auto store = SqliteSettingsStore::Open(path);
        // _exit ends the child without running destructors or exit handlers, so it does not clean
        // up the fixture and the test runner it inherited from the parent.
        if (!store) _exit(1);
        // The last round stores 50 * 10 = 500, the amount expected after the kill.
        for (int32_t money = 1; money <= 50; ++money) store->SetInt("TotalMoney", money * 10);
        store->SetFloat("PropPriceRatio", 1.1f);
        store->SetString("TheLastRunTime", "5/6/2024 07:08:09");
        store->SetInt("NowLevel", 12);  // the last write before the kill
        const char done = 'w';
        if (write(ready[1], &done, 1) != 1) _exit(1);
        for (;;) pause();  // never closes the store: the kill is the end
    }
    // The parent has to give up its own copy of the write end. If the child exits early, the read
    // below then meets the end of the pipe and returns 0; with a writer still open it would block
    // forever.
    close(ready[1]);
    char signal = 0;
    const bool childWrote = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    // The child has not been waited for yet, so its process id is still taken even if it has
    // already exited, and the signal cannot reach another process.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked after waitpid, so that a child which failed to write is still reaped before the test
    // gives up.
    ASSERT_TRUE(childWrote);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // The writes are still in the log, not folded into the file: reopening has to recover them, and
    // so does reading only (`prefs get` right after a kill), which leaves the log as it is.
    const fs::path wal = dir.path() / "progress.db-wal";
    ASSERT_TRUE(fs::exists(wal));
    // Read-only has to come first. When the last connection that may write closes, SQLite normally
    // folds the log into the file and deletes it, which would leave the read-only round nothing to
    // recover.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read only" : "read and write");
        auto store = Open({.readOnly = readOnly});
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("NowLevel"), 12);
        EXPECT_EQ(store->GetInt("TotalMoney"), 500);
        EXPECT_EQ(store->GetFloat("PropPriceRatio"), 1.1f);
        EXPECT_EQ(store->GetString("TheLastRunTime"), "5/6/2024 07:08:09");
        // Closed before the log is measured, because closing is the moment at which the log would
        // be folded in.
        store.reset();
        if (readOnly) {
            EXPECT_GT(fs::file_size(wal), 0u) << "reading only folds nothing in";
        }
    }
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

// One way for a file to be no store of ours. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores; make writes the file at the path it is given.
struct InvalidFile {
    std::string name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this by its name and argument type, and uses it to print the parameter. Without
// it the struct would be shown as raw bytes.
void PrintTo(const InvalidFile& file, std::ostream* out) {
    *out << file.name;
}

class SqliteStoreOnInvalidFile : public SqliteStore, public ::testing::WithParamInterface<InvalidFile> {};

TEST_P(SqliteStoreOnInvalidFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    GetParam().make(path);
    const std::string original = ReadBytes(path);
    // An empty file would not do as a case: it counts as a fresh store and is not moved aside.
    ASSERT_FALSE(original.empty());

    auto store = Open();
    ASSERT_TRUE(store);
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The file must be kept byte for byte, so that whatever it held can still be looked at or
    // recovered by hand.
    EXPECT_EQ(ReadBytes(aside[0]), original);
    EXPECT_TRUE(log.Contains("warning: the settings store " + path.string() + " is not a valid store"))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains(aside[0].string())) << ::testing::PrintToString(log.lines());

    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("TotalMoney", 77);
    // The second opening shows that the replacement is itself a valid store: the value is read
    // back, nothing new is logged, and the number of files moved aside stays at one.
    store.reset();
    log.Clear();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("TotalMoney"), 77);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SqliteStoreOnInvalidFile,
    ::testing::Values(
        InvalidFile{"RandomBytes", [](const fs::path& path) { WriteBytes(path, RandomBytes(8192, 7)); }},
        InvalidFile{"TextFile",
                    [](const fs::path& path) { WriteBytes(path, "TotalMoney=500\nNowLevel=3\n"); }},
        InvalidFile{"ForeignDatabase",
                    [](const fs::path& path) {
                        // A healthy SQLite file, but without a settings table. Being readable as a
                        // database must not be enough, or the store would add its table to another
                        // program's data.
                        Exec(path,
                             "CREATE TABLE scores(player TEXT, points INTEGER);"
                             "INSERT INTO scores VALUES('ann', 10);");
                    }},
        InvalidFile{"SettingsTableOfAnotherShape",
                    [](const fs::path& path) {
                        // Here the table has the expected name but other columns, so looking for
                        // the name alone would not find the mismatch.
                        Exec(path,
                             "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT);"
                             "INSERT INTO settings VALUES('TotalMoney', '500');");
                    }},
        InvalidFile{"DamagedStore",
                    [](const fs::path& path) {
                        {
                            // The inner scope closes the store before the bytes are read, so that
                            // the value is in the main file and not just in the log beside it.
                            auto store = SqliteSettingsStore::Open(path);
                            store->SetInt("TotalMoney", 500);
                        }
                        // The settings table's page is overwritten; the schema page stays intact.
                        std::string bytes = ReadBytes(path);
                        // Two pages of 4096 bytes are needed: bytes 0 to 4095 hold the header and
                        // schema, and 4096 to 8191 are replaced. The header stays valid, so the
                        // damage shows only once the table itself is read.
                        ASSERT_GE(bytes.size(), 8192u);
                        bytes.replace(4096, 4096, RandomBytes(4096, 11));
                        WriteBytes(path, bytes);
                    }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SqliteStore, AnInvalidFileTakesItsLogFilesAlongWhenMovedAside) {
    // The three files differ in seed and length (4096, 1000 and 500 bytes), so a mix-up between
    // them would show in the comparisons.
    const std::string main = RandomBytes(4096, 3);
    const std::string wal = RandomBytes(1000, 4);
    const std::string shm = RandomBytes(500, 5);
    WriteBytes(path, main);
    WriteBytes(dir.path() / "progress.db-wal", wal);
    WriteBytes(dir.path() / "progress.db-shm", shm);

    auto store = Open();
    ASSERT_TRUE(store);
    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), main);
    // SQLite looks for a log under the database's full name plus "-wal" or "-shm". The suffix
    // therefore has to follow the new name, or the moved file would be parted from its log.
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), wal);
    EXPECT_EQ(ReadBytes(aside[0].string() + "-shm"), shm);
    // The fresh store did not inherit the old log.
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(SqliteStore, AsideNamesNeverOverwriteEarlierOnes) {
    const std::string first = RandomBytes(2000, 1);
    const std::string second = "not a store either";
    WriteBytes(path, first);
    // The store is a temporary that is closed at the end of this statement, before the next line
    // replaces the file under it.
    ASSERT_TRUE(Open());
    WriteBytes(path, second);
    ASSERT_TRUE(Open());

    const std::vector<fs::path> aside = AsideFiles();
    // Both openings can fall within the same second and so get the same time stamp. The optional
    // number at the end of the name is what keeps the two apart.
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Compared without regard to order, so the test does not depend on which of the two names
    // sorts first.
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre(first, second));
}

TEST_F(SqliteStore, AFileThatCannotBeReadIsLeftAsItIs) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        store->SetInt("TotalMoney", 500);
    }
    // Taken while the file can still be read, for the comparison at the end.
    const std::string original = ReadBytes(path);
    fs::permissions(path, fs::perms::none);
    // Root passes access checks whatever the mode says, so the unreadable file cannot be set up
    // for that user.
    if (access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user";

    EXPECT_EQ(Open(), nullptr) << "a file we may not read is not known to be damaged";
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log.Contains("it cannot be read")) << ::testing::PrintToString(log.lines());
    // The test needs its own right to read back before it can compare the bytes.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path), original);
}

TEST_F(SqliteStore, AValidStoreThatCannotBeWrittenIsPlayedWithItsValuesAndChangesStayInMemory) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        store->SetInt("TotalMoney", 500);
        store->SetString("TheLastRunTime", "12/24/2026 10:00:00");
    }
    const std::string original = ReadBytes(path);
    // Read-only by choice (the reading commands) and by the file's mode (as a normal user).
    std::vector<SqliteStoreOptions> ways{SqliteStoreOptions{.readOnly = true}};
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // For root the file stays writable in spite of its mode, so the plain options would open it
    // for writing; that way is added only where the mode really holds.
    if (access(path.c_str(), W_OK) != 0) ways.push_back(SqliteStoreOptions{});
    for (const SqliteStoreOptions& options : ways) {
        // Cleared in each round, so that the warnings counted below belong to this opening alone.
        log.Clear();
        auto store = Open(options);
        ASSERT_TRUE(store);
        // The second round starts from 500 again, which also shows that the 800 set in the first
        // round never reached the file.
        EXPECT_EQ(store->GetInt("TotalMoney"), 500);
        EXPECT_EQ(store->GetString("TheLastRunTime"), "12/24/2026 10:00:00");
        store->SetInt("TotalMoney", 800);
        store->SetInt("NowLevel", 3);
        EXPECT_EQ(store->GetInt("TotalMoney"), 800) << "the run goes on with its changes";
        EXPECT_EQ(store->GetInt("NowLevel"), 3);
        int warnings = 0;
        for (const std::string& line : log.lines())
            warnings += line.find("can only be read") != std::string::npos;
        // Exactly one warning, although two values were set: the player is told once per opening,
        // not once per write.
        EXPECT_EQ(warnings, 1) << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(AsideFiles().empty());
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path), original) << "nothing was written";
}

TEST_F(SqliteStore, ReadingOnlyCreatesNothingAndMovesNothingAside) {
    // There is no file yet, and a read-only opening must not make one. The second half repeats
    // this with an invalid file, which a normal opening would have moved aside.
    EXPECT_EQ(Open({.readOnly = true}), nullptr);
    EXPECT_FALSE(fs::exists(path));
    WriteBytes(path, "not a store");
    EXPECT_EQ(Open({.readOnly = true}), nullptr);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadBytes(path), "not a store");
}

TEST_F(SqliteStore, AnEmptyFileIsAFreshStoreNotAnInvalidOne) {
    WriteBytes(path, "");  // what a crash during the very first open can leave
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("NowLevel", 2);
    EXPECT_EQ(store->GetInt("NowLevel"), 2);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

TEST_F(SqliteStore, AStoreThatCannotBeCreatedFallsBackToMemory) {
    // A regular file where a folder should be: no one, not even root, can create the store below it.
    const fs::path notAFolder = dir.path() / "not-a-folder";
    WriteBytes(notAFolder, "just a file");
    const fs::path unreachable = notAFolder / "progress.db";

    // Open reports the failure with a null pointer and leaves the decision to its caller.
    // OpenSettingsStore below is given the same path and turns that failure into a store that
    // works for this run.
    EXPECT_EQ(SqliteSettingsStore::Open(unreachable), nullptr);
    EXPECT_TRUE(log.Contains("error: cannot open the settings store " + unreachable.string()))
        << ::testing::PrintToString(log.lines());

    log.Clear();
    const std::unique_ptr<SettingsStore> store = OpenSettingsStore(unreachable);
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Contains("error: the settings are kept in memory for this run"))
        << ::testing::PrintToString(log.lines());
    store->SetInt("TotalMoney", 300);
    EXPECT_EQ(store->GetInt("TotalMoney"), 300);
    EXPECT_EQ(ReadBytes(notAFolder), "just a file");
}

TEST_F(SqliteStore, AFolderWithoutWritePermissionFallsBackToMemory) {
    const fs::path locked = dir.path() / "locked";
    fs::create_directory(locked);
    // Read and execute let the owner list and enter the folder, but making a file in it needs
    // write permission.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (access(locked.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user";

    const std::unique_ptr<SettingsStore> store = OpenSettingsStore(locked / "progress.db");
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Contains("error: the settings are kept in memory for this run"));
    store->SetInt("TotalMoney", 300);
    EXPECT_EQ(store->GetInt("TotalMoney"), 300);
}

TEST_F(SqliteStore, AFolderPathTooLongForSqliteSaysSo) {
    // The length is built up from folders of 60 characters, because a single name is limited to
    // 255 bytes on common Linux file systems. The folders can be created, so it is the length of
    // the path that stops SQLite and not a missing folder.
    fs::path deep = dir.path();
    while (deep.native().size() < 560) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    const std::unique_ptr<SettingsStore> store = OpenSettingsStore(deep / "progress.db");
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Contains("more than SQLite opens: use a shorter data folder"))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.Contains("error: the settings are kept in memory for this run"));
}

TEST_F(SqliteStore, AWriteThatFailsIsKeptForThisRunAndSavedByTheNextWrite) {
    // With no busy timeout a locked file is reported at once, so the failing writes below do not
    // hold the test up.
    auto store = Open(SqliteStoreOptions{.busyTimeout = std::chrono::milliseconds(0)});
    ASSERT_TRUE(store);
    store->SetInt("TotalMoney", 100);

    // Another process holds the write lock, so the store's writes fail at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock without changing anything. With write-ahead logging
    // others can still read, so just the store's writes are refused.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("TotalMoney", 500);
    store->SetString("TheLastRunTime", "never saved");
    EXPECT_TRUE(log.Contains("error: cannot save TotalMoney in the settings store " + path.string()))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(store->HasUnsavedValues());
    EXPECT_EQ(store->GetInt("TotalMoney"), 500);
    EXPECT_EQ(store->GetString("TheLastRunTime"), "never saved");
    // The listing has to include values that exist only in memory, shown like saved ones and in
    // the order of their names.
    EXPECT_EQ(store->Entries(),
              (std::vector<SettingEntry>{{"TheLastRunTime", SettingType::Text, "never saved"},
                                         {"TotalMoney", SettingType::Int, "500"}}));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    store->SetInt("TotalMoney", 600);
    EXPECT_EQ(store->GetInt("TotalMoney"), 600);
    store.reset();
    store = Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("TotalMoney"), 600);
    EXPECT_FALSE(store->HasKey("TheLastRunTime"));  // its only write failed
}

TEST_F(SqliteStore, ANaNIsRefusedWithAnErrorLineAndTheSavedValueStays) {
    {
        auto store = Open();
        ASSERT_TRUE(store);
        store->SetFloat("PropPriceRatio", 1.5f);
        // SQLite turns a NaN bound as a number into NULL, so it cannot be stored as a float. The
        // check after reopening shows that the refused write left the earlier 1.5 in place.
        store->SetFloat("PropPriceRatio", std::numeric_limits<float>::quiet_NaN());
        EXPECT_TRUE(log.Contains("error: cannot save PropPriceRatio"))
            << ::testing::PrintToString(log.lines());
    }
    EXPECT_EQ(Open()->GetFloat("PropPriceRatio"), 1.5f);
}

// A purchase's writes reach the file together when the batch ends; until then the store reads them
// back, another connection sees none of them, and a nested batch joins the outer one.
TEST_F(SqliteStore, ABatchReachesTheFileWholeWhenItEnds) {
    auto store = Open();
    ASSERT_TRUE(store);
    store->SetInt("TotalMoney", 1000);
    // A second store on the same file stands in for another process: what it reads is what has
    // really been saved.
    auto tool = Open();
    ASSERT_TRUE(tool);
    {
        const SettingsStore::Batch purchase(*store);
        store->SetInt("TotalMoney", 900);
        store->SetInt("PriceLv", 2);
        {
            // The end of this inner scope must not save anything. The checks on the second store
            // below still find the old money and neither of the new keys.
            const SettingsStore::Batch inner(*store);
            store->SetFloat("PropPriceRatio", 1.1f);
        }
        EXPECT_EQ(store->GetInt("TotalMoney"), 900);
        EXPECT_FLOAT_EQ(store->GetFloat("PropPriceRatio"), 1.1f);
        EXPECT_EQ(store->Entries(), (std::vector<SettingEntry>{{"PriceLv", SettingType::Int, "2"},
                                                               {"PropPriceRatio", SettingType::Float, "1.1"},
                                                               {"TotalMoney", SettingType::Int, "900"}}));
        // Read in the middle of the batch: with write-ahead logging a reader is not held up by a
        // writer and sees the last saved state, here the 1000 from before.
        EXPECT_EQ(tool->GetInt("TotalMoney"), 1000);
        EXPECT_FALSE(tool->HasKey("PriceLv"));
        EXPECT_FALSE(tool->HasKey("PropPriceRatio"));
    }
    // The purchase ended with the scope above. The second store finds its three values without
    // being opened again.
    EXPECT_EQ(tool->GetInt("TotalMoney"), 900);
    EXPECT_EQ(tool->GetInt("PriceLv"), 2);
    EXPECT_EQ(tool->GetFloat("PropPriceRatio"), 1.1f);
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());
}

// A batch that cannot be saved saves none of its writes (not the money without the level): all of
// them are kept for this run, with one error line, and the next batch saves them.
// Two games on one folder: each change of money reads the stored total and writes it back changed,
// in a batch. A batch holds the other writers off from its first read to its save, so the other game's
// change waits for it and then reads the total it saved, instead of writing back one read before it.
TEST_F(SqliteStore, ABatchHoldsOtherWritersOffFromItsFirstReadToItsSave) {
    auto game = Open();
    auto other = Open();
    ASSERT_TRUE(game && other);
    game->SetInt("TotalMoney", 1000);
    std::thread settlement;
    {
        const SettingsStore::Batch purchase(*game);
        const int32_t money = game->GetInt("TotalMoney");
        // The thread uses just its own store and this one just the other, so neither object is
        // shared between threads. The waiting happens in SQLite's lock on the file.
        settlement = std::thread([&other] {
            const SettingsStore::Batch pay(*other);
            other->SetInt("TotalMoney", other->GetInt("TotalMoney") + 25);
        });
        // Gives the thread time to reach its batch while this one is still open. If it comes late,
        // the total is 925 all the same, so a slow machine cannot make the test fail here.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the settlement reads meanwhile
        game->SetInt("TotalMoney", money - 100);
    }
    // Joined after the purchase's scope has ended. Joined inside it, this thread would wait for a
    // settlement that is itself waiting for the purchase's lock.
    settlement.join();
    EXPECT_EQ(Open()->GetInt("TotalMoney"), 925) << "the purchase and the settlement both count";
    EXPECT_FALSE(game->HasUnsavedValues() || other->HasUnsavedValues());
}

TEST_F(SqliteStore, ABatchThatCannotBeSavedKeepsAllOfItForThisRun) {
    auto store = Open(SqliteStoreOptions{.busyTimeout = std::chrono::milliseconds(0)});
    ASSERT_TRUE(store);
    store->SetInt("TotalMoney", 1000);
    // Two reasons to fail, on the same store: the lock stops any write to the file, while the NaN
    // spoils one value of three in a file that could be written. In both cases the other two
    // values must not be saved on their own.
    for (const bool withNaN : {false, true}) {
        SCOPED_TRACE(withNaN ? "a NaN in the batch" : "the file locked by another process");
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        if (!withNaN) {
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        log.Clear();
        {
            const SettingsStore::Batch purchase(*store);
            store->SetInt("TotalMoney", 900);
            store->SetInt("PriceLv", 2);
            store->SetFloat("PropPriceRatio", withNaN ? std::numeric_limits<float>::quiet_NaN() : 1.1f);
        }
        // A single line for the whole batch, naming its keys in alphabetical order, rather than
        // one line per value.
        EXPECT_EQ(log.lines().size(), 1u) << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(log.Contains("error: cannot save PriceLv, PropPriceRatio, TotalMoney together"))
            << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(store->HasUnsavedValues());
        EXPECT_EQ(store->GetInt("TotalMoney"), 900);
        EXPECT_EQ(store->GetInt("PriceLv"), 2);
        if (!withNaN) {
            ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        sqlite3_close(other);
        // Opened after the lock is released, so it can see whatever reached the file: still the
        // 1000 from before the loop, and no level.
        auto reader = Open();
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->GetInt("TotalMoney"), 1000);
        EXPECT_FALSE(reader->HasKey("PriceLv"));
    }

    {
        const SettingsStore::Batch next(*store);
        store->SetInt("TotalMoney", 800);
        store->SetInt("PriceLv", 3);
        // Replaces the NaN left from the second round with a value that can be stored. With that,
        // nothing unsaved remains after the batch.
        store->SetFloat("PropPriceRatio", 1.2f);
    }
    EXPECT_FALSE(store->HasUnsavedValues());
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("TotalMoney"), 800);
    EXPECT_EQ(store->GetInt("PriceLv"), 3);
    EXPECT_EQ(store->GetFloat("PropPriceRatio"), 1.2f);
}

// Rows the table's checks forbid, as a hand that bypassed them (ignore_check_constraints) leaves them.
TEST_F(SqliteStore, AnUnreadableValueIsSkippedWithAWarningAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* row;  // the VALUES of one row of the settings table
    };
    // Each row breaks the match between the declared type and the stored value in its own way. The
    // large number is 2 to the power of 40, a valid integer for SQLite but far above the
    // 2147483647 that an int setting can hold.
    const Case cases[] = {
        {"a text in an int", "('VibratorEnable', 'int', 'abc')"},
        {"a real in an int", "('VibratorEnable', 'int', 1.5)"},
        {"an int beyond 32 bits", "('VibratorEnable', 'int', 1099511627776)"},
        {"a text in a float", "('VibratorEnable', 'float', 'x')"},
        {"an int in a text", "('VibratorEnable', 'text', 3)"},
        {"a type no one knows", "('VibratorEnable', 'bool', 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the main file is enough: the previous round's store was closed at the end of
        // its scope, and SQLite normally deletes the log when the last connection closes.
        fs::remove(path);
        {
            auto store = Open();
            ASSERT_TRUE(store);
            store->SetInt("TotalMoney", 500);
            store->SetInt("NowLevel", 7);
        }
        Exec(path, std::string("PRAGMA ignore_check_constraints=1; INSERT INTO settings VALUES") + c.row);
        log.Clear();
        auto store = Open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(AsideFiles().empty()) << "the store is not moved aside for one value";
        EXPECT_EQ(store->GetInt("TotalMoney"), 500);
        EXPECT_EQ(store->GetInt("NowLevel"), 7);
        // The default of 1 is chosen so that a bad row read as 0 would be noticed. After the row
        // is replaced by a 0, the same default shows that the stored value is used.
        EXPECT_EQ(store->GetInt("VibratorEnable", 1), 1) << "the unreadable value reads as the default";
        EXPECT_TRUE(log.Contains("warning: the settings store " + path.string() +
                                 " holds an unreadable value for VibratorEnable; ignoring it"))
            << ::testing::PrintToString(log.lines());
        store->SetInt("VibratorEnable", 0);  // the next write replaces the bad row
        store.reset();
        store = Open();
        EXPECT_EQ(store->GetInt("VibratorEnable", 1), 0);
        // Three keys: the money, the level and the repaired one. The write replaced the bad row
        // instead of adding a second one beside it.
        EXPECT_EQ(store->Entries().size(), 3u);
    }
}

// Creation cut short: an empty file (a kill before SQLite wrote anything) or a header and no table yet
// (a kill after the journal mode was set). Read-only, that is an empty store, as no file is.
TEST_F(SqliteStore, AStoreStillBeingCreatedReadsAsAnEmptyStore) {
    // Setting write-ahead logging on a new database makes SQLite write the header page, where the
    // mode is recorded, without creating a table. That is how the second case gets its file.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"an empty file", [&] { WriteBytes(path, ""); }},
        {"a header without a table", [&] { Exec(path, "PRAGMA journal_mode=WAL"); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        fs::remove(path);
        make();
        // Taken before the read-only opening, so that finishing the half-made store, by adding the
        // missing table for instance, would show up as a difference.
        const std::string before = ReadBytes(path);
        log.Clear();
        auto store = Open({.readOnly = true});
        ASSERT_TRUE(store) << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_FALSE(store->HasKey("NowLevel"));
        EXPECT_EQ(store->GetInt("NowLevel", 1), 1);
        store.reset();
        EXPECT_EQ(ReadBytes(path), before) << "reading wrote nothing";
        EXPECT_TRUE(AsideFiles().empty());
    }
}

// A folder the player may not write into, with a store file they may write: the log and its index
// cannot be made beside it, so the store is read-only, as a read-only file is. As root (who may write
// anywhere) the store is opened by a child process that has become "nobody".
TEST_F(SqliteStore, AStoreInAFolderThePlayerCannotWriteIntoIsReadWithItsProgress) {
    const fs::path folder = dir.path() / "theirs";
    fs::create_directory(folder);
    const fs::path file = folder / "progress.db";
    {
        // The store is made and closed while the folder can still be written into. Its value is
        // then in the main file and no log is needed to read it.
        auto store = SqliteSettingsStore::Open(file);
        ASSERT_TRUE(store);
        store->SetInt("TotalMoney", 500);
    }
    const bool asRoot = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (asRoot) {
        // The child needs the store file to be its own, so that the folder's mode is the one thing
        // in its way. The outer folder is handed over as well, since the child has to pass through
        // it.
        for (const fs::path& p : {dir.path(), folder, file}) ASSERT_EQ(chown(p.c_str(), kNobody, kNobody), 0);
    } else if (access(folder.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "cannot make a folder this user may not write into";
    }
    // Without write permission on the folder no file can be created in it. The mode of the store
    // file itself is not changed.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // The child reports through its exit status: 0 when all held, else the number of the failed step.
    const auto check = [&]() -> int {
        Log::Capture childLog;
        auto store = SqliteSettingsStore::Open(file);
        if (!store) return 10;
        if (store->GetInt("TotalMoney") != 500) return 11;
        store->SetInt("TotalMoney", 600);
        if (store->GetInt("TotalMoney") != 600) return 12;
        if (!childLog.Contains("can only be read; changes are kept for this run only")) return 13;
        return 0;
    };
    if (!asRoot) {
        EXPECT_EQ(check(), 0);
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to go first: once the user id is given up, the process no longer has the
        // right to change its group.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(20);
        // Called as root, setuid changes the real user id too, and that is the one access checks.
        // The step makes sure the folder is really closed to the child before the store is tried.
        _exit(access(folder.c_str(), W_OK) == 0 ? 21 : check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no store, 11 progress lost, 12 change lost, 13 no warning, "
                                         "20 cannot become nobody, 21 nobody may write the folder";
}

// Turning a file to write-ahead logging while another connection holds its write lock fails at once,
// without waiting through the busy handler (two games started together found it "locked"). The step
// is tried again for as long as a write would wait.
TEST_F(SqliteStore, TheJournalModeIsSetOnceAnotherWriterLetsGo) {
    {
        // Makes a valid store with a value in it and closes it, as leaving write-ahead logging
        // needs the file to itself.
        auto made = Open();
        ASSERT_TRUE(made);
        made->SetInt("NowLevel", 1);
    }
    Exec(path, "PRAGMA journal_mode=DELETE");  // as a store from before the log, or one being made
    ASSERT_EQ(JournalMode(path), "delete");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Lets go of the lock after 300 ms, while the opening below is under way. An opening that gave
    // up at the first refusal would fail before that.
    std::thread letGo([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    });
    auto store = Open();
    // Joined before the connection is closed, because the thread still uses it, and before the
    // next ASSERT: returning from the test with a thread that was not joined would end the whole
    // program.
    letGo.join();
    sqlite3_close(writer);
    ASSERT_TRUE(store) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(JournalMode(path), "wal");
    store->SetInt("NowLevel", 2);
    EXPECT_FALSE(store->HasUnsavedValues());
}

// A store on a small file system (a tmpfs of 256 KB, mounted for the test: root only).
class SqliteStoreOnASmallDisk : public ::testing::Test {
protected:
    // Mounts the small disk over the temporary folder itself, so the paths below need no change. A
    // skip in SetUp leaves out the test's body, but TearDown still runs.
    void SetUp() override {
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                         << "): the test needs root and a system that permits mounts";
        mounted_ = true;
    }
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the temporary folder is an ordinary
        // one again when it is cleaned up. Detaching takes the mount away even if a file on it is
        // still open.
        if (mounted_) umount2(disk.c_str(), MNT_DETACH);
    }
    // Fills the disk with a file until a write fails.
    void FillTheDisk() {
        std::FILE* file = std::fopen(filler.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string block(4096, 'x');
        // Flushed after each block, since stdio would otherwise hold data back in its buffer and
        // notice the full disk later.
        while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
        }
        std::fclose(file);
    }

    storetest::TempDir dir;
    fs::path disk = dir.path();
    fs::path path = disk / "progress.db";
    fs::path filler = disk / "filler";
    Log::Capture log;

private:
    // Remains false when the mount is refused, so that TearDown does not try to unmount something
    // that was never mounted.
    bool mounted_ = false;
};

TEST_F(SqliteStoreOnASmallDisk, TheLogStaysSmallSoThatWritesKeepBeingSaved) {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_TRUE(store);
    uintmax_t largestLog = 0;
    // This makes 6000 writes. With a page of 4096 bytes logged for each, a log that only grew
    // would reach about 24 MB, many times the 256 KB of the disk.
    for (int level = 1; level <= 3000; ++level) {
        store->SetInt("NowLevel", level);
        store->SetString("TheLastRunTime", "1/4/2027 09:00:" + std::to_string(level % 60));
        std::error_code ignored;
        largestLog = std::max(largestLog, fs::file_size(fs::path(path.string() + "-wal"), ignored));
    }
    EXPECT_FALSE(store->HasUnsavedValues()) << ::testing::PrintToString(log.lines());
    // The limit is half of the disk, which leaves room for the store's file beside its log.
    EXPECT_LT(largestLog, 128u * 1024u) << "the log is folded into the file every few writes";
    store.reset();
    store = SqliteSettingsStore::Open(path);
    EXPECT_EQ(store->GetInt("NowLevel"), 3000);
}

TEST_F(SqliteStoreOnASmallDisk, WhatAFullDiskKeptInMemoryIsSavedOnceThereIsRoomAgain) {
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_TRUE(store);
    store->SetInt("TotalMoney", 100);
    FillTheDisk();
    // Writes until one fails: the log's pages already on the disk may take a few.
    int money = 100;
    while (!store->HasUnsavedValues() && money < 100000) store->SetInt("TotalMoney", ++money);
    ASSERT_TRUE(store->HasUnsavedValues()) << "the disk never filled";
    // A second key is written while the disk is still full, so two values are waiting in memory
    // when room is made.
    store->SetInt("NowLevel", 9);
    EXPECT_TRUE(log.Contains("database or disk is full")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(store->GetInt("TotalMoney"), money) << "the run goes on with the value in memory";

    fs::remove(filler);
    // Writing this one key must also save the values that were waiting. After reopening, the last
    // amount tried and level 9 are both read from the file.
    store->SetString("TheLastRunTime", "1/4/2027 09:00:10");  // the game's next write, some other key
    EXPECT_FALSE(store->HasUnsavedValues());
    store.reset();
    store = SqliteSettingsStore::Open(path);
    EXPECT_EQ(store->GetInt("TotalMoney"), money);
    EXPECT_EQ(store->GetInt("NowLevel"), 9);
}

TEST_F(SqliteStoreOnASmallDisk, AStoreOpenedOnAFullDiskIsPlayedFromAndSavedOnceThereIsRoom) {
    {
        auto store = SqliteSettingsStore::Open(path);
        ASSERT_TRUE(store);
        store->SetInt("TotalMoney", 100);
        store->SetInt("NowLevel", 5);
    }  // closed: the log and its index are gone, and must be made again by the next open
    // Filled while the store is closed, so the next opening finds no room for the log files it
    // needs in order to write.
    FillTheDisk();
    auto store = SqliteSettingsStore::Open(path);
    ASSERT_TRUE(store) << ::testing::PrintToString(log.lines());
    // Unlike a file that can only be read, this state may pass: the store has to stay able to save
    // once there is room.
    EXPECT_TRUE(log.Contains("cannot be written now")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(store->GetInt("TotalMoney"), 100) << "the saved progress is played with";
    store->SetInt("TotalMoney", 250);
    EXPECT_EQ(store->GetInt("TotalMoney"), 250);
    EXPECT_TRUE(store->HasUnsavedValues());

    fs::remove(filler);
    // The first write after the filler is gone also saves the 250 set while the disk was full, as
    // the reopened store shows.
    store->SetInt("NowLevel", 6);
    EXPECT_FALSE(store->HasUnsavedValues()) << ::testing::PrintToString(log.lines());
    store.reset();
    store = SqliteSettingsStore::Open(path);
    EXPECT_EQ(store->GetInt("TotalMoney"), 250);
    EXPECT_EQ(store->GetInt("NowLevel"), 6);
}

}  // namespace
}  // namespace engine
