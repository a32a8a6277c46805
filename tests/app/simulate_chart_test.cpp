// The economy chart of `posedrop simulate`: a picture of every series, and problems reported instead
// of ending the process.
#include "app/simulate_chart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/bitmap.h"
#include "tests/engine/store/store_test_support.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::vector<game::LevelRecord> Levels(int count) {
    std::vector<game::LevelRecord> levels;
    for (int i = 1; i <= count; ++i) {
        levels.push_back({.level = i,
                          .propsCaught = 4,
                          .moneyEarned = 3000 + 40 * i,
                          .totalMoney = 20'000 * i,
                          .priceLv = 1 + i,
                          .valueLv = 1 + i / 2,
                          .offlineLv = 1,
                          .levelSeconds = 30.0});
    }
    return levels;
}

/// Pixels of `image` within a few steps of the colour `rgb` on every channel.
int PixelsOfColour(const engine::Bitmap& image, int r, int g, int b) {
    int found = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto pixel = image.At(x, y);
            found += std::abs(pixel[0] - r) < 8 && std::abs(pixel[1] - g) < 8 && std::abs(pixel[2] - b) < 8;
        }
    }
    return found;
}

TEST(EconomyChart, DrawsEverySeriesOnAPageOfTheAskedSize) {
    struct Case {
        const char* name;
        int levels;
    };
    // One level has no line to draw between two points; a hundred have long ones.
    for (const Case& c : {Case{"one level", 1}, Case{"two levels", 2}, Case{"a hundred levels", 100}}) {
        SCOPED_TRACE(c.name);
        storetest::TempDir dir;
        const fs::path png = dir.path() / "economy.png";
        ASSERT_EQ(DrawEconomyChart(Levels(c.levels), png,
                                   {.title = "t", .subtitle = "s", .widthPixels = 800, .heightPixels = 600}),
                  "");
        const std::optional<engine::Bitmap> image = engine::ReadPng(png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 800);
        EXPECT_EQ(image->height, 600);
        struct Series {
            const char* name;
            int r, g, b;
        };
        for (const Series& s : {Series{"TotalMoney", 31, 119, 180}, Series{"earned", 255, 127, 14},
                                Series{"PriceLv", 214, 39, 40}, Series{"ValueLv", 44, 160, 44},
                                Series{"OfflineLv", 148, 103, 189}}) {
            // More than the legend's sample of the line: the line itself is drawn.
            EXPECT_GT(PixelsOfColour(*image, s.r, s.g, s.b), 200) << s.name;
        }
    }
}

TEST(EconomyChart, ReportsWhatStopsItAndLeavesTheProcessRunning) {
    storetest::TempDir dir;
    EXPECT_NE(DrawEconomyChart({}, dir.path() / "none.png", {}).find("no levels"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "none.png"));
    // PLplot itself would end the process over a file it cannot open.
    const fs::path inAFile = dir.path() / "file" / "economy.png";
    std::ofstream(dir.path() / "file") << "in the way";
    EXPECT_NE(DrawEconomyChart(Levels(3), inAFile, {}).find(inAFile.string()), std::string::npos);
}

TEST(EconomyChart, MoneyTicksReadShort) {
    struct Case {
        double value;
        const char* label;
    };
    for (const Case& c :
         {Case{0, "0"}, Case{950, "950"}, Case{9999, "9999"}, Case{10000, "10k"}, Case{12500, "12.5k"},
          Case{3'400'000, "3.4M"}, Case{2'147'483'647, "2.1G"}, Case{-25000, "-25k"}}) {
        EXPECT_EQ(MoneyTickLabel(c.value), c.label) << c.value;
    }
}

}  // namespace
}  // namespace app
