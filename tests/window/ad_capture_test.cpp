// The desktop ad network's placeholders over the real game, in a window (SDL's offscreen driver,
// Mesa's software OpenGL ES): the banner strip at the bottom once it has loaded, and the full-screen
// interstitial with its card and close button. The pictures are kept as artifacts of the build
// (build dir/artifacts/ad_banner.png, ad_interstitial.png) for people to look at; the test checks
// only what must show. Headless, a script closes the interstitial with its close button, and with
// no one pressing it, it closes by itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace {

namespace fs = std::filesystem;
using Pixel = std::array<uint8_t, 4>;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class AdWindow : public ::testing::Test {
protected:
    void SetUp() override {
        const char* binary = std::getenv("POSEDROP_BINARY");
        if (!binary || !fs::exists(binary)) GTEST_SKIP() << "POSEDROP_BINARY is not built";
        artifacts_ = fs::path(binary).parent_path().parent_path() / "artifacts";
        fs::create_directories(artifacts_);
        work_ = fs::temp_directory_path() / ("posedrop-ad-window-" + std::to_string(getpid()));
        fs::remove_all(work_);
        fs::create_directories(work_);
    }
    void TearDown() override {
        if (!work_.empty() && !HasFailure()) fs::remove_all(work_);
    }

    /// Runs the driver with `args` and returns what it printed.
    std::string Drive(const std::string& args) {
        const std::string command = "env ASAN_OPTIONS=detect_leaks=0 " + Quote(AD_CAPTURE_DRIVER) + " " +
                                    args + " --data-dir " + Quote((work_ / "data").string()) + " > " +
                                    Quote((work_ / "output.txt").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream output;
        output << std::ifstream(work_ / "output.txt").rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();
        return output.str();
    }
    [[nodiscard]] fs::path Work(const std::string& name) const { return work_ / name; }

    /// Runs the driver asking for `ad` and returns the last frame; `png` keeps it.
    std::optional<engine::Bitmap> Capture(const std::string& ad, const std::string& png) {
        const fs::path picture = artifacts_ / png;
        fs::remove(picture);
        const std::string command =
            "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + Quote(AD_CAPTURE_DRIVER) + " " +
            ad + " --data-dir " + Quote((work_ / "data").string()) +
            " --seconds 2 --dt 0.0166667 --ad-latency 0.5 --capture " + Quote(picture.string()) + " > " +
            Quote((work_ / "output.txt").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream output;
        output << std::ifstream(work_ / "output.txt").rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();
        std::optional<engine::Bitmap> image = engine::ReadPng(picture);
        EXPECT_TRUE(image) << picture;
        if (image) {
            EXPECT_EQ(image->width, 540);
            EXPECT_EQ(image->height, 1200);
        }
        return image;
    }
    /// The pixel at screen point (x, y), origin bottom-left.
    static Pixel At(const engine::Bitmap& image, int x, int y) { return image.At(x, image.height - 1 - y); }

    fs::path artifacts_;
    fs::path work_;
};

bool Blue(const Pixel& p) {
    return p[2] > 170 && p[2] > p[0] + 100;
}

TEST_F(AdWindow, TheBannerIsAStripAlongTheBottomOfTheGame) {
    const std::optional<engine::Bitmap> image = Capture("none", "ad_banner.png");
    ASSERT_TRUE(image);
    // 320 x 50 dp at 1.5 pixels a dp: 480 x 75 pixels, centred at the bottom.
    for (const int x : {40, 270 + 100, 500}) EXPECT_TRUE(Blue(At(*image, x, 8))) << "the banner at x " << x;
    EXPECT_FALSE(Blue(At(*image, 10, 8))) << "the banner is 480 pixels wide";
    EXPECT_FALSE(Blue(At(*image, 270 + 100, 85))) << "the banner is 75 pixels tall";
}

TEST_F(AdWindow, TheInterstitialCoversTheGameWithItsCardAndCloseButton) {
    const std::optional<engine::Bitmap> image = Capture("interstitial", "ad_interstitial.png");
    ASSERT_TRUE(image);
    // Over the whole game, the banner too.
    for (const auto& [x, y] : {std::pair{10, 10}, {530, 600}, {10, 1000}, {270, 300}, {500, 8}}) {
        const Pixel p = At(*image, x, y);
        EXPECT_TRUE(p[0] < 40 && p[1] < 40 && p[2] < 50) << "the curtain at " << x << ", " << y;
    }
    // The card: 420 pixels square around (270, 645).
    const Pixel card = At(*image, 80, 645);
    EXPECT_TRUE(card[0] > 200 && card[1] > 120 && card[2] < 110) << "the card";
    // The close button: a white disc of 66 pixels in the top right corner.
    const Pixel close = At(*image, 486 - 20, 1200 - 54);
    EXPECT_TRUE(close[0] > 200 && close[1] > 200 && close[2] > 200) << "the close button";
}

/// The seconds in the driver's line "[driver] ad <what> at T s"; -1 when there is none.
double DriverTime(const std::string& output, const std::string& what) {
    const std::string lead = "[driver] ad " + what + " at ";
    const size_t at = output.find(lead);
    if (at == std::string::npos) return -1.0;
    return std::strtod(output.c_str() + at + lead.size(), nullptr);
}

TEST_F(AdWindow, AScriptClosesTheInterstitialWithItsButtonAndOtherwiseItClosesByItself) {
    struct Case {
        const char* name;
        std::string script;
        double closedAfter;  // seconds after it was asked for
    };
    const std::vector<Case> cases = {
        {"the script presses the close button", "1.5 click AdCloseButton\n", 0.5},
        {"nobody presses it", "# nothing\n", 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(Work("ad.script")) << c.script;
        const std::string output = Drive("interstitial --headless --seconds 7 --ad-latency 0.5 --input " +
                                         Quote(Work("ad.script").string()));
        const double asked = DriverTime(output, "asked for"), closed = DriverTime(output, "closed");
        ASSERT_GT(asked, 0.9) << output;
        EXPECT_LT(asked, 1.1) << "started at 0.5 s, the interstitial loaded 0.5 s later: " << output;
        EXPECT_NEAR(closed - asked, c.closedAfter, 0.05) << output;
    }
}

}  // namespace
