/*
 * Maps setting types to words and back, formats values as text, and chooses the store the game
 * runs with. OpenSettingsStore tries SQLite first and falls back to memory when Open yields null.
 */
#include "engine/store/settings_store.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"

namespace engine {

std::string_view SettingTypeName(SettingType type) {
    switch (type) {
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
        case SettingType::Text:
            return "text";
    }
    return "int";
}

std::optional<SettingType> ParseSettingType(std::string_view word) {
    // Matching goes through SettingTypeName, so the words are spelled in one place; a new type
    // must be added to this list too. The match is exact: "Int" gives nullopt.
    for (SettingType type : {SettingType::Int, SettingType::Float, SettingType::Text}) {
        if (word == SettingTypeName(type)) return type;
    }
    return std::nullopt;
}

SettingType TypeOf(const SettingValue& value) {
    // The indices follow the order of alternatives in SettingValue, so reordering that variant
    // means changing these cases.
    switch (value.index()) {
        case 0:
            return SettingType::Int;
        case 1:
            return SettingType::Float;
        default:
            return SettingType::Text;
    }
}

std::string FormatSettingValue(const SettingValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // fmt prints the shortest form that reads back to the same value.
    return std::visit([](const auto& number) { return fmt::format("{}", number); }, value);
}

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::filesystem::path& path) {
    if (std::unique_ptr<SqliteSettingsStore> store = SqliteSettingsStore::Open(path)) return store;
    Log::Error("the settings are kept in memory for this run and will not be saved");
    return std::make_unique<MemorySettingsStore>();
}

}  // namespace engine
