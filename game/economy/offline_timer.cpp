/*
 * Overwrites a single stored time while the game runs, so the next start finds one close to the
 * moment of closing. ToString drops the microseconds, so the stored text can be slightly earlier
 * than theLastRunTime.
 */
#include "game/economy/offline_timer.h"

#include "engine/store/settings_service.h"
#include "game/core/pref_keys.h"

namespace game {

OfflineTimer::OfflineTimer() {
    // The string must stay the same as the one Start passes to InvokeRepeating.
    DeclareMethod("SaveStandbyTimer", &OfflineTimer::SaveStandbyTimer);
}

void OfflineTimer::Start() {
    InvokeRepeating("SaveStandbyTimer", 0.0f, kSaveInterval);
}

void OfflineTimer::SaveStandbyTimer() {
    theLastRunTime = LocalDateTime::Now(scene());
    Write(engine::Settings::Of(scene()), PrefKeys::TheLastRunTime, theLastRunTime.ToString());
}

void OfflineTimer::Judge() {
    engine::SettingsStore& store = engine::Settings::Of(scene());
    if (Read(store, PrefKeys::IsFirstTimeRun) != 1) Write(store, PrefKeys::IsFirstTimeRun, int32_t{1});
}

}  // namespace game
