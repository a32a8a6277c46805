// FrameStats: nearest-rank percentiles of the frames' simulation, drawing and total times, and the
// summary --stats prints.
#include "engine/host/frame_stats.h"

#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Nearest rank takes the sample at position ceil(p * n) of the sorted values, counted from 1. With
// 20 frames p95 is sample 19, still 1, while p99 is ceil(19.8) = 20, the slow 9. With two frames
// the median is sample 1, the lower. The result is a real sample and not an interpolation, so
// exact comparison of doubles is fine here.
TEST(FrameStats, PercentilesAreNearestRank) {
    struct Case {
        const char* name;
        std::vector<double> seconds;
        FrameStats::Summary expected;
    };
    std::vector<double> hundred(100);
    std::iota(hundred.rbegin(), hundred.rend(), 1.0);  // 100 down to 1: the order does not matter
    const Case cases[] = {
        {"none", {}, {0.0, 0.0, 0.0, 0.0}},
        {"one frame", {0.004}, {0.004, 0.004, 0.004, 0.004}},
        {"two frames: the median is the lower", {0.002, 0.001}, {0.001, 0.002, 0.002, 0.002}},
        {"one slow frame in twenty shows at p99, not at p95",
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9},
         {1.0, 1.0, 9.0, 9.0}},
        {"a hundred frames", hundred, {50.0, 95.0, 99.0, 100.0}},
    };
    for (const Case& c : cases) {
        // The table is const, so Summarize works on a copy and may reorder it freely.
        std::vector<double> values = c.seconds;
        const FrameStats::Summary s = Summarize(values);
        EXPECT_EQ(s.median, c.expected.median) << c.name;
        EXPECT_EQ(s.p95, c.expected.p95) << c.name;
        EXPECT_EQ(s.p99, c.expected.p99) << c.name;
        EXPECT_EQ(s.worst, c.expected.worst) << c.name;
    }
}

TEST(FrameStats, TheTotalIsOfEachFramesSumNotOfTheSummaries) {
    // The slow simulation and the slow drawing fall in different frames: no frame took 2 + 2.
    FrameStats stats;
    stats.Add(2.0, 0.0);
    stats.Add(0.0, 2.0);
    stats.Add(1.0, 1.0);
    stats.Add(-1.0, 0.5);  // a clock that stepped back counts as nothing
    // The frame with the negative time is still counted; its simulation goes in as 0, which makes
    // its total 0.5.
    EXPECT_EQ(stats.frames(), 4u);
    EXPECT_EQ(stats.simulation().worst, 2.0);
    EXPECT_EQ(stats.drawing().worst, 2.0);
    // The frame totals are 2, 2, 2 and 0.5, so the worst is 2; adding the two worst values would
    // give 4. Sorted, the median is sample 2 of 4, which is 2 for the total and 0 for the
    // simulation times 0, 0, 1, 2.
    EXPECT_EQ(stats.total().worst, 2.0);
    EXPECT_EQ(stats.total().median, 2.0);
    EXPECT_EQ(stats.simulation().median, 0.0);
}

TEST(FrameStats, ThePrintedSummaryHasEveryRowInMilliseconds) {
    FrameStats stats;
    for (int i = 0; i < 10; ++i) stats.Add(0.001, 0.0025);
    std::ostringstream out;
    stats.Print(out);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // prefix test.
    EXPECT_EQ(text.rfind("frames: 10\n", 0), 0u) << text;
    EXPECT_NE(text.find("frame time (ms)      median      p95      p99    worst\n"), std::string::npos)
        << text;
    // Add takes seconds and the table shows milliseconds with three decimals. The padding is part
    // of the expected text, so a change of column width has to be made here too.
    EXPECT_NE(text.find("  simulation          1.000    1.000    1.000    1.000\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  drawing             2.500    2.500    2.500    2.500\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  total               3.500    3.500    3.500    3.500\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("peak memory: "), std::string::npos) << text;
    EXPECT_GT(FrameStats::PeakResidentBytes(), 1 << 20) << "a test process has more than a megabyte";
}

TEST(FrameStats, TheFirstFrameLineShowsOnlyWhenAHostSetIt) {
    FrameStats stats;
    stats.Add(0.001, 0.001);
    std::ostringstream without;
    stats.Print(without);
    EXPECT_EQ(without.str().find("first frame"), std::string::npos) << without.str();
    const double now = FrameStats::SecondsSinceStart();
    EXPECT_GT(now, 0.0);
    // Two readings may fall on the same clock tick, so equality is allowed.
    EXPECT_GE(FrameStats::SecondsSinceStart(), now);
    stats.SetFirstFrame(0.14321);
    std::ostringstream with;
    stats.Print(with);
    const std::string text = with.str();
    // 0.14321 s is 143.21 ms, shown with one decimal. The position found is then compared with
    // those of the neighbouring rows to check the order of the lines.
    const size_t line = text.find("first frame: 143.2 ms after start\n");
    EXPECT_NE(line, std::string::npos) << text;
    EXPECT_LT(line, text.find("peak memory: ")) << "before the memory, after the frame times";
    EXPECT_GT(line, text.find("  total ")) << text;
}

}  // namespace
}  // namespace engine
