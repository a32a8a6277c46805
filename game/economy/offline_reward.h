#pragma once
// OfflineReward: the offline earnings panel ("OfflineIMG"). Before its first frame it reads back the
// local time the last run saved ("TheLastRunTime", written by OfflineTimer), counts the whole minutes
// since then plus one, at most 240, turns them into money at the wallet's offline level, and shows the
// time ("3 H 1 Min") and the money (on the claim button). The money is paid by the wallet's
// ClaimOfflineMoney, bound to the claim button; this component's own ClaimOfflineMoney only closes the
// panel (the close button).
//
//     money = truncate(((offlineLv * 0.1 + 1) * minutes) * 2) * 6      (32-bit float, then whole)
//     level 1: 1 min 12, 181 min 2388, 240 min 3168;  level 20: 240 min 8640
//
// The panel is active at load and shrunk to scale 0; from the second start of the game on ("IsFirstTimeRun"
// is 1) it pops open (1.2 in 0.3 s, then 1 in 0.2 s), once per process. The very first start pops
// nothing and pays nothing. A saved text that does not read as "M/d/yyyy H:m:s" counts as year 1, so
// it pays the 240 minutes; a saved time ahead of the clock counts by its distance.
//
// The wallet must start before this component (its offline level is loaded in its own start step); the
// scene builds the wallet first. The wallet holds that level within 1 to 20 whatever the store says,
// so no payout is beyond level 20's.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"
#include "game/economy/local_date_time.h"

namespace game {

class DataManager;

class OfflineReward : public GameComponent {
public:
    OfflineReward();

    static constexpr int32_t kMaxMinutes = 240;

    /// The payout of this start; 0 until computed, and when there was no earlier run.
    int32_t offlineRewardMoney = 0;
    /// The wallet; its offline level sets the rate.
    engine::Ref<DataManager> dataManager;
    /// The offline time, and the payout on the claim button.
    engine::Ref<engine::Text> timerText;
    engine::Ref<engine::Text> buttonText;
    /// When this start ran, and the time read back from the store (year 1 when none could be read).
    LocalDateTime currentTime;
    LocalDateTime theLastRunTime;
    /// "IsFirstTimeRun" as it was read at this start.
    int32_t firstTimeRun = 0;

    /// Closes the panel at once, without a payout (the panel's close button).
    void ClaimOfflineMoney();

    /// |end - start| in whole minutes, truncated; a distance beyond the 32-bit range gives its top.
    [[nodiscard]] static int32_t GetDeltaMinutes(LocalDateTime startTimer, LocalDateTime endTimer);

    /// True until the first start step of the process has run: the pop and the first-run mark happen
    /// once per process.
    static inline bool isNoDestroyHandler = true;
    static void ResetForTests() { isNoDestroyHandler = true; }

protected:
    void Start() override;
};

}  // namespace game
