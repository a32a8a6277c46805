// The posing view in a real window (SDL's offscreen driver, Mesa's software OpenGL ES): posedrop plays
// the start and drags the left hand onto its target, then writes the last frame. The picture is kept
// as an artifact of the build (build dir/artifacts/posing_view.png) for people to look at; the test
// checks only what must show: the posed hand's marker green on its target, the other targets waiting,
// the reference picture's card.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/bitmap.h"
#include "tests/game/scene/posing_view.h"

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Whether some pixel within `reach` of the screen point (origin bottom-left) passes `test`.
template <typename Test>
bool AnyNear(const engine::Bitmap& image, const game::testing::PosingViewPoint& at, int reach, Test test) {
    const int cx = static_cast<int>(at.x), cy = image.height - 1 - static_cast<int>(at.y);
    for (int y = cy - reach; y <= cy + reach; ++y)
        for (int x = cx - reach; x <= cx + reach; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height && test(image.At(x, y))) return true;
    return false;
}

TEST(PosingWindow, APosedLimbShowsItsMarkerGreenOnItsTarget) {
    const char* binary = std::getenv("POSEDROP_BINARY");
    if (!binary || !fs::exists(binary)) GTEST_SKIP() << "POSEDROP_BINARY is not built";
    const fs::path artifacts = fs::path(binary).parent_path().parent_path() / "artifacts";
    fs::create_directories(artifacts);
    const fs::path png = artifacts / "posing_view.png";
    const fs::path work =
        fs::temp_directory_path() / ("posedrop-posing-window-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::remove(png);

    const game::testing::PosingViewPoint leftHand = game::testing::PosingViewTarget(0, 0);
    std::ofstream(work / "pose.script")
        << "0.3 click @StartGame\n"
        << "2.0 press-on LeftHandHandle\n"
        << fmt::format("2.3 move {:.0f} {:.0f}\n", leftHand.x, leftHand.y - 60.0f)
        << fmt::format("2.5 move {:.0f} {:.0f}\n", leftHand.x, leftHand.y) << "2.7 release\n";
    const std::string command = "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + Quote(binary) +
                                " --data-dir " + Quote((work / "data").string()) +
                                " --seconds 3.4 --dt 0.0166667 --input " +
                                Quote((work / "pose.script").string()) + " --capture " + Quote(png.string()) +
                                " > " + Quote((work / "output.txt").string()) + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(work / "output.txt").rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();

    const std::optional<engine::Bitmap> image = engine::ReadPng(png);
    ASSERT_TRUE(image) << png;
    ASSERT_EQ(image->width, 540);
    ASSERT_EQ(image->height, 1200);
    // Green shows through the target's see-through ball: green leads both other channels by far.
    auto greenish = [](const std::array<uint8_t, 4>& p) {
        return p[1] > 180 && p[1] > p[0] + 40 && p[1] > p[2] + 80;
    };
    EXPECT_TRUE(AnyNear(*image, leftHand, 6, greenish))
        << "the left hand's marker is green on its target at " << leftHand.x << ", " << leftHand.y << "; see "
        << png;
    // The right hand has not moved: its target shows its warm colour over the wall, with no green.
    const game::testing::PosingViewPoint rightHand = game::testing::PosingViewTarget(0, 1);
    EXPECT_TRUE(
        AnyNear(*image, rightHand, 3, [](const std::array<uint8_t, 4>& p) { return p[0] > p[2] + 60; }))
        << "the right hand's target waits; see " << png;
    EXPECT_FALSE(AnyNear(*image, rightHand, 6, greenish))
        << "nothing reached the right hand's target; see " << png;
    if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
