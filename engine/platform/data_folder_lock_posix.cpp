#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/data_folder_lock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The folder open and locked; closing it lets the folder go (flock's locks belong to the open file,
// so a second open in this process would be refused like another process: holds are shared instead).
class LockFile {
public:
    explicit LockFile(int fd) : fd_(fd), owner_(getpid()) {}
    ~LockFile() { close(fd_); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    /// False in a child forked from the holder: it inherited the memory, but it is another game.
    [[nodiscard]] bool HeldHere() const { return owner_ == getpid(); }

private:
    int fd_;
    pid_t owner_;
};

class SharedHold final : public DataFolderLock {
public:
    explicit SharedHold(std::shared_ptr<LockFile> file) : file_(std::move(file)) {}

private:
    std::shared_ptr<LockFile> file_;  // null: a folder not locked
};

std::mutex& HoldsMutex() {
    static std::mutex mutex;
    return mutex;
}
// The folders this process holds, by absolute path.
std::map<std::string, std::weak_ptr<LockFile>>& Holds() {
    static std::map<std::string, std::weak_ptr<LockFile>> holds;
    return holds;
}

// Who holds the lock on the folder open as `fd`, from the system's table of locks (Linux:
// "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", the process and the device:inode).
std::string Holder(int fd) {
    struct stat folder {};
    if (fstat(fd, &folder) != 0) return "another posedrop";
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        if (!(words >> number >> kind >> mode >> access >> pid >> device) || kind != "FLOCK") continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode == folder.st_ino && makedev(major, minor) == folder.st_dev && pid > 0 && pid != getpid())
            return fmt::format("another posedrop (process {})", pid);
    }
    return "another posedrop";
}

}  // namespace

DataFolderClaim TakeDataFolder(const fs::path& folder) {
    std::error_code error;
    fs::path key = fs::weakly_canonical(fs::absolute(folder, error), error);
    if (error) key = folder;
    const std::lock_guard<std::mutex> guard(HoldsMutex());
    auto& holds = Holds();
    if (const auto it = holds.find(key.string()); it != holds.end()) {
        if (std::shared_ptr<LockFile> held = it->second.lock(); held && held->HeldHere())
            return {std::make_unique<SharedHold>(std::move(held)), {}};
    }

    // The lock is on the folder itself (flock takes a folder's descriptor as well as a file's): nothing
    // is written into it, a folder the player may only read is locked as well, and the system lets go
    // when the process ends.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Log::Warning("cannot lock the data folder {}: {}; another game could play from it too",
                     folder.string(), std::strerror(errno));
        return {std::make_unique<SharedHold>(nullptr), {}};
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int cause = errno;
        if (cause == EWOULDBLOCK) {
            DataFolderClaim refused{nullptr, Holder(fd)};
            close(fd);
            return refused;
        }
        close(fd);
        Log::Warning("cannot lock the data folder {}: {}; another game could play from it too",
                     folder.string(), std::strerror(cause));
        return {std::make_unique<SharedHold>(nullptr), {}};
    }
    auto held = std::make_shared<LockFile>(fd);
    holds[key.string()] = held;
    return {std::make_unique<SharedHold>(std::move(held)), {}};
}

}  // namespace engine
