/*
 * Runs the `prefs` subcommand, which reads or changes the settings store in a data folder. The
 * whole command line is checked first, so a malformed one returns before any folder or store is
 * looked at. Then Dump, Get or Set does the work, and what it returns becomes the exit code. Dump
 * and Get open the store read-only, and only when its file exists, while Set makes the folder,
 * claims it and then writes. Log lines are held back during this last part and written to `err` at
 * its end.
 */
#include "app/prefs_command.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/platform/app_paths.h"
#include "engine/platform/data_folder_lock.h"
#include "engine/store/sqlite_settings_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kAbsent = 1;
constexpr int kUsage = 2;
constexpr int kStoreFailed = 3;

constexpr std::string_view kUsageLine =
    "usage: posedrop prefs [--data-dir DIR] dump | get KEY | set KEY int|float|text VALUE";
constexpr std::string_view kStoreFile = "progress.db";

// Sends the log lines written while it lives to `err` instead of standard output.
class LogToStream {
public:
    // `capture_` is constructed before this body runs, so lines are already being kept when
    // standard output is switched off.
    explicit LogToStream(std::ostream& stream) : stream_(stream) { engine::Log::SetStdoutEnabled(false); }
    // The kept lines are written in the body because `capture_` is destroyed right after it. They
    // therefore follow the messages the command itself wrote to `err`.
    ~LogToStream() {
        engine::Log::SetStdoutEnabled(true);
        for (const std::string& line : capture_.lines()) stream_ << line << '\n';
    }
    // A copy's destructor would switch standard output back on while the first object still needs
    // it off.
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;

private:
    // Held by reference, so the stream must outlive this object.
    std::ostream& stream_;
    engine::Log::Capture capture_;
};

// Returns the exit code as well as writing the message, so that a caller can report and leave in
// one statement.
int UsageError(std::ostream& err, std::string_view problem) {
    err << "prefs: " << problem << '\n' << kUsageLine << '\n';
    return kUsage;
}

// Reads `word` as a value of `type`. On failure it returns nullopt and puts the reason in
// `problem`, which the caller prints with the usage line.
std::optional<engine::SettingValue> ParseValue(engine::SettingType type, const std::string& word,
                                               std::string& problem) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    switch (type) {
        case engine::SettingType::Int: {
            int32_t value = 0;
            const auto [end, error] = std::from_chars(first, last, value);
            // from_chars stops at the first character that does not fit and still reports success,
            // so "12x" is caught only because `end` falls short of `last`. "3000000000" fails as
            // out of range, and "+5" is refused since from_chars takes no plus sign.
            if (error == std::errc() && end == last && !word.empty()) return value;
            problem = error == std::errc::result_out_of_range
                          ? fmt::format("{} is out of the range of a 32-bit integer", word)
                          : fmt::format("{} is not an integer", word);
            return std::nullopt;
        }
        case engine::SettingType::Float: {
            float value = 0.0f;
            const std::errc error = engine::ParseNumber(word, value);
            if (error == std::errc()) {
                // A parse can succeed and still give NaN, so that is tested apart and has its own
                // message.
                if (!std::isnan(value)) return value;
                problem = fmt::format("{} is not a number and cannot be stored", word);
            } else {
                problem = error == std::errc::result_out_of_range
                              ? fmt::format("{} is out of the range of a 32-bit float", word)
                              : fmt::format("{} is not a float", word);
            }
            return std::nullopt;
        }
        // Text is taken as it stands, the empty word included; only the key has to be non-empty.
        case engine::SettingType::Text:
            return word;
    }
    // Reached only by a type outside the three cases, and `problem` is then left as it was.
    return std::nullopt;
}

// A missing file gives false without an error, which lets the readers answer at once instead of
// opening a store that is not there.
bool StoreExists(const fs::path& storePath) {
    std::error_code error;
    return fs::exists(storePath, error) || error;  // a file we cannot even look at is Open's to report
}

// A missing store counts as an empty one, so nothing is printed and the result is kDone. The lines
// come in the order Entries() gives; nothing is sorted here.
int Dump(const fs::path& storePath, std::ostream& out) {
    if (!StoreExists(storePath)) return kDone;
    const auto store = engine::SqliteSettingsStore::Open(storePath, {.readOnly = true});
    if (!store) return kStoreFailed;
    for (const engine::SettingEntry& entry : store->Entries()) {
        out << entry.key << ' ' << engine::SettingTypeName(entry.type) << ' ' << entry.value << '\n';
    }
    return kDone;
}

// Walks the entries instead of asking for a typed value: the caller names no type, and reaching
// the end shows that the key is absent. A missing store gives the same kAbsent.
int Get(const fs::path& storePath, std::string_view key, std::ostream& out) {
    if (!StoreExists(storePath)) return kAbsent;
    const auto store = engine::SqliteSettingsStore::Open(storePath, {.readOnly = true});
    if (!store) return kStoreFailed;
    for (const engine::SettingEntry& entry : store->Entries()) {
        if (entry.key == key) {
            out << entry.value << '\n';
            return kDone;
        }
    }
    return kAbsent;
}

int Set(const fs::path& dataDir, std::string_view key, const engine::SettingValue& value, std::ostream& err) {
    // The folder is made first, as `set` may be the first thing ever run on it.
    if (const std::string problem = engine::EnsureDirectory(dataDir); !problem.empty()) {
        err << "prefs: " << problem << '\n';
        return kStoreFailed;
    }
    // A game running on the folder writes back the values it read at its start, so a value set
    // beneath it would be lost as soon as it saves: refuse, and say why.
    const engine::DataFolderClaim claim = engine::TakeDataFolder(dataDir);
    if (!claim.lock) {
        err << "prefs: " << dataDir.string() << " is in use by " << claim.refusal
            << "; end that game first (nothing was changed)\n";
        return kStoreFailed;
    }
    // Declared after `claim` and so destroyed before it: the folder is still held while the store
    // closes.
    const auto store = engine::SqliteSettingsStore::Open(dataDir / kStoreFile);
    if (!store) return kStoreFailed;
    // The alternative held by the variant picks the setter, so the stored type is the one named on
    // the command line: `set k float 5` stores the float 5, not an integer.
    if (const auto* integer = std::get_if<int32_t>(&value)) {
        store->SetInt(key, *integer);
    } else if (const auto* real = std::get_if<float>(&value)) {
        store->SetFloat(key, *real);
    } else {
        store->SetString(key, std::get<std::string>(value));
    }
    // A write that failed shows here as a value still unsaved, and becomes exit code 3.
    return store->HasUnsavedValues() ? kStoreFailed : kDone;
}

}  // namespace

// `next` is the cursor: it passes the options, then the command, and the rest becomes `words`.
// With `--data-dir d set k int -5` the option loop stops at "set", so "-5" arrives as words[2].
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<fs::path> dataDirOption;
    size_t next = 0;
    // Options come before the command, so that a value such as "-5" is never taken for one.
    while (next < args.size() && args[next].starts_with("-")) {
        const std::string& word = args[next++];
        constexpr std::string_view dataDirEquals = "--data-dir=";
        if (word == "--data-dir") {
            if (next == args.size()) return UsageError(err, "--data-dir needs a folder");
            dataDirOption = args[next++];
        } else if (word.starts_with(dataDirEquals)) {
            dataDirOption = word.substr(dataDirEquals.size());
        } else if (word == "--help" || word == "-h") {
            out << kUsageLine << '\n';
            return kDone;
        } else {
            return UsageError(err, fmt::format("unknown option {}", word));
        }
        // Only the two --data-dir branches get this far, so the optional holds a value. This
        // catches `--data-dir=` and an empty word after `--data-dir`.
        if (dataDirOption->empty()) return UsageError(err, "--data-dir needs a folder");
    }
    if (next == args.size()) return UsageError(err, "missing command: dump, get or set");
    const std::string& command = args[next++];
    const std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());

    // Gives nullopt when the count fits, else the exit code once the message is written. For `get
    // a b` the count is 1, so words[1], "b", is named as the unexpected word.
    const auto expectWords = [&](size_t count, std::string_view shape) -> std::optional<int> {
        if (words.size() == count) return std::nullopt;
        if (words.size() < count) return UsageError(err, fmt::format("{} needs {}", command, shape));
        return UsageError(err, fmt::format("unexpected word {} after {}{}{}", words[count], command,
                                           shape.empty() ? "" : " ", shape));
    };
    const auto expectKey = [&](const std::string& key) -> std::optional<int> {
        if (!key.empty()) return std::nullopt;
        return UsageError(err, "the key must not be empty");
    };

    // Filled by the `set` branch alone, which returns when parsing fails; that is why `*value` at
    // the end needs no test.
    std::optional<engine::SettingValue> value;
    if (command == "dump") {
        if (auto failed = expectWords(0, "")) return *failed;
    } else if (command == "get") {
        if (auto failed = expectWords(1, "KEY")) return *failed;
        if (auto failed = expectKey(words[0])) return *failed;
    } else if (command == "set") {
        if (auto failed = expectWords(3, "KEY TYPE VALUE")) return *failed;
        if (auto failed = expectKey(words[0])) return *failed;
        const std::optional<engine::SettingType> type = engine::ParseSettingType(words[1]);
        if (!type) return UsageError(err, fmt::format("unknown type {}: use int, float or text", words[1]));
        std::string problem;
        value = ParseValue(*type, words[2], problem);
        if (!value) return UsageError(err, problem);
    } else {
        return UsageError(err, fmt::format("unknown command {}", command));
    }

    const fs::path dataDir = engine::DataDirectory(dataDirOption);
    const fs::path storePath = dataDir / kStoreFile;
    // Must exist before a store is opened, and outlives it: the store is closed inside the
    // functions called below, so lines logged on closing are caught too.
    LogToStream logToErr(err);
    if (command == "dump") return Dump(storePath, out);
    if (command == "get") return Get(storePath, words[0], out);
    return Set(dataDir, words[0], *value, err);
}

}  // namespace app
