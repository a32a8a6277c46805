#pragma once
// OfflineReward: the offline earnings panel ("OfflineIMG"). Before its first frame it works out what
// the time since the last run ("TheLastRunTime", saved by OfflineTimer) pays at the wallet's offline
// level, capped at kMaxMinutes, and shows it; the wallet's ClaimOfflineMoney pays it, this component's
// own only closes the panel.
//
// The arithmetic is 32-bit float in a fixed order, truncated, then whole (Payout in the source): the
// stored economy and the documented tables depend on it bit for bit, so it must not be simplified.
// A saved text that does not read counts as year 1, and so pays the cap rather than nothing; a saved
// time ahead of the clock counts by its distance.
//
// The panel pops once per launch (isNoDestroyHandler, kept by the game scene), not once per panel.
// The wallet must start before this component (its offline level is loaded in its own start step); the
// scene builds it first. The wallet holds that level within 1 to 20 whatever the store says, so no
// payout is beyond level 20's.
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

    /// True until the first start step of a panel of the current game scene has run: the pop and the
    /// first-run mark happen once per launch (the flag is the scene's, a GameState part).
    [[nodiscard]] static bool isNoDestroyHandler();

protected:
    void Start() override;
};

}  // namespace game
