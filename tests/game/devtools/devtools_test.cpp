// The developer hooks: the screenshot key's folder rule, file names, count and freeze; the position
// probe; the frame-rate target; the first-run mark.
#include <gtest/gtest.h>

#include <cctype>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/vector_text.h"
#include "engine/platform/app_paths.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/devtools/ga_initializer.h"
#include "game/devtools/in_edit.h"
#include "game/devtools/screen_shot.h"
#include "game/devtools/test.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The replacement is textual and applies to each "/Assets" in the path, not just a last folder of
// that name. That is why "/a/AssetsMore" keeps its "More" directly after the resolution.
TEST(ScreenShotFolder, ReplacesAssetsWithTheProductsFolderOfTheResolution) {
    struct Case {
        std::string dataPath, expected;
    };
    const std::vector<Case> cases = {
        {"/home/p/.local/share/posedrop/Assets",
         "/home/p/.local/share/posedrop/posedrop_Screenshot/540x1200"},
        {"/data/game", "/data/game"},  // no "/Assets": used as it is
        {"/a/Assets/b/Assets", "/a/posedrop_Screenshot/540x1200/b/posedrop_Screenshot/540x1200"},
        {"/a/AssetsMore", "/a/posedrop_Screenshot/540x1200More"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenShot::FolderFor(c.dataPath, "posedrop", "540x1200"), c.expected) << c.dataPath;
}

struct ShotLine {
    std::string file, folder, count;
};

/// The parts of a shot's log line, or nothing when the line is not one.
std::optional<ShotLine> ParseShot(const std::string& line) {
    const std::string head = "***截图成功:", path = "  |***存放路径", count = "  |***该尺寸数量";
    const size_t p = line.find(path), c = line.find(count);
    // The count marker must come after the path marker, or the unsigned length c - p - path.size()
    // below would wrap round to a huge value.
    if (line.rfind(head, 0) != 0 || p == std::string::npos || c == std::string::npos || c < p)
        return std::nullopt;
    // Positions and sizes are both in bytes, so the Chinese markers need no special handling.
    return ShotLine{line.substr(head.size(), p - head.size()),
                    line.substr(p + path.size(), c - p - path.size()), line.substr(c + count.size())};
}

/// "540x1200_" + a lower-case hyphenated GUID + ".png".
bool IsShotFileName(const std::string& name, const std::string& resolution) {
    const std::string prefix = resolution + "_";
    // The length is checked before the name is cut up: for "540x1200" it is 9 for the prefix, 36
    // for the GUID and 4 for ".png", 49 in all.
    if (name.rfind(prefix, 0) != 0 || name.size() != prefix.size() + 36 + 4 || !name.ends_with(".png"))
        return false;
    const std::string guid = name.substr(prefix.size(), 36);
    for (size_t i = 0; i < guid.size(); ++i) {
        // The hyphens separate groups of 8, 4, 4, 4 and 12 digits. A hyphen anywhere else fails
        // just as a missing one does.
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen != (guid[i] == '-')) return false;
        // The cast matters because isxdigit is undefined for a negative char.
        if (!hyphen && !std::isxdigit(static_cast<unsigned char>(guid[i]))) return false;
    }
    return true;
}

class DeveloperHooks : public ::testing::Test {
protected:
    DeveloperHooks()
        : dataDir(fs::temp_directory_path() /
                  ("posedrop-devtools-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          store(scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store()),
          input(scene.AddService<engine::Input>(scene)) {
        // Removes what an earlier run left but creates nothing, so shot counts start from an empty
        // folder.
        fs::remove_all(dataDir);
        // This size is the "540x1200" that the tests expect in folder and file names.
        scene.AddService<engine::Screen>(540, 1200);
        scene.AddService<engine::Application>(dataDir);
        scene.AddService<engine::TweenService>(scene);
        engine::Log::SetStdoutEnabled(false);
    }
    ~DeveloperHooks() override {
        scene.Shutdown();
        engine::Log::SetStdoutEnabled(true);
        fs::remove_all(dataDir);
    }
    void Frame() { scene.Frame(1.0f / 60.0f); }
    void Run(float seconds) {
        // The time adds up in floats, so a run may take one frame more than seconds x 60. Tests
        // should not depend on the exact number.
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) Frame();
    }
    // Two frames pass before the caller looks at the log, so it does not matter in which of them
    // the shot is reported.
    void PressP() {
        input.InjectKeyPress(engine::Key::P);
        Frame();
        Frame();
    }
    /// The shot log lines so far.
    std::vector<std::string> ShotLines() const {
        std::vector<std::string> shots;
        // Searching backwards from position 0 can only match at the start of the line, which makes
        // this a prefix test.
        for (const std::string& line : log.lines())
            if (line.rfind("***截图成功:", 0) == 0) shots.push_back(line);
        return shots;
    }

    fs::path dataDir;
    engine::Log::Capture log;
    // Must be declared before store and input, which are references to services added to this
    // scene in the constructor's initializer list.
    engine::Scene scene;
    engine::SettingsStore& store;
    engine::Input& input;
};

TEST_F(DeveloperHooks, EachShotNamesANewFileCountsTheFolderAndFreezesTheGame) {
    scene.CreateObject("Hooks").AddComponent<ScreenShot>();
    engine::GameObject& mover = scene.CreateObject("Mover");
    scene.Load();
    engine::TweenService::Of(scene).MoveX(mover.transform(), 10.0f, 1.0f);
    Frame();
    // Proves that the tween was moving the object before the key, so that standing still later
    // means it was frozen.
    ASSERT_GT(mover.transform().position().x, 0.0f);

    PressP();
    EXPECT_FLOAT_EQ(scene.time().timeScale(), 0.0f);
    const float before = mover.transform().position().x;
    // Written with forward slashes on every platform, to match the text in the log line.
    const std::string folder = (dataDir / "posedrop_Screenshot/540x1200").generic_string();
    EXPECT_TRUE(fs::is_directory(folder));
    std::vector<std::string> shots = ShotLines();
    ASSERT_EQ(shots.size(), 1u);
    const std::optional<ShotLine> first = ParseShot(shots[0]);
    ASSERT_TRUE(first) << shots[0];
    EXPECT_TRUE(IsShotFileName(first->file, "540x1200")) << first->file;
    EXPECT_EQ(first->folder, folder);
    // The folder holds no file yet, so the count includes the shot just taken.
    EXPECT_EQ(first->count, "1");
    // The capture is the renderer's (none is drawn here); stand in for the file it writes.
    std::ofstream(fs::path(folder) / first->file) << "png";

    // The tween lasts 1 s and has barely begun, so half a second of frames would move the object
    // if the time scale were not 0.
    Run(0.5f);
    EXPECT_FLOAT_EQ(mover.transform().position().x, before) << "the game stays frozen";
    PressP();  // keys are still seen
    shots = ShotLines();
    ASSERT_EQ(shots.size(), 2u);
    const std::optional<ShotLine> second = ParseShot(shots[1]);
    ASSERT_TRUE(second) << shots[1];
    EXPECT_TRUE(IsShotFileName(second->file, "540x1200")) << second->file;
    EXPECT_NE(second->file, first->file);
    EXPECT_EQ(second->count, "2");

    // Another screen size: another folder, counted from its own contents.
    scene.GetService<engine::Screen>()->SetSize(360, 640);
    PressP();
    shots = ShotLines();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_NE(shots[2].find("posedrop_Screenshot/360x640  |***该尺寸数量1"), std::string::npos) << shots[2];
}

TEST_F(DeveloperHooks, TheOtherHooksProbeSetTheFrameRateAndMarkTheFirstRun) {
    engine::GameObject& probe = scene.CreateObject("Probe");
    probe.transform().SetPosition({1.0f, 2.0f, 3.0f});
    // The qualifier is needed: the fixture derives from ::testing::Test, so inside the test body a
    // plain Test would name that base class.
    probe.AddComponent<game::Test>();
    scene.CreateObject("Edit").AddComponent<InEdit>();
    scene.CreateObject("GA").AddComponent<GAInitializer>();
    scene.Load();
    // Checked before the first frame, so the rate has to be set while the scene loads.
    EXPECT_EQ(scene.time().targetFrameRate(), 60);
    Frame();
    Frame();
    // The default of -1 tells a mark that was never stored from a stored one.
    EXPECT_EQ(store.GetInt("FirstInitGAPrefKey", -1), 1);
    // The probe logs its position once per frame, hence two lines for two frames.
    EXPECT_EQ(log.Count(engine::ToText(engine::Vector3(1.0f, 2.0f, 3.0f))), 2)
        << ::testing::PrintToString(log.lines());
}

TEST(FirstRunMark, LeavesAnyStoredValueButZeroAlone) {
    for (const int stored : {0, 1, 5, -1}) {
        // A new scene for each value gives each its own store, so no mark carries over from the
        // round before.
        engine::Scene scene;
        engine::SettingsStore& store =
            scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store();
        store.SetInt("FirstInitGAPrefKey", stored);
        scene.CreateObject("GA").AddComponent<GAInitializer>();
        scene.Load();
        scene.Frame(0.1f);
        // The default of -99 is none of the values tried, so a lost key would fail too. A stored 0
        // becomes 1, while 5 and -1 stay as they are.
        EXPECT_EQ(store.GetInt("FirstInitGAPrefKey", -99), stored == 0 ? 1 : stored) << stored;
    }
}

}  // namespace
}  // namespace game
