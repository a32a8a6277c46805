// Three levels in a row played by the posedrop program, headless, from one input script: in each, the
// start button, one hand posed onto its target of the level's pose set, the done button, the ride to
// the field with the joystick, the drop button; then the unload, the box and the way back to the start
// view. Checked through the lines the run writes and the values it leaves in the store.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/road_run.h"
#include "tests/game/scene/posing_view.h"

namespace {

namespace fs = std::filesystem;
using e2e::Find;
using e2e::Quote;

/// Seconds from one level's start press to the next one's: the level's road (the unload ends about
/// 22 s in, the box 3 s after it opens) with room to spare.
constexpr double kLevelSeconds = 32.0;

/// One level's lines of the input script, `at` seconds into the run: the left hand and both feet posed
/// onto their targets in `poseSet` (the feet apart spread the lower limb shape over the props).
std::string LevelScript(double at, int poseSet) {
    auto line = [at](double t, const std::string& action) {
        return fmt::format("{:.1f} {}\n", at + t, action);
    };
    auto pose = [&](double t, const char* handle, int limb) {
        const game::testing::PosingViewPoint target = game::testing::PosingViewTarget(poseSet, limb);
        return line(t, fmt::format("press-on {}", handle)) +
               line(t + 0.2,
                    fmt::format("move {:.0f} {:.0f}", target.x * 0.5f + 170.0f, target.y * 0.5f + 250.0f)) +
               line(t + 0.4, fmt::format("move {:.0f} {:.0f}", target.x, target.y)) +
               line(t + 0.6, "release");
    };
    return fmt::format("# level with pose set {}\n", poseSet) + line(0.5, "click @StartGame") +
           pose(2.0, "LeftHandHandle", 0) + pose(3.0, "LeftFootHandle", 2) + pose(4.0, "RightFootHandle", 3) +
           line(5.8, "click @DoneBtn") + line(10.5, "press 117 197") + line(10.6, "move 177 197") +
           line(12.0, "release") + line(12.5, "click DropBtn");
}

using LevelsRoad = e2e::RoadRun;

TEST_F(LevelsRoad, ThreeLevelsInARowPayForTheirCatchAndEndAtLevelFour) {
    const fs::path script = scratch_ / "levels.script";
    {
        std::ofstream file(script);
        for (int level = 1; level <= 3; ++level) file << LevelScript((level - 1) * kLevelSeconds, level - 1);
    }
    std::vector<std::string> out;
    // No interstitial fills, so no advertisement covers the next level's start button.
    const int code = Run(fmt::format("--headless --ads no-fill --data-dir {} --seconds {} --input {}",
                                     Quote(dataDir_.string()), 3 * kLevelSeconds, Quote(script.string())),
                         &out);
    ASSERT_EQ(code, 0) << ::testing::PrintToString(out);

    // Each level shows the picture of its own pose set (the level's number is logged as it shows),
    // its drop unloads into the box, and the box sends the camera back to the start view with the
    // level already advanced.
    int caught = 0;
    size_t at = 0;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        const size_t click = Find(out, "点击开始按钮", at);
        ASSERT_LT(click, out.size()) << ::testing::PrintToString(out);
        ASSERT_GT(click, 0u);
        EXPECT_EQ(out[click - 1], std::to_string(level))
            << "the picture of pose set " << level - 1 << " shows as the press starts the level";
        const size_t riding = Find(out, "2222222222222222", click);
        const size_t back = Find(out, "当前关卡：" + std::to_string(level + 1), riding);
        ASSERT_LT(back, out.size()) << ::testing::PrintToString(out);
        EXPECT_LT(Find(out, "比较金额", back), out.size());
        // The props the unload dropped into the box, when the limbs caught any.
        for (size_t i = riding; i < back; ++i) {
            const std::string prefix = "propparent子物体数量：";
            if (out[i].starts_with(prefix)) caught += std::stoi(out[i].substr(prefix.size()));
        }
        at = back;
    }

    EXPECT_EQ(Stored("NowLevel"), "4");
    // Every fifth prop counted pays for all counted so far, OnePropValue x (PropPriceRatio x n) in
    // 32-bit floats, truncated; the run buys nothing, so the stored values (or their defaults) hold.
    const std::string value = Stored("OnePropValue"), ratio = Stored("PropPriceRatio");
    const float onePropValue = value.empty() ? 5.0f : std::stof(value);
    const float propPriceRatio = ratio.empty() ? 1.0f : std::stof(ratio);
    int money = 0;
    for (int counted = 5; counted <= caught; counted += 5)
        money += static_cast<int>(onePropValue * (propPriceRatio * static_cast<float>(counted)));
    if (money == 0)
        EXPECT_EQ(Stored("TotalMoney"), "") << caught << " props caught: no settlement, nothing stored";
    else
        EXPECT_EQ(Stored("TotalMoney"), std::to_string(money)) << caught << " props caught";
}

}  // namespace
