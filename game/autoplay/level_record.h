#pragma once
// What one level played by the autoplay player came to: the row the balance simulation writes and
// the figures the soak and the tests read.
#include <cstdint>

namespace game {

struct LevelRecord {
    /// 1 for the first level this run played, then 2, 3, …
    int level = 0;
    /// The props the character brought to the box this level.
    int propsCaught = 0;
    /// What the box paid for this level's catch.
    int32_t moneyEarned = 0;
    /// "TotalMoney" when the level ended, after the upgrades bought at its end.
    int32_t totalMoney = 0;
    /// The three upgrade levels ("PriceLv", "ValueLv", "OfflineLv") when the level ended.
    int32_t priceLv = 0;
    int32_t valueLv = 0;
    int32_t offlineLv = 0;
    /// Game seconds from the level's start press to the moment the next level can start.
    double levelSeconds = 0.0;
};

}  // namespace game
