// posedrop-chart: draws the economy chart of `posedrop simulate` in a process of its own, so that
// PLplot and the libraries it brings are loaded only when a chart is drawn, never by the game.
//
//     posedrop-chart PNG WIDTH HEIGHT TITLE SUBTITLE < records
//
// The records come on standard input, one level a line (see app/chart_program.h). It exits 0 when
// the picture was written; otherwise it prints what stopped it as one line on standard error and
// exits 1.
#include <charconv>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/simulate_chart.h"

namespace {

bool ReadInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: posedrop-chart PNG WIDTH HEIGHT TITLE SUBTITLE < records\n";
        return 2;
    }
    app::EconomyChart chart;
    if (!ReadInt(argv[2], chart.widthPixels) || !ReadInt(argv[3], chart.heightPixels)) {
        std::cerr << "the chart's size " << argv[2] << "x" << argv[3]
                  << " is not two positive whole numbers\n";
        return 2;
    }
    chart.title = argv[4];
    chart.subtitle = argv[5];

    std::vector<game::LevelRecord> records;
    std::string line;
    for (int lineNumber = 1; std::getline(std::cin, line); ++lineNumber) {
        std::istringstream fields(line);
        game::LevelRecord r;
        if (!(fields >> r.level >> r.propsCaught >> r.moneyEarned >> r.totalMoney >> r.priceLv >> r.valueLv >>
              r.offlineLv >> r.levelSeconds) ||
            !(fields >> std::ws).eof()) {
            std::cerr << "record " << lineNumber << " is not eight numbers: \"" << line << "\"\n";
            return 2;
        }
        records.push_back(r);
    }
    const std::string problem = app::DrawEconomyChart(records, argv[1], chart);
    if (problem.empty()) return 0;
    std::cerr << problem << '\n';
    return 1;
}
