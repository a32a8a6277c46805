#pragma once
// A store that tells when its writes have reached the store it wraps: `persisted` runs once after
// each write made outside a batch, and once when the outermost batch ends (whatever its writes). The
// browser build copies its store's file to the browser's storage there, so that what the game
// saved is kept as the game saved it: a write whole, a batch whole.
#include <functional>
#include <memory>
#include <optional>

#include "engine/store/settings_store.h"

namespace engine {

class PersistingSettingsStore final : public SettingsStore {
public:
    PersistingSettingsStore(std::unique_ptr<SettingsStore> inner, std::function<void()> persisted);
    ~PersistingSettingsStore() override;

    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue = "") const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    [[nodiscard]] bool HasKey(std::string_view key) const override;
    [[nodiscard]] std::vector<SettingEntry> Entries() const override;

    [[nodiscard]] SettingsStore& inner() const { return *inner_; }

protected:
    void BeginBatch() override;
    void EndBatch() override;

private:
    void Written();

    std::unique_ptr<SettingsStore> inner_;
    std::function<void()> persisted_;
    std::optional<Batch> batch_;  // the inner store's, while a batch of ours lives
    int depth_ = 0;
};

}  // namespace engine
