#pragma once
// One game a data folder. Two games on one folder each play from the values they read at their
// start and write them back as they go, so each overwrites what the other saved (eight games of 20
// levels on one folder stored 152 or 159 levels instead of 161). The first game to take the folder
// keeps it until it ends; what a second one does is its caller's choice (the game plays from the
// saved progress without saving; `posedrop simulate` refuses).
//
// The platform keeps the rule: this header is the whole interface, and each platform implements
// TakeDataFolder in a source of its own that CMake picks (data_folder_lock_posix.cpp: a lock on the
// folder itself, which the system lets go when the process ends, however it ends, so a killed game
// leaves no stale lock, and which puts no file in the folder; a browser would keep it per origin for
// its tabs). A platform that cannot lock returns a lock that holds nothing (with a warning), and the
// game plays as before.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// A data folder held by this process; destroying the last one lets the folder go.
class DataFolderLock {
public:
    virtual ~DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

protected:
    DataFolderLock() = default;
};

struct DataFolderClaim {
    /// Null when another process holds the folder.
    std::unique_ptr<DataFolderLock> lock;
    /// When refused, who holds it, ready for a log line: "another posedrop (process 1234)".
    std::string refusal;
};

/// Takes `folder` (which exists) for this process until the returned lock is destroyed. A folder this
/// process already holds is shared: one process is one game (the simulation runs its sessions, and
/// tests open one store twice, in one process); a child forked from it is another process.
[[nodiscard]] DataFolderClaim TakeDataFolder(const std::filesystem::path& folder);

}  // namespace engine
