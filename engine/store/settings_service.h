#pragma once
// The scene's settings store, as a service: components reach it through their scene
// (`Settings::Of(scene())`), so tests can give each scene a store of its own.
#include <memory>

#include "engine/core/scene.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_store.h"

namespace engine {

class Settings : public SceneService {
public:
    explicit Settings(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {
        if (!store_) store_ = std::make_unique<MemorySettingsStore>();
    }
    [[nodiscard]] SettingsStore& store() { return *store_; }

    /// The scene's store; a scene without one gets an in-memory store on first use.
    static SettingsStore& Of(Scene& scene) {
        if (Settings* settings = scene.GetService<Settings>()) return settings->store();
        return scene.AddService<Settings>(std::make_unique<MemorySettingsStore>()).store();
    }

private:
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace engine
