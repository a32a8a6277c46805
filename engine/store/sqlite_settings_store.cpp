#include "engine/store/sqlite_settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/memory_settings_store.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// `path` for a "file:" URI: the characters a URI gives a meaning escaped.
std::string UriPath(const fs::path& path) {
    std::string out;
    for (const char c : fs::absolute(path).string()) {
        // A raw '%' would start an escape, '?' the query and '#' the fragment. /data/50%?.db
        // becomes /data/50%25%3F.db, which leaves the "?mode=ro" added later as the only query.
        if (c == '%' || c == '?' || c == '#') {
            out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

constexpr std::string_view kTableName = "settings";

// The write-ahead log is folded into the file after this many pages (SQLite's default is 1000, 4 MB:
// the log of a store of two pages grew to 820 KB in 200 levels and filled a small disk). A write
// changes one or two pages, so this folds every few writes; the checkpoint costs one more sync,
// which the game's few writes a second do not feel.
constexpr int kLogCheckpointPages = 16;
// After a checkpoint the log is cut back to this size rather than kept at its largest.
constexpr int kLogSizeLimitBytes = 64 * 1024;

// Kept exactly as SQLite records it in its schema (it drops "IF NOT EXISTS"), so that a file is
// recognised as ours by comparing the recorded text.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, "
    "type TEXT NOT NULL, "
    "value ANY NOT NULL, "
    "CHECK((type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) "
    "OR (type = 'float' AND typeof(value) = 'real') "
    "OR (type = 'text' AND typeof(value) = 'text'))"
    ") STRICT, WITHOUT ROWID";

// The recorded schema must match this byte for byte, so changing even a space in kCreateTable
// makes TryOpen reject stores written before, and Open move them aside. The erased text includes
// its trailing space, leaving "CREATE TABLE settings(" with single spaces.
std::string RecordedCreateTable() {
    std::string text(kCreateTable);
    constexpr std::string_view ifNotExists = "IF NOT EXISTS ";
    text.erase(text.find(ifNotExists), ifNotExists.size());
    return text;
}

constexpr std::string_view kSelect = "SELECT type, value FROM settings WHERE key = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr std::string_view kList = "SELECT key, type, value FROM settings ORDER BY key";

// SQLite's verdict that the bytes are not a (sound) database, as opposed to trouble reaching them.
bool IsNotADatabase(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db, int code) {
    // The connection's message describes its latest call, so it is used only when its code is the
    // one being reported; otherwise the generic text for the code is returned. `db` may be null
    // when an open produced no connection.
    if (db != nullptr && sqlite3_errcode(db) == code) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

// The view points into memory SQLite owns and is good only until the statement is stepped, reset
// or finalized; a caller that keeps the text copies it. The text is fetched before its length
// because fetching may convert the value to UTF-8, which can change the length.
std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLITE_STATIC: every statement is stepped and reset before the bound text goes away.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Leaves a kept statement ready for its next use, whatever way the use ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // A SELECT stopped on a row, as in Lookup, keeps its read transaction open until the reset. A
    // reset alone keeps the bindings, which would go on pointing at the caller's text, so they are
    // cleared too.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Runs one statement that needs no parameters, handing each row to `onRow`. Returns the SQLite code
// of the end (SQLITE_DONE when every row was read).
template <typename OnRow>
int Run(sqlite3* db, std::string_view sql, OnRow&& onRow) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) onRow(raw);
    sqlite3_finalize(raw);
    return code;
}

int Run(sqlite3* db, std::string_view sql) {
    return Run(db, sql, [](sqlite3_stmt*) {});
}

// SQLite's "database is locked": another connection holds the lock this step needs.
bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs a step of the store's setup, again while another connection holds the file's lock, for as
// long as a write would wait. Changing the journal mode does not wait through the busy handler,
// so two games started together found it locked.
template <typename Step>
int RunSetupStep(std::chrono::milliseconds patience, Step&& step) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const int code = step();
        if (!IsBusy(code) || std::chrono::steady_clock::now() >= deadline) return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// quick_check's verdict lines that speak of one row's value (a check or a NOT NULL the table's
// rules forbid, written by a hand that bypassed them) rather than of damage to the file: reading
// skips such a row, with a warning, and keeps the rest.
bool IsRowVerdict(std::string_view line) {
    return line.starts_with("CHECK constraint failed in settings") ||
           line.starts_with("NULL value in settings.");
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

// True for an empty file (SQLite makes a fresh database of it) and for one that starts with SQLite's
// header.
bool HasDatabaseHeader(const fs::path& path) {
    // The length is spelled out because the sixteenth byte is a NUL, where a view of the plain
    // literal would stop. A file shorter than that, but not empty, can never match.
    constexpr std::string_view header{"SQLite format 3\0", 16};
    std::ifstream in(path, std::ios::binary);
    std::array<char, header.size()> start{};
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    const auto count = static_cast<size_t>(in.gcount());
    return count == 0 || std::string_view(start.data(), count) == header;
}

constexpr std::array<std::string_view, 3> kFileSuffixes = {"", "-wal", "-shm"};

// A name beside `path` that neither the file nor its companions use yet.
fs::path AsideName(const fs::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &local);
    const fs::path base = WithSuffix(path, std::string(".corrupt-") + stamp.data());
    // The names tried are base, base-2, base-3 and so on. One is free only when all its suffixed
    // forms are, since the companions must share their database's name for SQLite to find them.
    for (int counter = 1;; ++counter) {
        const fs::path candidate = counter == 1 ? base : WithSuffix(base, "-" + std::to_string(counter));
        bool taken = false;
        for (std::string_view suffix : kFileSuffixes) taken = taken || Exists(WithSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

// Moves the file and its -wal and -shm companions to a fresh name beside it. On failure puts back
// what was moved and returns the reason; the new name otherwise.
std::variant<fs::path, std::string> MoveAside(const fs::path& path) {
    const fs::path target = AsideName(path);
    std::vector<std::string_view> moved;
    for (std::string_view suffix : kFileSuffixes) {
        const fs::path from = WithSuffix(path, suffix);
        // The main file is not tested for: if it is missing, its rename fails and gives the
        // reason. An absent companion is normal and is skipped.
        if (!suffix.empty() && !Exists(from)) continue;
        std::error_code error;
        fs::rename(from, WithSuffix(target, suffix), error);
        // If the -wal rename fails, `moved` holds just the empty suffix, and the main file goes
        // back to its old name. Errors on the way back are dropped in favour of the first reason.
        if (error) {
            for (std::string_view done : moved) {
                std::error_code ignored;
                fs::rename(WithSuffix(target, done), WithSuffix(path, done), ignored);
            }
            return fmt::format("cannot rename {}: {}", from.string(), error.message());
        }
        moved.push_back(suffix);
    }
    return target;
}

// Whether the write-ahead log beside `path` holds anything.
bool HasLog(const fs::path& path) {
    std::error_code error;
    const uintmax_t size = fs::file_size(WithSuffix(path, "-wal"), error);
    return !error && size > 0;
}

// Opens `path` only to read it; the connection in `*db` even on failure (sqlite3_open_v2's way).
int OpenReadOnly(const fs::path& path, sqlite3** db) {
    constexpr int kFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const std::string uri = "file:" + UriPath(path) + "?mode=ro";
    if (HasLog(path)) {
        int code = sqlite3_open_v2(uri.c_str(), db, kFlags, nullptr);
        if (code == SQLITE_OK) {
            sqlite3_extended_result_codes(*db, 1);
            // sqlite3_open_v2 does not read the file yet. This query does, and so brings out a log
            // that cannot be used while falling back is still possible.
            code = sqlite3_exec(*db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
            if (code == SQLITE_OK) return SQLITE_OK;
        }
        Log::Warning(
            "the settings store {} has writes in its log that cannot be read here ({}); "
            "reading it without them",
            path.string(), ErrorText(*db, code));
        sqlite3_close(*db);
        *db = nullptr;
    }
    // immutable=1 tells SQLite that the file will not change, so it takes no locks and ignores the
    // log. Reached when the log is empty, missing or unreadable.
    return sqlite3_open_v2((uri + "&immutable=1").c_str(), db, kFlags, nullptr);
}

}  // namespace

// sqlite3_close refuses while statements are unfinalized, so each Statement has to be destroyed
// before its Database. TryOpen ensures this by declaring `statements` after `db`.
void SqliteSettingsStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void SqliteSettingsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

struct SqliteSettingsStore::Attempt {
    std::unique_ptr<SqliteSettingsStore> store;
    bool notAStore = false;  // the file is there but is no valid store: move it aside
    std::string reason;
    bool cannotWriteNow = false;  // a full disk, or trouble writing the log's files: read it, try later

    static Attempt Invalid(std::string reason) { return {nullptr, true, std::move(reason)}; }
    static Attempt Failed(std::string reason) { return {nullptr, false, std::move(reason)}; }
    static Attempt FromCode(sqlite3* db, int code, std::string_view doing) {
        const int primary = code & 0xff;
        return {nullptr, IsNotADatabase(code), fmt::format("{}: {}", doing, ErrorText(db, code)),
                primary == SQLITE_FULL || primary == SQLITE_IOERR};
    }
};

SqliteSettingsStore::Attempt SqliteSettingsStore::TryOpen(const fs::path& path,
                                                          const SqliteStoreOptions& options) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    bool readOnly = options.readOnly;
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) return Attempt::Invalid("it is not a regular file");
        // A file we may not read is not known to be damaged: it is left as it is.
        if (access(path.c_str(), R_OK) != 0)
            return Attempt::Failed(
                fmt::format("it cannot be read: {}", std::generic_category().message(errno)));
        if (access(path.c_str(), W_OK) != 0) readOnly = true;
        // Writing also makes the log and its index beside the file: a folder the player may not write
        // into (one owned by another user, say) is read-only for the store too, however the file is.
        const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (access(folder.c_str(), W_OK | X_OK) != 0) readOnly = true;
    } else if (readOnly) {
        return Attempt::Failed("there is no store");
    }

    // A non-empty file without SQLite's header is not handed to SQLite at all, so that nothing of it
    // (nor of a log file beside it) is touched before it is moved aside.
    if (fs::exists(status) && !HasDatabaseHeader(path)) {
        return Attempt::Invalid("it is not a SQLite database");
    }

    sqlite3* raw = nullptr;
    // Read-only, the file is taken as it is (immutable): SQLite then needs no shared-memory file
    // beside it, which a user who may not write the folder could not create either. Unless its
    // write-ahead log holds writes not yet folded into it (what a killed run leaves): those are read
    // through the log, which takes the shared-memory file that run left beside it (OpenReadOnly).
    const int openCode =
        readOnly ? OpenReadOnly(path, &raw)
                 : sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (openCode != SQLITE_OK) {
        // SQLite refuses paths beyond its own limit with a vague message: name the cause.
        constexpr size_t kLongPath = 480;
        const std::string tooLong =
            path.native().size() >= kLongPath
                ? fmt::format(
                      " (the path is {} bytes long, more than SQLite opens: use a shorter data folder)",
                      path.native().size())
                : std::string();
        return Attempt::Failed(fmt::format("cannot open: {}{}", ErrorText(raw, openCode), tooLong));
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), static_cast<int>(options.busyTimeout.count()));

    // Look before writing anything: a file we move aside must keep its bytes. Until the file is known
    // to be ours, closing must not fold a write-ahead log into it either.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    int objects = 0;
    std::optional<std::string> tableSql;
    int code = Run(db.get(), "SELECT type, name, sql FROM sqlite_schema", [&](sqlite3_stmt* row) {
        ++objects;
        if (ColumnText(row, 0) == "table" && ColumnText(row, 1) == kTableName) {
            tableSql = std::string(ColumnText(row, 2));
        }
    });
    if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot read its schema");
    if (objects > 0) {
        if (!tableSql) return Attempt::Invalid("it is a database with other tables");
        if (*tableSql != RecordedCreateTable()) {
            return Attempt::Invalid("its settings table has another shape");
        }
        std::string damage;
        code = Run(db.get(), "PRAGMA quick_check", [&](sqlite3_stmt* row) {
            const std::string_view line = ColumnText(row, 0);
            if (damage.empty() && line != "ok" && !IsRowVerdict(line)) damage = std::string(line);
        });
        if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot check it");
        if (!damage.empty()) return Attempt::Invalid(fmt::format("it is damaged: {}", damage));
    }

    if (!readOnly) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A store whose creation was cut short (an empty file, or one with a header and no table yet)
    // holds no settings: read-only, it is read as an empty store through a table of the connection's
    // own (temporary, in memory), which the file never sees.
    if (readOnly && objects == 0) {
        std::string temporary(kCreateTable);
        temporary.replace(0, std::string_view("CREATE TABLE").size(), "CREATE TEMP TABLE");
        code = Run(db.get(), temporary);
        if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot read it as an empty store");
    }

    std::string journalMode;
    if (!readOnly) {
        code = RunSetupStep(options.busyTimeout, [&] {
            return Run(db.get(), "PRAGMA journal_mode=WAL",
                       [&](sqlite3_stmt* row) { journalMode = std::string(ColumnText(row, 0)); });
        });
        if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot set its journal mode");
        if (journalMode != "wal") {
            Log::Warning("the settings store {} cannot use a write-ahead log (journal mode {})",
                         path.string(), journalMode);
        }
        code = Run(db.get(), "PRAGMA synchronous=NORMAL");
        if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot set its synchronous mode");
        // The log is folded back into the file every few writes and cut back to a small size, so that
        // it stays near the size of the store instead of growing to megabytes (see kLogCheckpointPages).
        code = Run(db.get(), fmt::format("PRAGMA wal_autocheckpoint={}", kLogCheckpointPages));
        if (code == SQLITE_DONE)
            code = Run(db.get(), fmt::format("PRAGMA journal_size_limit={}", kLogSizeLimitBytes));
        if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot limit its log");
        if (objects == 0) {
            code = Run(db.get(), kCreateTable);
            if (code != SQLITE_DONE) return Attempt::FromCode(db.get(), code, "cannot create its table");
        }
    }

    std::array<Statement, 3> statements;
    const std::array<std::string_view, 3> sql = {kSelect, kUpsert, kList};
    for (size_t i = 0; i < sql.size(); ++i) {
        sqlite3_stmt* prepared = nullptr;
        code = sqlite3_prepare_v3(db.get(), sql[i].data(), static_cast<int>(sql[i].size()),
                                  SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statements[i].reset(prepared);
        if (code != SQLITE_OK) return Attempt::FromCode(db.get(), code, "cannot prepare its statements");
    }
    return {std::unique_ptr<SqliteSettingsStore>(
                new SqliteSettingsStore(path, std::move(db), std::move(statements[0]),
                                        std::move(statements[1]), std::move(statements[2]), readOnly)),
            false,
            {}};
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const fs::path& path,
                                                               const SqliteStoreOptions& options) {
    Attempt first = TryOpen(path, options);
    if (first.store) return std::move(first.store);
    if (first.cannotWriteNow && !options.readOnly) {
        // A full disk at the start (the log's index file cannot be made): the saved progress is still
        // there to be played with, and is written, with this run's changes, once there is room.
        SqliteStoreOptions reading = options;
        reading.readOnly = true;
        if (Attempt read = TryOpen(path, reading); read.store) {
            Log::Warning(
                "the settings store {} cannot be written now ({}); playing from its saved values and "
                "saving the changes once it can be written",
                path.string(), first.reason);
            read.store->writeOptions_ = options;
            read.store->warnedReadOnly_ = true;
            return std::move(read.store);
        }
    }
    if (!first.notAStore || options.readOnly) {
        Log::Error("cannot open the settings store {}: {}", path.string(), first.reason);
        return nullptr;
    }
    auto aside = MoveAside(path);
    if (const auto* failure = std::get_if<std::string>(&aside)) {
        Log::Error("the settings store {} is not a valid store ({}) and cannot be moved aside: {}",
                   path.string(), first.reason, *failure);
        return nullptr;
    }
    Log::Warning("the settings store {} is not a valid store ({}); moved it to {} and started a fresh store",
                 path.string(), first.reason, std::get<fs::path>(aside).string());
    Attempt fresh = TryOpen(path, options);
    if (!fresh.store) {
        Log::Error("cannot create a fresh settings store {}: {}", path.string(), fresh.reason);
        return nullptr;
    }
    return std::move(fresh.store);
}

SqliteSettingsStore::SqliteSettingsStore(fs::path path, Database db, Statement select, Statement upsert,
                                         Statement list, bool readOnly)
    : path_(std::move(path)),
      readOnly_(readOnly),
      db_(std::move(db)),
      select_(std::move(select)),
      upsert_(std::move(upsert)),
      list_(std::move(list)) {}

// The statements go before the connection (member order), and closing the last connection folds the
// write-ahead log back into the file.
SqliteSettingsStore::~SqliteSettingsStore() {
    SaveUnsaved();  // a last chance for what a full disk kept in memory
}

std::optional<SettingValue> SqliteSettingsStore::DecodeRow(sqlite3_stmt* row, int typeColumn,
                                                           std::string_view key) const {
    // The table's checks keep every row decodable; this guards against a file edited by hand.
    const int valueColumn = typeColumn + 1;
    const std::optional<SettingType> type = ParseSettingType(ColumnText(row, typeColumn));
    // Read before any column value, because the type SQLite reports is undefined once a value has
    // been converted.
    const int storage = sqlite3_column_type(row, valueColumn);
    if (type == SettingType::Int && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(row, valueColumn);
        // A value such as 2147483648 does not fit the cast, so it falls through to the warning.
        if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(value);
        }
    } else if (type == SettingType::Float && storage == SQLITE_FLOAT) {
        return static_cast<float>(sqlite3_column_double(row, valueColumn));
    } else if (type == SettingType::Text && storage == SQLITE_TEXT) {
        return std::string(ColumnText(row, valueColumn));
    }
    Log::Warning("the settings store {} holds an unreadable value for {}; ignoring it", path_.string(), key);
    return std::nullopt;
}

// The result owns its value, so it stays valid after `use` resets the statement. A failed read
// gives nullopt just as an absent key does: the getters return their default and HasKey says
// false.
std::optional<SettingValue> SqliteSettingsStore::Lookup(std::string_view key) const {
    if (const auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (const auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    sqlite3_stmt* select = select_.get();
    StatementUse use(select);
    int code = BindText(select, 1, key);
    if (code == SQLITE_OK) code = sqlite3_step(select);
    if (code == SQLITE_ROW) return DecodeRow(select, 0, key);
    if (code != SQLITE_DONE) {
        Log::Error("cannot read {} from the settings store {}: {}", key, path_.string(),
                   ErrorText(db_.get(), code));
    }
    return std::nullopt;
}

namespace {

void Remember(std::map<std::string, SettingValue, std::less<>>& values, std::string_view key,
              SettingValue value) {
    // emplace alone would keep the old value of a known key. Looking up by view also means a
    // string is built only for a new key.
    if (const auto it = values.find(key); it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
}

}  // namespace

SqliteSettingsStore::Saved SqliteSettingsStore::Save(std::string_view key, const SettingValue& value) {
    if (!CanBeStored(value)) return {SQLITE_MISMATCH, "a NaN cannot be stored"};
    sqlite3_stmt* upsert = upsert_.get();
    StatementUse use(upsert);
    int code = BindText(upsert, 1, key);
    if (code == SQLITE_OK) code = BindText(upsert, 2, SettingTypeName(TypeOf(value)));
    if (code == SQLITE_OK) {
        if (const auto* integer = std::get_if<int32_t>(&value)) {
            code = sqlite3_bind_int64(upsert, 3, *integer);
        } else if (const auto* real = std::get_if<float>(&value)) {
            code = sqlite3_bind_double(upsert, 3, static_cast<double>(*real));
        } else {
            code = BindText(upsert, 3, std::get<std::string>(value));
        }
    }
    if (code == SQLITE_OK) code = sqlite3_step(upsert);
    if (code == SQLITE_DONE) return {};
    return {code, ErrorText(db_.get(), code)};
}

bool SqliteSettingsStore::CanBeStored(const SettingValue& value) {
    const float* number = std::get_if<float>(&value);
    return number == nullptr || !std::isnan(*number);
}

SqliteSettingsStore::Saved SqliteSettingsStore::SaveTogether(const Values& writes) {
    // A batch's transaction is open since it began (BeginBatch); otherwise one begins here.
    int code = sqlite3_get_autocommit(db_.get()) == 0 ? SQLITE_DONE : Run(db_.get(), "BEGIN IMMEDIATE");
    if (code != SQLITE_DONE) return {code, ErrorText(db_.get(), code)};
    Saved saved;
    for (auto it = writes.begin(); saved.ok() && it != writes.end(); ++it) {
        saved = Save(it->first, it->second);
        if (!saved.ok()) saved.failure = it->first + ": " + saved.failure;
    }
    if (saved.ok()) {
        code = Run(db_.get(), "COMMIT");
        if (code != SQLITE_DONE) saved = {code, ErrorText(db_.get(), code)};
    }
    if (!saved.ok() && sqlite3_get_autocommit(db_.get()) == 0) Run(db_.get(), "ROLLBACK");
    return saved;
}

SqliteSettingsStore::Saved SqliteSettingsStore::WithRoom(const std::function<Saved()>& save) {
    Saved saved = save();
    if ((saved.code & 0xff) != SQLITE_FULL) return saved;
    // The disk is full. The log may hold most of what this store takes on it: fold it into the file
    // and cut it to nothing, then try once more.
    Run(db_.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
    return save();
}

void SqliteSettingsStore::SaveUnsaved() {
    if (readOnly_ || unsaved_.empty()) return;
    Values storable;
    for (const std::string& key : waitingForRoom_) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) storable.emplace(key, it->second);
    }
    waitingForRoom_.clear();
    if (storable.empty()) return;
    // Quietly: each of these values had its error line when it could not be saved.
    if (!WithRoom([&] { return SaveTogether(storable); }).ok()) {
        for (const auto& entry : storable) waitingForRoom_.insert(entry.first);
        return;
    }
    for (const auto& entry : storable) unsaved_.erase(entry.first);
}

void SqliteSettingsStore::KeepUnsaved(const Saved& saved, std::string key, SettingValue value) {
    // Only a value refused for want of room is saved later without a write of its own: one refused
    // for a lock another process held may be older than what that process wrote meanwhile.
    if ((saved.code & 0xff) == SQLITE_FULL)
        waitingForRoom_.insert(key);
    else
        waitingForRoom_.erase(key);
    Remember(unsaved_, key, std::move(value));
}

bool SqliteSettingsStore::BecomeWritable() {
    if (!writeOptions_) return false;
    Attempt writable = TryOpen(path_, *writeOptions_);
    if (!writable.store || writable.store->readOnly_) return false;
    // The statements go before the connection they belong to.
    select_ = std::move(writable.store->select_);
    upsert_ = std::move(writable.store->upsert_);
    list_ = std::move(writable.store->list_);
    db_ = std::move(writable.store->db_);
    readOnly_ = false;
    writeOptions_.reset();
    // This run's changes are the newest values (the folder is this game's alone): all of them go.
    for (const auto& entry : unsaved_) waitingForRoom_.insert(entry.first);
    Log::Info("the settings store {} can be written again; saving this run's changes", path_.string());
    return true;
}

void SqliteSettingsStore::Write(std::string_view key, SettingValue value) {
    if (readOnly_ && BecomeWritable()) SaveUnsaved();
    if (readOnly_) {
        if (!warnedReadOnly_) {
            Log::Warning("the settings store {} can only be read; changes are kept for this run only",
                         path_.string());
            warnedReadOnly_ = true;
        }
        Remember(unsaved_, key, std::move(value));
        return;
    }
    if (batchDepth_ > 0) {
        Remember(pending_, key, std::move(value));
        return;
    }
    const Saved saved = WithRoom([&] { return Save(key, value); });
    if (saved.ok()) {
        if (const auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
        waitingForRoom_.erase(std::string(key));
        SaveUnsaved();  // there is room again: what could not be saved for want of it goes too
        return;
    }
    Log::Error("cannot save {} in the settings store {}: {}; keeping it for this run only", key,
               path_.string(), saved.failure);
    KeepUnsaved(saved, std::string(key), std::move(value));
}

void SqliteSettingsStore::BeginBatch() {
    // The write lock from the start: what the batch reads is then current (no other process can write
    // in between), so a read-modify-write in a batch never saves a stale value. When the lock cannot
    // be had now, the save at the end tries again.
    if (++batchDepth_ == 1 && !readOnly_) Run(db_.get(), "BEGIN IMMEDIATE");
}

void SqliteSettingsStore::EndBatch() {
    // With two nested batches the depth goes 2, 1, 0, and only the last end saves. An end without
    // a begin returns at once, so the depth never drops below 0.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    SaveBatch();
}

void SqliteSettingsStore::SaveBatch() {
    Values writes = std::move(pending_);
    pending_.clear();
    if (writes.empty()) {
        // Nothing to save: the transaction the batch opened for its reads ends.
        if (sqlite3_get_autocommit(db_.get()) == 0 && Run(db_.get(), "COMMIT") != SQLITE_DONE)
            Run(db_.get(), "ROLLBACK");
        return;
    }
    const Saved saved = WithRoom([&] { return SaveTogether(writes); });
    if (saved.ok()) {
        for (const auto& entry : writes) {
            if (const auto it = unsaved_.find(entry.first); it != unsaved_.end()) unsaved_.erase(it);
            waitingForRoom_.erase(entry.first);
        }
        SaveUnsaved();
        return;
    }
    std::string keys;
    for (const auto& entry : writes) keys += (keys.empty() ? "" : ", ") + entry.first;
    Log::Error("cannot save {} together in the settings store {}: {}; keeping them for this run only", keys,
               path_.string(), saved.failure);
    for (auto& [key, value] : writes) KeepUnsaved(saved, key, std::move(value));
}

// No conversion takes place: a key holding the float 3.0 gives the default here although HasKey
// says true. `typed` points into `value`, so the number is copied out before that goes away.
int32_t SqliteSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const std::optional<SettingValue> value = Lookup(key);
    const auto* typed = value ? std::get_if<int32_t>(&*value) : nullptr;
    return typed != nullptr ? *typed : defaultValue;
}

float SqliteSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const std::optional<SettingValue> value = Lookup(key);
    const auto* typed = value ? std::get_if<float>(&*value) : nullptr;
    return typed != nullptr ? *typed : defaultValue;
}

std::string SqliteSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::optional<SettingValue> value = Lookup(key);
    auto* typed = value ? std::get_if<std::string>(&*value) : nullptr;
    return typed != nullptr ? std::move(*typed) : std::string(defaultValue);
}

void SqliteSettingsStore::SetInt(std::string_view key, int32_t value) {
    Write(key, value);
}
void SqliteSettingsStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    // The caller's text may end with the call, while pending_ and unsaved_ keep the value longer,
    // hence a string of its own.
    Write(key, std::string(value));
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    return Lookup(key).has_value();
}

std::vector<SettingEntry> SqliteSettingsStore::Entries() const {
    return Snapshot()->Entries();
}

std::unique_ptr<MemorySettingsStore> SqliteSettingsStore::Snapshot() const {
    auto snapshot = std::make_unique<MemorySettingsStore>();
    MemorySettingsStore& merged = *snapshot;
    sqlite3_stmt* list = list_.get();
    {
        StatementUse use(list);
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(list)) == SQLITE_ROW) {
            const std::string_view key = ColumnText(list, 0);
            if (std::optional<SettingValue> value = DecodeRow(list, 1, key)) {
                merged.Set(key, std::move(*value));
            }
        }
        if (code != SQLITE_DONE) {
            Log::Error("cannot list the settings store {}: {}", path_.string(), ErrorText(db_.get(), code));
        }
    }
    for (const auto& [key, value] : unsaved_) merged.Set(key, value);
    for (const auto& [key, value] : pending_) merged.Set(key, value);
    return snapshot;
}

}  // namespace engine
