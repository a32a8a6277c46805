#pragma once
// The settings store in a SQLite file (the game keeps it at <data dir>/progress.db).
//
// Durability: the file is in write-ahead-log mode with synchronous=NORMAL and every write is its own
// transaction (the writes of a Batch are one transaction, made when the batch ends; it takes the write
// lock when the batch begins, so what the batch reads no other process can change before it is saved),
// so a value is in the file once its Set call (or its batch) returns: a process that crashes or is
// killed (even with SIGKILL) right afterwards loses nothing. Only a power loss or an operating-system
// crash can roll back the last few writes (they reach the disk at the next checkpoint); the file stays
// consistent either way.
//
// Layout: one table, `settings(key, type, value)`, one row per key, `type` being "int", "float" or
// "text" and `value` stored as an integer, a real or a text to match (the table's checks refuse any
// other pairing). A float is stored as the double of the same value, which is exact both ways.
//
// A valid store that this user may read but not write (the file, or the folder it is in, which must
// take the log's files) is opened read-only: its values are played
// with, and changes are kept in memory for the run, with one warning. Read-only, it is read with the
// writes still in its write-ahead log (a killed run leaves them there until the next open folds them
// in); when the log cannot be read (no shared-memory file and no right to make one) a warning says
// that the store is read without them. A file that cannot be read at
// all is left alone (an error line; the settings are then kept in memory by OpenSettingsStore).
//
// Opening a file that is not a valid store (not a SQLite database, a damaged one, a database with
// other tables or another shape of our table) moves it aside under a new name
// beside it, `<name>.corrupt-YYYYMMDD-HHMMSS` (with "-2", "-3" ... when taken), together with its -wal
// and -shm files, starts a fresh store and logs a warning with both paths. Nothing is deleted.
//
// Run-time failures (disk full, a lock held too long by another process, a value SQLite cannot hold
// such as a NaN) log an error line; the value is then kept in memory for the rest of the run, so reads
// still see it, and the next successful write of the key saves it. Reads that fail log an error and
// give the default.
//
// A full disk: the write-ahead log is kept small (folded back every few pages and cut short), a write
// refused for want of room folds and truncates the log and tries once more, and a value that still
// found no room is saved with the next write that succeeds. A store that cannot be written when it is
// opened (no room for the log's files) is read, and opened for writing at a later write once it can
// be, saving this run's changes then.
//
// One row whose value the table's checks forbid (written by a hand that bypassed them) is skipped
// with a warning when read; the rest of the store is kept. Opened read-only, a store whose creation
// was cut short (an empty file, or a header without the table) is an empty store.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqliteStoreOptions {
    /// How long a read or a write waits for a lock held by another process before it fails.
    std::chrono::milliseconds busyTimeout{2000};
    /// Only read: never create the file, never move it aside, keep every write in memory. Also taken
    /// when the file may be read but not written.
    bool readOnly = false;
};

class SqliteSettingsStore final : public SettingsStore {
public:
    /// Opens the store at `path`, creating the file when absent (not its folder). Returns null, with
    /// an error line, when no store can be had there: the folder is missing or unwritable, the file is
    /// locked, or an invalid file cannot be moved aside.
    [[nodiscard]] static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& path,
                                                                   const SqliteStoreOptions& options = {});

    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::vector<SettingEntry> Entries() const override;
    /// Every value as this store reads it now, in a store of its own that never reaches the file.
    [[nodiscard]] std::unique_ptr<MemorySettingsStore> Snapshot() const;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// True while some write of this run could not be saved (its value lives in memory only).
    [[nodiscard]] bool HasUnsavedValues() const { return !unsaved_.empty(); }

protected:
    void BeginBatch() override;
    void EndBatch() override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    struct Attempt;
    static Attempt TryOpen(const std::filesystem::path& path, const SqliteStoreOptions& options);

    SqliteSettingsStore(std::filesystem::path path, Database db, Statement select, Statement upsert,
                        Statement list, bool readOnly);

    [[nodiscard]] std::optional<SettingValue> Lookup(std::string_view key) const;
    /// The value of a row whose columns `typeColumn` and the next hold the type and the value.
    [[nodiscard]] std::optional<SettingValue> DecodeRow(sqlite3_stmt* row, int typeColumn,
                                                        std::string_view key) const;
    using Values = std::map<std::string, SettingValue, std::less<>>;
    /// How a save ended: SQLite's code (SQLITE_OK when saved) and what went wrong.
    struct Saved {
        int code = 0;
        std::string failure;
        [[nodiscard]] bool ok() const { return code == 0; }
    };
    [[nodiscard]] static bool CanBeStored(const SettingValue& value);

    void Write(std::string_view key, SettingValue value);
    /// Saves one value in the file.
    [[nodiscard]] Saved Save(std::string_view key, const SettingValue& value);
    /// Saves `writes` in one transaction, all or none (the open batch's, or one of its own).
    [[nodiscard]] Saved SaveTogether(const Values& writes);
    /// Runs `save`; when the disk is full, makes room by cutting the log and runs it once more.
    [[nodiscard]] Saved WithRoom(const std::function<Saved()>& save);
    /// Saves the writes of the batch that ends, in one transaction; kept in memory when that fails.
    void SaveBatch();
    /// Tries again to save the values kept in memory after failed writes (after a write succeeded:
    /// the disk has room again).
    void SaveUnsaved();
    /// A store opened read-only because it could not be written at the start: opens it for writing
    /// now if it can. True when it did.
    bool BecomeWritable();
    /// Keeps a value that `saved` says could not be saved in memory, for reads and a later save.
    void KeepUnsaved(const Saved& saved, std::string key, SettingValue value);

    std::filesystem::path path_;
    bool readOnly_ = false;
    bool warnedReadOnly_ = false;
    Database db_;
    Statement select_;  // type, value of one key
    Statement upsert_;  // key, type, value: insert or replace the key's row
    Statement list_;    // every key, type, value, by key
    // Writes that could not be saved, newest value per key; they win over the file until saved.
    Values unsaved_;
    // The writes of the open batch (newest value per key), saved when it ends; they win over the rest.
    Values pending_;
    // The keys among unsaved_ refused for want of room on the disk, saved again once a write succeeds.
    std::set<std::string, std::less<>> waitingForRoom_;
    // Set while read-only for want of room at the start: how to open it for writing once there is.
    std::optional<SqliteStoreOptions> writeOptions_;
    int batchDepth_ = 0;
};

}  // namespace engine
