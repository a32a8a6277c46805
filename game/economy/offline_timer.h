#pragma once
// OfflineTimer: keeps the local time of the running game in the store, for the offline earnings of
// the next start. From its first frame on it saves the time as "TheLastRunTime" ("MM/dd/yyyy
// HH:mm:ss") at once and then every 10 s of game time (SaveStandbyTimer, a named repeating call), so
// the saved time is at most 10 s older than the moment the game was closed. The first save comes after
// the start steps of the first frame: the offline panel's start step still reads the last run's time.
#include "game/core/game_component.h"
#include "game/economy/local_date_time.h"

namespace game {

class OfflineTimer : public GameComponent {
public:
    OfflineTimer();

    static constexpr float kSaveInterval = 10.0f;

    /// The moment of the last save.
    LocalDateTime theLastRunTime;

    /// Saves the current local time as "TheLastRunTime".
    void SaveStandbyTimer();
    /// Marks the game as started before ("IsFirstTimeRun" = 1) unless it is marked already.
    void Judge();

protected:
    void Start() override;
};

}  // namespace game
