#include "app/simulate_chart.h"

#include <fmt/format.h>
#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#if defined(__SANITIZE_ADDRESS__)
// The fonts PLplot's cairo device finds through fontconfig stay in fontconfig's caches until the
// process ends; the leak checker is told that they are not the game's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
#endif

/// The folder PLplot takes its drivers from (PLPLOT_DRV_DIR or where it was installed); PLplot
/// declares it only in its private header plplotP.h.
extern "C" const char* plGetDrvDir(void);

namespace app {
namespace {

namespace fs = std::filesystem;

// The colour map the chart draws with (PLplot's map 0; 0 is the background).
enum Colour : PLINT { kBackground, kInk, kGrid, kTotalMoney, kEarned, kPrice, kValue, kOffline, kColours };
constexpr int kRgb[kColours][3] = {
    {255, 255, 255}, {30, 30, 30},  {215, 215, 215}, {31, 119, 180},
    {255, 127, 14},  {214, 39, 40}, {44, 160, 44},   {148, 103, 189},
};

struct Series {
    const char* name;
    Colour colour;
    PLINT style;  // PLplot line style: 1 solid, 2 and up dashed
    PLFLT width;
    std::vector<PLFLT> values;
};

struct Range {
    double low = 0.0;
    double high = 1.0;
};

/// A step of 1, 2 or 5 times a power of ten, so that about `ticks` ticks cover `span`.
double NiceStep(double span, int ticks) {
    const double raw = std::max(span, 1e-9) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / power;
    return (mantissa <= 1.0 ? 1.0 : mantissa <= 2.0 ? 2.0 : mantissa <= 5.0 ? 5.0 : 10.0) * power;
}

/// The lines' range from 0, at least `minimumSpan` high (all-zero money still gets a readable axis),
/// with a little headroom so that the highest line stays off the frame.
Range ValueRange(const std::vector<Series>& series, double minimumSpan) {
    Range range{0.0, 0.0};
    for (const Series& s : series) {
        for (const PLFLT v : s.values) {
            range.low = std::min(range.low, v);
            range.high = std::max(range.high, v);
        }
    }
    range.high += (range.high - range.low) * 0.04;
    range.high = std::max(range.high, range.low + minimumSpan);
    return range;
}

void MoneyLabel(PLINT /*axis*/, PLFLT value, PLCHAR_NC_VECTOR label, PLINT length, PLPointer /*data*/) {
    const std::string text = MoneyTickLabel(value);
    std::snprintf(label, static_cast<size_t>(length), "%s", text.c_str());
}

void IntegerLabel(PLINT /*axis*/, PLFLT value, PLCHAR_NC_VECTOR label, PLINT length, PLPointer /*data*/) {
    std::snprintf(label, static_cast<size_t>(length), "%.0f", value);
}

/// One panel: grid, box, tick labels, axis titles, its lines and their legend.
void DrawPanel(const std::vector<PLFLT>& levels, const std::vector<Series>& series, double top, double bottom,
               const char* yTitle, bool upgradeLevels, bool levelLabels) {
    plvpor(0.10, 0.96, bottom, top);
    const Range x{levels.front(), std::max(levels.back(), levels.front() + 1.0)};
    // Money and upgrade levels are whole numbers: no tick between two of them.
    const Range y = ValueRange(series, upgradeLevels ? 5.0 : 10.0);
    const double yStep = std::max(1.0, NiceStep(y.high - y.low, 6));
    const double xStep = std::max(1.0, NiceStep(x.high - x.low, 10));
    plwind(x.low, x.high, y.low, y.high);

    plslabelfunc(upgradeLevels ? IntegerLabel : MoneyLabel, nullptr);
    plcol0(kGrid);
    plwidth(1.0);
    plbox("g", xStep, 0, "g", yStep, 0);
    plcol0(kInk);
    plschr(0.0, 0.9);
    plbox(levelLabels ? "bcnst" : "bcst", xStep, 0, "bcnstvo", yStep, 0);
    plschr(0.0, 1.0);
    plmtex("l", 5.0, 0.5, 0.5, yTitle);
    if (levelLabels) plmtex("b", 2.8, 0.5, 0.5, "level");

    std::vector<PLINT> optArray, textColours, lineColours, lineStyles;
    std::vector<PLFLT> lineWidths;
    std::vector<const char*> names;
    for (const Series& s : series) {
        plcol0(s.colour);
        pllsty(s.style);
        plwidth(s.width);
        plline(static_cast<PLINT>(levels.size()), levels.data(), s.values.data());
        optArray.push_back(PL_LEGEND_LINE);
        textColours.push_back(kInk);
        lineColours.push_back(s.colour);
        lineStyles.push_back(s.style);
        lineWidths.push_back(s.width);
        names.push_back(s.name);
    }
    pllsty(1);
    plwidth(1.0);
    PLFLT legendWidth = 0.0, legendHeight = 0.0;
    // In one row above the panel, where it hides no line.
    pllegend(&legendWidth, &legendHeight, PL_LEGEND_BACKGROUND, PL_POSITION_TOP | PL_POSITION_OUTSIDE, 0.0,
             0.015, 0.06, kBackground, kInk, 1, 1, static_cast<PLINT>(series.size()),
             static_cast<PLINT>(series.size()), optArray.data(), 1.0, 0.9, 2.0, 0.0, textColours.data(),
             names.data(), nullptr, nullptr, nullptr, nullptr, lineColours.data(), lineStyles.data(),
             lineWidths.data(), nullptr, nullptr, nullptr, nullptr);
}

bool HasPngDevice() {
    // PLplot ends the process when it finds no drivers at all, so their folder is looked at first.
    const char* drivers = plGetDrvDir();
    std::error_code missing;
    if (!drivers || !fs::is_regular_file(fs::path(drivers) / "cairo.driver_info", missing)) return false;
    // PLplot fills arrays the caller provides, as many entries as the count says they hold.
    std::vector<const char*> menu(256), names(256);
    const char** menuData = menu.data();
    const char** namesData = names.data();
    int count = static_cast<int>(names.size());
    plgDevs(&menuData, &namesData, &count);
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(names[i], "pngcairo") == 0) return true;
    }
    return false;
}

}  // namespace

std::string MoneyTickLabel(double value) {
    const double size = std::fabs(value);
    const char* sign = value < 0.0 ? "-" : "";
    if (size < 10000.0) return fmt::format("{}{:.0f}", sign, size);
    constexpr struct {
        double scale;
        const char* suffix;
    } kUnits[] = {{1e9, "G"}, {1e6, "M"}, {1e3, "k"}};
    for (const auto& unit : kUnits) {
        if (size >= unit.scale) {
            std::string digits = fmt::format("{:.1f}", size / unit.scale);
            if (digits.ends_with(".0")) digits.resize(digits.size() - 2);
            return fmt::format("{}{}{}", sign, digits, unit.suffix);
        }
    }
    return fmt::format("{}{:.0f}", sign, size);
}

std::string DrawEconomyChart(const std::vector<game::LevelRecord>& records, const fs::path& path,
                             const EconomyChart& chart) {
    if (records.empty()) return "no levels were played, so there is nothing to chart";
    // PLplot ends the process when it cannot open its file or device, so both are checked first.
    if (!std::ofstream(path, std::ios::binary)) return "cannot write " + path.string();
    if (!HasPngDevice()) {
        std::error_code ignored;
        fs::remove(path, ignored);  // the empty file the check left is no chart
        return "PLplot has no pngcairo device (install plplot-driver-cairo)";
    }

    std::vector<PLFLT> levels;
    std::vector<Series> money{{"TotalMoney at the level's end", kTotalMoney, 1, 2.5, {}},
                              {"money earned in the level", kEarned, 1, 1.5, {}}};
    std::vector<Series> upgrades{{"PriceLv", kPrice, 1, 3.0, {}},
                                 {"ValueLv", kValue, 2, 2.5, {}},
                                 {"OfflineLv", kOffline, 3, 2.0, {}}};
    for (const game::LevelRecord& r : records) {
        levels.push_back(r.level);
        money[0].values.push_back(r.totalMoney);
        money[1].values.push_back(r.moneyEarned);
        upgrades[0].values.push_back(r.priceLv);
        upgrades[1].values.push_back(r.valueLv);
        upgrades[2].values.push_back(r.offlineLv);
    }
    if (levels.size() == 1) {
        // A single point draws no line: widen it into a short flat segment.
        levels.push_back(levels.front() + 1.0);
        for (auto* group : {&money, &upgrades})
            for (Series& s : *group) s.values.push_back(s.values.front());
    }

    PLINT stream = 0;
    plmkstrm(&stream);  // a stream of its own, made current
    if (stream < 0) return "PLplot could not open a drawing stream";
    plsdev("pngcairo");
    plsfnam(path.c_str());
    plspage(0.0, 0.0, chart.widthPixels, chart.heightPixels, 0, 0);
    plscmap0n(kColours);
    for (PLINT i = 0; i < kColours; ++i) plscol0(i, kRgb[i][0], kRgb[i][1], kRgb[i][2]);
    plinit();
    pladv(0);

    DrawPanel(levels, money, 0.83, 0.55, "money", false, false);
    plcol0(kInk);
    plmtex("t", 5.6, 0.5, 0.5, chart.title.c_str());
    plschr(0.0, 0.8);
    plmtex("t", 4.4, 0.5, 0.5, chart.subtitle.c_str());
    plschr(0.0, 1.0);
    DrawPanel(levels, upgrades, 0.44, 0.09, "upgrade level", true, true);
    plslabelfunc(nullptr, nullptr);
    plend1();
    std::error_code error;
    if (fs::file_size(path, error) == 0 || error) return "PLplot wrote no picture to " + path.string();
    return {};
}

}  // namespace app
