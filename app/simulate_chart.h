#pragma once
// The economy chart of a balance simulation: a PNG a designer reads at a glance. Two panels share the
// level axis: above, the money ("TotalMoney" when each level ended, and what the level earned);
// below, the three upgrade levels ("PriceLv", "ValueLv", "OfflineLv"). Each panel has its axes, tick
// labels, axis titles and a legend; the page has a title. Drawn with PLplot's cairo PNG device.
#include <filesystem>
#include <string>
#include <vector>

#include "game/autoplay/level_record.h"

namespace app {

struct EconomyChart {
    /// The page title ("posedrop economy: 100 levels").
    std::string title;
    /// A line under the title (the seed, the policy).
    std::string subtitle;
    int widthPixels = 1200;
    int heightPixels = 900;
};

/// Draws `records` (in level order) into `path` as PNG. Returns an empty string when it was written,
/// otherwise what stopped it (no levels, PLplot's PNG device missing, the file not writable); it
/// never ends the process.
[[nodiscard]] std::string DrawEconomyChart(const std::vector<game::LevelRecord>& records,
                                           const std::filesystem::path& path, const EconomyChart& chart);

/// A tick label for money: "950", "12.5k", "3.4M", "2.1G" (a sign in front when negative).
[[nodiscard]] std::string MoneyTickLabel(double value);

}  // namespace app
