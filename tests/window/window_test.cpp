// The demo in a real window, end to end: run for some frames with --capture on SDL's offscreen
// driver (and under Xvfb where it is installed), then look at the PNG: it shows the scene, and the
// demo's shapes are where the main camera puts them. Without a display the run says so and stops.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/demo_scene.h"
#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"
#include "engine/render/bitmap.h"
#include "engine/ui/rect_transform.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `environment` is put before the command with env(1), e.g. "-u DISPLAY SDL_VIDEODRIVER=dummy".
ProgramRun RunProgram(const std::string& environment, const std::string& command, const fs::path& dir) {
    const fs::path log = dir / "output.txt";
    const std::string line = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 " + command + " > " +
                             Quote(log.string()) + " 2>&1";
    const int status = std::system(line.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream file(log);
    std::stringstream text;
    text << file.rdbuf();
    run.output = text.str();
    return run;
}

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Where the demo's objects are on a 540 x 1200 screen, from the same scene the program builds: the
// shapes through the main camera, the button's rectangle from its layout.
struct DemoPlaces {
    engine::Vector2 box, sphere;
    engine::UiRect button;
};

DemoPlaces PlacesOnScreen() {
    engine::Scene scene(1);
    scene.AddService<engine::Screen>(540, 1200);
    app::BuildDemoScene(scene, {.propCount = 0});
    scene.Load();
    const engine::Camera* camera = engine::Camera::main(scene);
    auto seen = [&](const char* name) {
        const engine::Vector3 at = camera->WorldToScreenPoint(scene.Find(name)->transform().position());
        return engine::Vector2(at.x, at.y);
    };
    return {seen("Box"), seen("Sphere"),
            scene.Find("Button")->GetComponent<engine::RectTransform>()->ScreenRect()};
}

class WindowRun : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("posedrop-window-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    [[nodiscard]] static std::string Driver() { return Quote(WINDOW_DEMO_DRIVER); }

    // The capture shows the demo: a full-size, busy picture with the shapes where the camera puts them.
    void ExpectDemoPicture(const fs::path& png) {
        const std::optional<engine::Bitmap> image = engine::ReadPng(png);
        ASSERT_TRUE(image) << png;
        ASSERT_EQ(image->width, 540);
        ASSERT_EQ(image->height, 1200);
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7)
            colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
        EXPECT_GT(colours.size(), 200u) << "a blank or nearly blank frame";
        auto pixel = [&](const engine::Vector2& at) {
            return image->At(static_cast<int>(at.x), image->height - 1 - static_cast<int>(at.y));
        };
        const DemoPlaces places = PlacesOnScreen();
        const auto box = pixel(places.box);
        EXPECT_GT(box[0], box[1] + 60) << "the box is red where the camera puts it";
        EXPECT_GT(box[0], box[2] + 60);
        const auto sphere = pixel(places.sphere);
        EXPECT_GT(sphere[2], sphere[0] + 60) << "the sphere is blue where the camera puts it";

        // The button's colour on both sides of its label, and not above the button.
        const engine::Vector4 want = app::DemoLook::kButtonColor * 255.0f;
        const engine::Vector2 centre = places.button.center();
        const float reach = places.button.width() * 0.38f;
        for (const engine::Vector2 at :
             {centre - engine::Vector2(reach, 0), centre + engine::Vector2(reach, 0)}) {
            const auto got = pixel(at);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k], want[k], 2.5f)
                    << "channel " << k << " of the button at " << at.x << ", " << at.y;
        }
        const auto above = pixel(centre + engine::Vector2(0, places.button.height() * 0.5f + 12));
        EXPECT_GT(std::abs(above[2] - want[2]), 60.0f) << "the button ends where its rectangle does";
    }
};

TEST_F(WindowRun, OffscreenRunCapturesTheDemo) {
    const fs::path png = dir / "frame.png";
    const ProgramRun run =
        RunProgram("SDL_VIDEODRIVER=offscreen",
                   Driver() + " --frames 12 --dt 0.0166667 --capture " + Quote(png.string()), dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("capture written to"), std::string::npos) << run.output;
    ExpectDemoPicture(png);
}

TEST_F(WindowRun, XvfbWindowCapturesTheDemo) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path png = dir / "frame.png";
    // A screen tall enough for the portrait window at its full size.
    const ProgramRun run = RunProgram("-u SDL_VIDEODRIVER",
                                      "xvfb-run -a -s '-screen 0 1080x1920x24' " + Driver() +
                                          " --frames 12 --capture " + Quote(png.string()),
                                      dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectDemoPicture(png);
}

TEST_F(WindowRun, WithoutADisplayItSaysSoAndPointsToHeadless) {
    struct Case {
        const char* what;
        const char* environment;
    } cases[] = {
        {"a video driver without OpenGL", "SDL_VIDEODRIVER=dummy"},
        {"no display at all", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
    };
    for (const Case& c : cases) {
        const fs::path png = dir / "never.png";
        const ProgramRun run =
            RunProgram(c.environment, Driver() + " --frames 3 --capture " + Quote(png.string()), dir);
        EXPECT_EQ(run.exitCode, engine::kWindowNoDisplay) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << c.what << "\n" << run.output;
        EXPECT_NE(run.output.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(png)) << c.what;
    }
}

// The game's own binary, once its command line runs the demo in a window.
TEST_F(WindowRun, PosedropDemoCapturesTheDemo) {
    const char* binary = std::getenv("POSEDROP_BINARY");
    if (!binary || !fs::exists(binary)) GTEST_SKIP() << "POSEDROP_BINARY is not set";
    const fs::path png = dir / "frame.png";
    const fs::path data = dir / "data";
    const ProgramRun run = RunProgram("SDL_VIDEODRIVER=offscreen",
                                      Quote(binary) + " --demo --frames 12 --data-dir " +
                                          Quote(data.string()) + " --capture " + Quote(png.string()),
                                      dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ExpectDemoPicture(png);
}

}  // namespace
