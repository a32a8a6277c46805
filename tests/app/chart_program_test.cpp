// The economy chart drawn by its own program: the records reach it whole, and what stops it comes
// back as the reason instead of ending the simulation.
#include "app/chart_program.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "tests/engine/store/store_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(ChartProgram, DrawsTheSamePictureAsTheChartDrawnHere) {
    // Extreme values and an odd page size show a record or a size that did not arrive whole.
    std::vector<game::LevelRecord> records;
    for (int i = 1; i <= 7; ++i)
        records.push_back({.level = i,
                           .propsCaught = i * 3,
                           .moneyEarned = i == 4 ? -1500 : 250 * i * i,
                           .totalMoney = i == 7 ? std::numeric_limits<int32_t>::max() : 90'000 * i,
                           .priceLv = i,
                           .valueLv = 8 - i,
                           .offlineLv = 1 + i / 3,
                           .levelSeconds = 12.25 * i});
    const EconomyChart chart{.title = "posedrop economy: 7 levels",
                             .subtitle = "seed 7, purchase policy \"value\"; two  spaces",
                             .widthPixels = 641,
                             .heightPixels = 479};
    storetest::TempDir dir;
    ASSERT_EQ(DrawEconomyChart(records, dir.path() / "here.png", chart), "");
    ASSERT_EQ(DrawEconomyChartWith(ChartProgram(), records, dir.path() / "there.png", chart), "");
    EXPECT_EQ(storetest::ReadBytes(dir.path() / "there.png"), storetest::ReadBytes(dir.path() / "here.png"));
}

TEST(ChartProgram, ReportsWhyThereIsNoChart) {
    storetest::TempDir dir;
    const std::vector<game::LevelRecord> one{{.level = 1, .totalMoney = 10}};
    // The program's own reason, as the chart drawn here would give it.
    EXPECT_NE(DrawEconomyChartWith(ChartProgram(), {}, dir.path() / "none.png", {}).find("no levels"),
              std::string::npos);
    const fs::path inAFile = dir.path() / "file" / "economy.png";
    std::ofstream(dir.path() / "file") << "in the way";
    EXPECT_EQ(DrawEconomyChartWith(ChartProgram(), one, inAFile, {}), "cannot write " + inAFile.string());
    // A program that is not there, or that ends without a word.
    const fs::path missing = dir.path() / "no-such-chart-program";
    EXPECT_NE(
        DrawEconomyChartWith(missing, one, dir.path() / "a.png", {}).find("cannot start " + missing.string()),
        std::string::npos);
    EXPECT_EQ(DrawEconomyChartWith("/bin/false", one, dir.path() / "b.png", {}),
              "/bin/false ended with exit code 1");
    EXPECT_FALSE(fs::exists(dir.path() / "a.png"));
}

}  // namespace
}  // namespace app
