/*
 * Keeps settings in a sorted map from key to typed value. The typed setters go through Set and the
 * typed getters through Find, with ValueOr turning an absent key or another type into the caller's
 * default.
 */
#include "engine/store/memory_settings_store.h"

namespace engine {
namespace {

// Nothing is converted between types: after SetInt(key, 5), GetFloat(key, 1.0f) gives 1.0. D is
// separate from T so that a string_view default can become a std::string.
template <typename T, typename D>
T ValueOr(const SettingValue* value, D&& defaultValue) {
    if (value != nullptr) {
        if (const T* typed = std::get_if<T>(value)) return *typed;
    }
    return T(std::forward<D>(defaultValue));
}

}  // namespace

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return ValueOr<int32_t>(Find(key), defaultValue);
}

float MemorySettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return ValueOr<float>(Find(key), defaultValue);
}

std::string MemorySettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return ValueOr<std::string>(Find(key), defaultValue);
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void MemorySettingsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void MemorySettingsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool MemorySettingsStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

std::vector<SettingEntry> MemorySettingsStore::Entries() const {
    std::vector<SettingEntry> entries;
    entries.reserve(values_.size());
    // The map iterates in byte order of its keys, which is the order the interface promises.
    for (const auto& [key, value] : values_)
        entries.push_back({key, TypeOf(value), FormatSettingValue(value)});
    return entries;
}

const SettingValue* MemorySettingsStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void MemorySettingsStore::Set(std::string_view key, SettingValue value) {
    // The lookup takes the string_view as it is; a std::string key is built only for a new entry.
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

}  // namespace engine
