#pragma once
// The settings store: what the game remembers between runs, as named entries holding a 32-bit integer,
// a 32-bit float or a text. A key holds one type at a time: writing a key with another type replaces
// the old entry, and reading a key as a type it does not hold gives the reader's default, as does
// reading an absent key. Floats come back bit for bit as written.
//
// Every write reaches the backend at once, except inside a `SettingsStore::Batch`: the writes made
// while a batch lives reach the backend together when it ends, all of them or none (a purchase takes
// the money and raises the level in one step). A backend that cannot save a write logs an error line
// and keeps the value for the rest of the run, so reads still see it.
// Stores are used from the game's main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class SettingType { Int, Float, Text };

/// "int", "float" or "text": the words the prefs tool and the dump use.
[[nodiscard]] std::string_view SettingTypeName(SettingType type);
/// The inverse of SettingTypeName; nullopt for any other word.
[[nodiscard]] std::optional<SettingType> ParseSettingType(std::string_view word);

/// One stored value with its type.
using SettingValue = std::variant<int32_t, float, std::string>;

[[nodiscard]] SettingType TypeOf(const SettingValue& value);
/// Decimal for ints, the shortest text that reads back to the same float for floats ("0.1", "5",
/// "1e-38", "inf"), the text itself for texts.
[[nodiscard]] std::string FormatSettingValue(const SettingValue& value);

/// One entry as tools list it.
struct SettingEntry {
    std::string key;
    SettingType type = SettingType::Int;
    std::string value;  // FormatSettingValue of the stored value

    friend bool operator==(const SettingEntry&, const SettingEntry&) = default;
};

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    /// The stored int, or `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue = "") const = 0;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    /// True when the key holds a value of any type.
    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;

    /// Every entry, sorted by key (byte order), for tools.
    [[nodiscard]] virtual std::vector<SettingEntry> Entries() const = 0;

    /// Groups the writes made while it lives into one: they are read back at once, but reach the
    /// backend only when the outermost batch ends, together, so a crash or a kill leaves either all of
    /// them or none. Batches nest (an inner one joins the outer one).
    ///
    ///     {
    ///         SettingsStore::Batch purchase(store);
    ///         store.SetInt("TotalMoney", money - cost);
    ///         store.SetInt("PriceLv", level + 1);
    ///     }  // both saved here, in one transaction
    class Batch {
    public:
        explicit Batch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
        ~Batch() { store_.EndBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

protected:
    /// A batch begins and ends. A backend whose every write is already whole and final (memory) needs
    /// neither; one that saves writes one by one overrides both.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;
};

/// The game's store: the SQLite store at `path` (see SqliteSettingsStore for what happens to a file
/// that is not a valid store). When not even a fresh file can be made there (a missing or unwritable
/// folder, say), logs an error and returns an in-memory store, so the game keeps running without
/// saving. Never returns null. The folder is not created here.
[[nodiscard]] std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& path);

}  // namespace engine
