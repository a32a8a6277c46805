// One game a data folder: the lock another process meets, shared within this one, let go at the end.
#include "engine/platform/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/engine/platform/folder_held_elsewhere.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder of its own, because gtest builds a new fixture per test and
// mkdtemp makes a new name each time.
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "posedrop-lock-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer, so pattern holds the
        // real path only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Emptying a folder needs the owner's rights on it, so they are added back before
        // remove_all. Errors are dropped, which also covers a folder that is already gone.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
    // What another process meets: 0 the folder was taken, 1 it was refused naming this process.
    int InAnotherProcess() const {
        // The child starts with a copy of this process's memory, including any record of holds
        // taken here, and still has to be refused as a different process.
        const pid_t child = fork();
        if (child == 0) {
            const DataFolderClaim claim = TakeDataFolder(folder);
            const std::string holder = "another posedrop (process " + std::to_string(getppid()) + ")";
            // _exit skips destructors and exit handlers, so the child neither runs gtest's
            // clean-up nor lets go of the claim itself: a folder it took is freed by its process
            // ending. Code 2 marks a refusal that names some other holder.
            _exit(claim.lock ? 0 : claim.refusal == holder ? 1 : 2);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
};

TEST_F(DataFolderLockTest, AnotherProcessIsRefusedUntilTheLastHoldHereIsLetGo) {
    EXPECT_EQ(InAnotherProcess(), 0) << "a free folder is taken";
    DataFolderClaim first = TakeDataFolder(folder);
    ASSERT_TRUE(first.lock);
    EXPECT_EQ(InAnotherProcess(), 1);

    DataFolderClaim second = TakeDataFolder(folder / ".");  // the same folder, named otherwise
    ASSERT_TRUE(second.lock) << "this process shares its own hold";
    first.lock.reset();
    EXPECT_EQ(InAnotherProcess(), 1) << "still held by the second hold";
    second.lock.reset();
    EXPECT_EQ(InAnotherProcess(), 0) << "let go with the last hold";
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing is written into the folder";
}

TEST_F(DataFolderLockTest, AKilledHolderLeavesNoStaleLock) {
    testing::FolderHeldElsewhere holder(folder);
    ASSERT_TRUE(holder.held());
    EXPECT_FALSE(TakeDataFolder(folder).lock) << "held by the other process";
    holder.Kill();
    EXPECT_TRUE(TakeDataFolder(folder).lock) << "the system let go of the killed process's lock";
}

}  // namespace
}  // namespace engine
