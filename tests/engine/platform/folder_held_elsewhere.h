#pragma once
// For tests: a data folder held by another process, as by a second game running on it. A child
// takes the folder and keeps it until this object goes (or Kill), and the constructor returns once
// the child has tried.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/platform/data_folder_lock.h"

namespace engine::testing {

class FolderHeldElsewhere {
public:
    explicit FolderHeldElsewhere(const std::filesystem::path& folder) {
        if (pipe(ready_) != 0 || pipe(done_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const DataFolderClaim claim = TakeDataFolder(folder);
            const char byte = claim.lock ? 'y' : 'n';
            char wait = 0;
            _exit(write(ready_[1], &byte, 1) == 1 && read(done_[0], &wait, 1) >= 0 ? 0 : 1);
        }
        char byte = 0;
        held_ = pid_ > 0 && read(ready_[0], &byte, 1) == 1 && byte == 'y';
    }
    ~FolderHeldElsewhere() {
        if (pid_ > 0) {
            const char go = 'g';
            [[maybe_unused]] const ssize_t told = write(done_[1], &go, 1);
            waitpid(pid_, nullptr, 0);
        }
        for (const int fd : {ready_[0], ready_[1], done_[0], done_[1]})
            if (fd >= 0) close(fd);
    }
    FolderHeldElsewhere(const FolderHeldElsewhere&) = delete;
    FolderHeldElsewhere& operator=(const FolderHeldElsewhere&) = delete;

    /// The other process took the folder.
    [[nodiscard]] bool held() const { return held_; }
    [[nodiscard]] pid_t pid() const { return pid_; }
    /// Ends the other process as the system kills one, without letting it finish.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace engine::testing
