/*
 * Forwards reads and writes to the wrapped store and runs a callback after writes. A setter writes
 * to inner_ first, then calls Written(), which stays silent while depth_ is above zero. EndBatch
 * then makes one call for the whole group.
 */
#include "engine/store/persisting_settings_store.h"

namespace engine {

PersistingSettingsStore::PersistingSettingsStore(std::unique_ptr<SettingsStore> inner,
                                                 std::function<void()> persisted)
    : inner_(std::move(inner)), persisted_(std::move(persisted)) {}

PersistingSettingsStore::~PersistingSettingsStore() {
    // Batch holds a reference to the inner store, so it must end while inner_ is alive; persisted_
    // is not called on this path.
    batch_.reset();  // a batch left open still reaches the inner store
}

int32_t PersistingSettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return inner_->GetInt(key, defaultValue);
}

float PersistingSettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    return inner_->GetFloat(key, defaultValue);
}

std::string PersistingSettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return inner_->GetString(key, defaultValue);
}

void PersistingSettingsStore::SetInt(std::string_view key, int32_t value) {
    inner_->SetInt(key, value);
    Written();
}

void PersistingSettingsStore::SetFloat(std::string_view key, float value) {
    inner_->SetFloat(key, value);
    Written();
}

void PersistingSettingsStore::SetString(std::string_view key, std::string_view value) {
    inner_->SetString(key, value);
    Written();
}

bool PersistingSettingsStore::HasKey(std::string_view key) const {
    return inner_->HasKey(key);
}

std::vector<SettingEntry> PersistingSettingsStore::Entries() const {
    return inner_->Entries();
}

void PersistingSettingsStore::BeginBatch() {
    // BeginBatch is protected, so the inner batch is opened through a Batch object.
    if (depth_++ == 0) batch_.emplace(*inner_);
}

void PersistingSettingsStore::EndBatch() {
    // With two nested batches depth_ goes 2, 1, 0, and only the last step passes; an unmatched
    // call leaves it at 0.
    if (depth_ == 0 || --depth_ > 0) return;
    batch_.reset();  // the inner store saves the batch here
    if (persisted_) persisted_();
}

void PersistingSettingsStore::Written() {
    if (depth_ == 0 && persisted_) persisted_();
}

}  // namespace engine
