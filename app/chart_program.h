#pragma once
// The economy chart drawn by the program posedrop-chart (app/chart_main.cpp), which `posedrop
// simulate` starts: the game's binary then links none of the charting libraries.
#include <filesystem>
#include <string>
#include <vector>

#include "app/simulate_chart.h"
#include "game/autoplay/level_record.h"

namespace app {

/// The chart program: beside the running program when it is there (a build folder, or bin/ of an
/// installation), otherwise the one this build made.
[[nodiscard]] std::filesystem::path ChartProgram();

/// Has `program` draw `records` into `path`: the records go to its standard input, one level a
/// line of eight numbers in the order of game::LevelRecord's fields. Returns an empty string when
/// the chart was written, otherwise what stopped it (the program's own line, or why it could not be
/// started or how it ended).
[[nodiscard]] std::string DrawEconomyChartWith(const std::filesystem::path& program,
                                               const std::vector<game::LevelRecord>& records,
                                               const std::filesystem::path& path, const EconomyChart& chart);

}  // namespace app
