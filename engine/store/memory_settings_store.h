#pragma once
// The in-memory settings store: for tests, and the game's fallback when no file can be written.
// Nothing outlives the object.
#include <map>

#include "engine/store/settings_store.h"

namespace engine {

class MemorySettingsStore final : public SettingsStore {
public:
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::vector<SettingEntry> Entries() const override;

    /// The stored value of `key`, of whatever type; nullptr when absent.
    [[nodiscard]] const SettingValue* Find(std::string_view key) const;
    /// Stores `value` under `key`, replacing an entry of any type.
    void Set(std::string_view key, SettingValue value);

private:
    std::map<std::string, SettingValue, std::less<>> values_;
};

}  // namespace engine
