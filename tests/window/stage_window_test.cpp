// A level played in a real window (SDL's offscreen driver, Mesa's software OpenGL ES), its stages
// captured by the input script's `capture` lines: the start view, the posing view, a posed limb, the
// ride and the drop. The pictures are kept as artifacts of the build (build dir/artifacts/stage_*.png)
// for people to look at; the test checks coarse facts a player would see at once, against where the
// driver says the character and the targets show through the camera that draws: no stage is blank or
// a copy of the one before, the target markers stand out from the wall around them (on a small and a
// large screen too), and the ride's first view and the drop frame the whole character.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "tests/game/scene/posing_view.h"

namespace {

namespace fs = std::filesystem;
using Pixel = std::array<uint8_t, 4>;

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// A point the driver reported: screen pixels (origin bottom-left) and a size in pixels.
struct Probed {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;  // bones: pixels a metre at the bone; targets: the target's radius
};

/// What the driver wrote at one moment: the camera that drew, the bones and the targets by name.
struct Probe {
    std::string camera;
    std::map<std::string, Probed> bones;
    std::map<std::string, Probed> targets;
};

std::map<std::string, Probe> ReadProbes(const std::string& output) {
    std::map<std::string, Probe> probes;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find("[driver] probe ");
        if (at == std::string::npos) continue;
        std::istringstream words(line.substr(at + 15));
        std::string time, kind, name;
        words >> time >> kind >> name;
        Probe& probe = probes[time];
        if (kind == "camera") probe.camera = name;
        Probed point;
        if (!(words >> point.x >> point.y >> point.size)) continue;
        if (kind == "bone") probe.bones[name] = point;
        if (kind == "target") probe.targets[name] = point;
    }
    return probes;
}

/// The pixel at screen point (x, y), origin bottom-left; nothing off the picture.
std::optional<Pixel> At(const engine::Bitmap& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    return image.At(x, image.height - 1 - y);
}

/// The per-channel median of the pixels whose distance from `centre` lies in [inner, outer].
std::array<int, 3> MedianInRing(const engine::Bitmap& image, const Probed& centre, float inner, float outer) {
    std::array<std::vector<int>, 3> channels;
    const int reach = static_cast<int>(std::ceil(outer));
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
            if (d < inner || d > outer) continue;
            const std::optional<Pixel> p =
                At(image, static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy);
            if (!p) continue;
            for (int c = 0; c < 3; ++c)
                channels[static_cast<size_t>(c)].push_back((*p)[static_cast<size_t>(c)]);
        }
    std::array<int, 3> median{};
    for (size_t c = 0; c < 3; ++c) {
        if (channels[c].empty()) return {-1000, -1000, -1000};
        std::nth_element(channels[c].begin(), channels[c].begin() + channels[c].size() / 2,
                         channels[c].end());
        median[c] = channels[c][channels[c].size() / 2];
    }
    return median;
}

double Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    return std::sqrt(std::pow(a[0] - b[0], 2) + std::pow(a[1] - b[1], 2) + std::pow(a[2] - b[2], 2));
}

/// The number of distinct colours at 4 bits a channel, and the spread (standard deviation) of the
/// brightness: a blank or single-colour frame has few colours and next to no spread.
std::pair<size_t, double> Variety(const engine::Bitmap& image) {
    std::set<int> colours;
    double sum = 0.0, squares = 0.0;
    const size_t pixels = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* p = &image.rgba[i * 4];
        colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
        const double brightness = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
        sum += brightness;
        squares += brightness * brightness;
    }
    const double mean = sum / static_cast<double>(pixels);
    return {colours.size(), std::sqrt(std::max(0.0, squares / static_cast<double>(pixels) - mean * mean))};
}

/// The mean absolute difference of two pictures of one size, over every channel, 0 to 255.
double MeanDifference(const engine::Bitmap& a, const engine::Bitmap& b) {
    double sum = 0.0;
    for (size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
}

/// Skin or hair as the light shows them: warm, red over green over blue, unlike the pale blue wall
/// the character hangs against in the riding view.
bool SkinOrHair(const Pixel& p) {
    return p[0] > 80 && p[0] > p[1] + 12 && p[1] > p[2] + 12;
}

/// Each of the four targets of the posing view: its marker's face against the ring of wall (or
/// whatever stands there) clear of its badge.
void ExpectTargetsStandOut(const engine::Bitmap& image, const Probe& probe, const std::string& png) {
    ASSERT_EQ(probe.targets.size(), 4u);
    for (const auto& [name, target] : probe.targets) {
        SCOPED_TRACE(name);
        ASSERT_GT(target.size, 5.0f) << "a target of a few pixels cannot be seen";
        const std::array<int, 3> face = MedianInRing(image, target, 0.0f, 0.6f * target.size);
        const std::array<int, 3> around = MedianInRing(image, target, 2.4f * target.size, 3.0f * target.size);
        EXPECT_GE(Distance(face, around), 120.0)
            << "face " << face[0] << "," << face[1] << "," << face[2] << " around " << around[0] << ","
            << around[1] << "," << around[2] << " at " << target.x << ", " << target.y << "; see " << png;
    }
}

struct Stage {
    const char* name;
    double time;  // seconds of game time at its capture
};

// The level's road from the README's posing script: the posing view is reached 1 s after the start
// button, the done button pops 3 s after the first press, the riding camera has the screen 4.5 s
// after done (the ride's first view, before the joystick is touched), the elevator is down 1.5 s
// after the drop button.
constexpr Stage kStages[] = {
    {"start", 0.45}, {"posing", 1.9}, {"posed", 3.0}, {"riding", 10.45}, {"drop", 13.8},
};

class StageWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* binary = std::getenv("POSEDROP_BINARY");
        if (!binary || !fs::exists(binary)) return;
        artifacts_ = new fs::path(fs::path(binary).parent_path().parent_path() / "artifacts");
        fs::create_directories(*artifacts_);
        work_ =
            new fs::path(fs::temp_directory_path() / ("posedrop-stage-window-" + std::to_string(::getpid())));
        fs::remove_all(*work_);
        fs::create_directories(*work_);

        const game::testing::PosingViewPoint leftHand = game::testing::PosingViewTarget(0, 0);
        std::ofstream script(*work_ / "level.script");
        script << "0.5 click @StartGame\n"
               << "2.0 press-on LeftHandHandle\n"
               << fmt::format("2.3 move {:.0f} {:.0f}\n", leftHand.x, leftHand.y - 60.0f)
               << fmt::format("2.5 move {:.0f} {:.0f}\n", leftHand.x, leftHand.y) << "2.7 release\n"
               << "5.8 click @DoneBtn\n"
               << "10.5 press-on OnScreenJoystick\n"
               << "10.6 move 400 197\n"
               << "12.0 release\n"
               << "12.5 click DropBtn\n";
        std::string times;
        for (const Stage& stage : kStages) {
            script << fmt::format("{} capture {}\n", stage.time, (*artifacts_ / Png(stage)).string());
            times += (times.empty() ? "" : ",") + fmt::format("{}", stage.time);
            fs::remove(*artifacts_ / Png(stage));
        }
        script.close();
        const std::string command =
            "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + Quote(STAGE_PROBE_DRIVER) + " " +
            times + " --data-dir " + Quote((*work_ / "data").string()) +
            " --seconds 14 --dt 0.0166667 --input " + Quote((*work_ / "level.script").string()) + " > " +
            Quote((*work_ / "output.txt").string()) + " 2>&1";
        status_ = std::system(command.c_str());
        std::stringstream output;
        output << std::ifstream(*work_ / "output.txt").rdbuf();
        output_ = new std::string(output.str());
    }
    static void TearDownTestSuite() {
        if (work_ && !failed_) fs::remove_all(*work_);
        delete artifacts_;
        delete work_;
        delete output_;
        artifacts_ = work_ = nullptr;
        output_ = nullptr;
    }
    void SetUp() override {
        if (!output_) GTEST_SKIP() << "POSEDROP_BINARY is not built";
        ASSERT_TRUE(WIFEXITED(status_) && WEXITSTATUS(status_) == 0) << *output_;
    }
    void TearDown() override {
        if (HasFailure()) failed_ = true;
    }

    // The facts checked, each on the pictures of the one run.
    void EveryStageIsAFullPictureAndNotTheOneBefore();
    void TheTargetMarkersStandOutFromTheWallAroundThem();
    /// The ride's views, from its first frame to the drop: the whole character inside the screen.
    void TheRideFramesTheWholeCharacter(const Stage& stage);

    static std::string Png(const Stage& stage) { return std::string("stage_") + stage.name + ".png"; }
    static const Stage& Named(const std::string& name) {
        return *std::find_if(std::begin(kStages), std::end(kStages),
                             [&](const Stage& s) { return s.name == name; });
    }
    /// The stage's capture, 540 x 1200.
    static engine::Bitmap Picture(const Stage& stage) {
        const fs::path png = *artifacts_ / Png(stage);
        std::optional<engine::Bitmap> image = engine::ReadPng(png);
        EXPECT_TRUE(image) << png << " was not written: " << *output_;
        if (!image) return {};
        EXPECT_EQ(image->width, 540);
        EXPECT_EQ(image->height, 1200);
        return *image;
    }
    /// What the driver saw at the stage's capture.
    static Probe ProbeOf(const Stage& stage) {
        const std::map<std::string, Probe> probes = ReadProbes(*output_);
        const auto it = probes.find(fmt::format("{:.2f}", stage.time));
        EXPECT_NE(it, probes.end()) << "no probe at " << stage.time << " s: " << *output_;
        return it == probes.end() ? Probe{} : it->second;
    }

    static fs::path* artifacts_;
    static fs::path* work_;
    static std::string* output_;
    static int status_;
    static bool failed_;
};

fs::path* StageWindow::artifacts_ = nullptr;
fs::path* StageWindow::work_ = nullptr;
std::string* StageWindow::output_ = nullptr;
int StageWindow::status_ = 0;
bool StageWindow::failed_ = false;

void StageWindow::EveryStageIsAFullPictureAndNotTheOneBefore() {
    std::optional<engine::Bitmap> before;
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.name);
        const engine::Bitmap image = Picture(stage);
        if (image.empty()) continue;
        const auto [colours, spread] = Variety(image);
        EXPECT_GE(colours, 100u) << "a blank or flat picture; see " << Png(stage);
        EXPECT_GE(spread, 20.0) << "a blank or flat picture; see " << Png(stage);
        if (before) {
            EXPECT_GT(MeanDifference(*before, image), 3.0) << "the same picture as the stage before";
        }
        before = image;
    }
}

void StageWindow::TheTargetMarkersStandOutFromTheWallAroundThem() {
    const Stage& posing = Named("posing");
    const engine::Bitmap image = Picture(posing);
    ASSERT_FALSE(image.empty());
    ExpectTargetsStandOut(image, ProbeOf(posing), Png(posing));
}

void StageWindow::TheRideFramesTheWholeCharacter(const Stage& riding) {
    const engine::Bitmap image = Picture(riding);
    ASSERT_FALSE(image.empty());
    const Probe probe = ProbeOf(riding);
    EXPECT_NE(probe.camera, ProbeOf(Named("posing")).camera) << "the riding camera draws the ride";
    ASSERT_GE(probe.bones.size(), 15u) << *output_;
    for (const auto& [name, bone] : probe.bones) {
        // Half a head (0.075 m) of room: the body parts reach past the bones' points.
        const float margin = 0.075f * bone.size;
        EXPECT_TRUE(bone.x >= margin && bone.x <= static_cast<float>(image.width) - margin &&
                    bone.y >= margin && bone.y <= static_cast<float>(image.height) - margin)
            << name << " at " << bone.x << ", " << bone.y << " is at or past the edge; see " << Png(riding);
    }
    // The head and the hands show skin or hair where their bones are: the character is drawn there.
    for (const auto& [name, radius] :
         {std::pair{"Head", 0.15f}, {"LeftHand", 0.055f}, {"RightHand", 0.055f}}) {
        const auto it = probe.bones.find(name);
        ASSERT_NE(it, probe.bones.end()) << name;
        const Probed& bone = it->second;
        const int reach = std::max(2, static_cast<int>(radius * bone.size));
        int skin = 0;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const std::optional<Pixel> p =
                    At(image, static_cast<int>(bone.x) + dx, static_cast<int>(bone.y) + dy);
                if (p && SkinOrHair(*p)) ++skin;
            }
        }
        EXPECT_GE(skin, (2 * reach + 1) * (2 * reach + 1) / 4)
            << "no skin near the " << name << " at " << bone.x << ", " << bone.y << "; see " << Png(riding);
    }
}

// One run of the level (a window run is long under the sanitizers), every fact checked on it.
TEST_F(StageWindow, APlayedLevelShowsEveryStageAsAPlayerShouldSeeIt) {
    {
        SCOPED_TRACE("every stage is a full picture, not the one before");
        EveryStageIsAFullPictureAndNotTheOneBefore();
    }
    {
        SCOPED_TRACE("the target markers stand out from the wall around them");
        TheTargetMarkersStandOutFromTheWallAroundThem();
    }
    {
        SCOPED_TRACE("the riding view frames the whole character from its first frame on");
        TheRideFramesTheWholeCharacter(Named("riding"));
    }
    {
        SCOPED_TRACE("the drop frames the whole character");
        TheRideFramesTheWholeCharacter(Named("drop"));
    }
}

// The script's captures through the real game: written in a window run, refused (and the run's exit
// code saying so) where the file cannot be made, and headless only logged.
TEST(ScriptCapture, AWindowRunWritesEachCaptureAndHeadlessNothingIsDrawn) {
    const char* binary = std::getenv("POSEDROP_BINARY");
    if (!binary || !fs::exists(binary)) GTEST_SKIP() << "POSEDROP_BINARY is not built";
    const fs::path work =
        fs::temp_directory_path() / ("posedrop-script-capture-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    { std::ofstream(work / "a file") << "x"; }  // no folder can be made where it stands
    struct Case {
        const char* name;
        const char* mode;      // before the common options
        const char* captures;  // the script
        int exitCode;
        std::vector<std::string> written, missing;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a window run",
         "",
         "0.2 capture shots/a.png\n0.5 capture shots/deeper/b.png\n",
         0,
         {"shots/a.png", "shots/deeper/b.png"},
         {},
         "screenshot written to"},
        {"a window run with a capture that cannot be made",
         "",
         "0.2 capture shots/c.png\n0.3 capture a file/never.png\n",
         4,
         {"shots/c.png"},
         {"a file/never.png"},
         "cannot write"},
        {"a headless run",
         "--headless",
         "0.2 capture shots/h.png\n",
         0,
         {},
         {"shots/h.png"},
         "nothing is drawn without a window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(work / "capture.script") << c.captures;
        const std::string command =
            "cd " + Quote(work.string()) + " && env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
            Quote(binary) + " " + c.mode + " --data-dir data --seconds 0.6 --dt 0.0166667" +
            " --input capture.script > output.txt 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream output;
        output << std::ifstream(work / "output.txt").rdbuf();
        ASSERT_TRUE(WIFEXITED(status)) << output.str();
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << output.str();
        for (const std::string& file : c.written) {
            const std::optional<engine::Bitmap> image = engine::ReadPng(work / file);
            EXPECT_TRUE(image && image->width == 540 && image->height == 1200)
                << file << ": " << output.str();
        }
        for (const std::string& file : c.missing) EXPECT_FALSE(fs::exists(work / file)) << file;
        EXPECT_NE(output.str().find(c.logged), std::string::npos) << output.str();
    }
    if (!HasFailure()) fs::remove_all(work);
}

// The posing view on a small and a large phone screen (the level run above is the reference one): the
// markers scale with the view and still stand out.
TEST(StageWindowSizes, TheTargetMarkersStandOutOnSmallAndLargeScreens) {
    const char* binary = std::getenv("POSEDROP_BINARY");
    if (!binary || !fs::exists(binary)) GTEST_SKIP() << "POSEDROP_BINARY is not built";
    const fs::path artifacts = fs::path(binary).parent_path().parent_path() / "artifacts";
    const fs::path work = fs::temp_directory_path() / ("posedrop-stage-sizes-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    for (const auto& [width, height] : {std::pair{360, 640}, {1080, 2400}}) {
        const std::string size = fmt::format("{}x{}", width, height);
        SCOPED_TRACE(size);
        const fs::path png = artifacts / ("stage_posing_" + size + ".png");
        fs::remove(png);
        std::ofstream(work / "posing.script") << "0.5 click @StartGame\n1.9 capture " << png.string() << "\n";
        const std::string command =
            "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + Quote(STAGE_PROBE_DRIVER) +
            " 1.9 --data-dir " + Quote((work / ("data" + size)).string()) + " --screen " + size +
            " --seconds 2 --dt 0.0166667 --input " + Quote((work / "posing.script").string()) + " > " +
            Quote((work / "output.txt").string()) + " 2>&1";
        const int status = std::system(command.c_str());
        std::stringstream output;
        output << std::ifstream(work / "output.txt").rdbuf();
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output.str();
        const std::optional<engine::Bitmap> image = engine::ReadPng(png);
        ASSERT_TRUE(image) << png;
        EXPECT_EQ(image->width, width);
        EXPECT_EQ(image->height, height);
        const std::map<std::string, Probe> probes = ReadProbes(output.str());
        ASSERT_EQ(probes.count("1.90"), 1u) << output.str();
        ExpectTargetsStandOut(*image, probes.at("1.90"), png.filename().string());
    }
    if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
