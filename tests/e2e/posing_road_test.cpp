// The posing stage played end to end by the posedrop program, headless, from an input script: the
// start button, one limb dragged onto its target, the done button, the ride's start; checked through
// the lines the run writes and the values it leaves in the store. The points to drag to come from the
// same scene the program builds (tests/game/scene/posing_view.h).
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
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

class PosingRoad : public e2e::RoadRun {
protected:
    /// A headless run of `seconds` playing the posing road: start, drag the left hand's handle to the
    /// left-hand target of `poseSet`, release, then press done; then the lines of `ride`, if any.
    int PlayPosingRoad(int poseSet, double seconds, const std::string& extra, std::vector<std::string>& out,
                       const std::string& ride = "") const {
        const game::testing::PosingViewPoint target = game::testing::PosingViewTarget(poseSet, 0);
        const fs::path script = scratch_ / "posing.script";
        std::ofstream(script) << "# the posing road\n"
                              << "0.5 click @StartGame\n"
                              << "2.0 press-on LeftHandHandle\n"
                              << fmt::format("2.2 move {:.0f} {:.0f}\n", target.x * 0.5f + 170.0f,
                                             target.y * 0.5f + 250.0f)
                              << fmt::format("2.4 move {:.0f} {:.0f}\n", target.x, target.y)
                              << "2.6 release\n"
                              << "5.8 click @DoneBtn\n"
                              << ride;
        return Run(fmt::format("--headless --data-dir {} --seconds {} --input {} {}",
                               Quote(dataDir_.string()), seconds, Quote(script.string()), extra),
                   &out);
    }
};

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST_F(PosingRoad, TheScriptPosesALimbPressesDoneAndTheRideStarts) {
    ASSERT_EQ(Prefs("set NowLevel int 3"), 0);
    std::vector<std::string> out;
    ASSERT_EQ(PlayPosingRoad(/*poseSet=*/2, 10.5, "--log-android", out), 0) << ::testing::PrintToString(out);

    // The level start: the picture of level 3, the click, the camera in the posing view, the guide hand.
    const size_t picture = Find(out, "3");
    const size_t click = Find(out, "点击开始按钮", picture);
    const size_t posing = Find(out, "3333333333333", click);
    const size_t guide = Find(out, "7777777777", click);
    ASSERT_LT(posing, out.size()) << ::testing::PrintToString(out);
    EXPECT_LT(picture, click) << "the broadcasts run before the click's own line";
    EXPECT_LT(guide, out.size());
    EXPECT_LT(Find(out, "kkkkk:(0.00, 0.00)", guide), out.size());
    // The hand reaches its target: a buzz on today's phones is a 20 ms one-shot at amplitude 40; the
    // done button gives the second one.
    const std::string buzz = "[Android] vibrate(VibrationEffect.createOneShot(20, 40))";
    const size_t reached = Find(out, "[VibratorManager]:Trigger1", posing);
    ASSERT_LT(reached, out.size()) << ::testing::PrintToString(out);
    EXPECT_LT(Find(out, buzz, posing), reached);
    EXPECT_EQ(Count(out, "[VibratorManager]:Trigger1"), 2);
    EXPECT_EQ(Count(out, buzz), 2);
    // Four seconds after done the camera moves to the riding view.
    EXPECT_LT(Find(out, "2222222222222222", reached + 1), out.size()) << ::testing::PrintToString(out);

    // The posing stage leaves the level as it was and the vibration switch stored as on.
    std::vector<std::string> value;
    ASSERT_EQ(Prefs("get NowLevel", &value), 0);
    EXPECT_EQ(value, std::vector<std::string>{"3"});
    ASSERT_EQ(Prefs("get VibratorEnable", &value), 0);
    EXPECT_EQ(value, std::vector<std::string>{"1"});
}

TEST_F(PosingRoad, TheRideAndTheDropPlayOnToTheUnload) {
    // The ride starts at 9.8 s: the joystick (its centre at (117, 197) on this screen) held to the
    // right carries the elevator onto the field, where the drop button shows; its click drops.
    const std::string ride =
        "10.5 press 117 197\n"
        "10.6 move 177 197\n"
        "12.0 release\n"
        "12.5 click DropBtn\n";
    std::vector<std::string> out;
    ASSERT_EQ(PlayPosingRoad(/*poseSet=*/0, 23.0, "--log-android", out, ride), 0)
        << ::testing::PrintToString(out);
    const size_t riding = Find(out, "2222222222222222");
    ASSERT_LT(riding, out.size()) << ::testing::PrintToString(out);
    // The drop's buzz comes after the ride's camera move; one hand was posed out of level 1's star, so
    // the hands are far apart when the catch objects come on.
    const size_t dropBuzz = Find(out, "[VibratorManager]:Trigger1", riding);
    ASSERT_LT(dropBuzz, out.size()) << ::testing::PrintToString(out);
    EXPECT_LT(Find(out, "双手距离太大", dropBuzz), out.size()) << ::testing::PrintToString(out);
    EXPECT_EQ(Count(out, "[VibratorManager]:Trigger1"), 3) << "the marker, the done button, the drop";

    // The unload advanced the level.
    std::vector<std::string> value;
    ASSERT_EQ(Prefs("get NowLevel", &value), 0);
    EXPECT_EQ(value, std::vector<std::string>{"2"});
}

TEST_F(PosingRoad, ThePhoneAndTheSwitchDecideHowTheGameBuzzes) {
    struct Case {
        const char* name;
        const char* stored;  // the VibratorEnable to store first, if any
        std::string options;
        int triggers;         // "[VibratorManager]:Trigger1" lines
        std::string vibrate;  // the bridge's vibrate call, once per trigger
        int disabled;         // "[VibratorManager]:VibratorEnable==False" lines
        std::string says;     // a line the run must write, if any
    };
    const Case cases[] = {
        {"API level 25: a plain vibration", nullptr, "--os-description 'Android OS 7.1.2 / API-25 (N2G47H)'",
         2, "[Android] vibrate(20)", 0, ""},
        {"API level 26: a one-shot effect", nullptr, "--os-description 'Android OS 8.0.0 / API-26 (OPR6)'", 2,
         "[Android] vibrate(VibrationEffect.createOneShot(20, 40))", 0, ""},
        {"a tablet still buzzes", nullptr, "--device-model 'iPad7,5'", 2,
         "[Android] vibrate(VibrationEffect.createOneShot(20, 40))", 0, ""},
        {"vibration switched off", "0", "", 0, "", 2, ""},
        {"a description without an API level: said, and the game goes on", nullptr,
         "--os-description 'nonsense'", 0, "", 0,
         "AndroidTaptic: no API level in the operating-system description \"nonsense\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
        if (c.stored) {
            ASSERT_EQ(Prefs(std::string("set VibratorEnable int ") + c.stored), 0);
        }
        std::vector<std::string> out;
        ASSERT_EQ(PlayPosingRoad(0, 6.5, "--log-android " + c.options, out), 0)
            << ::testing::PrintToString(out);
        EXPECT_EQ(Count(out, "[VibratorManager]:Trigger1"), c.triggers) << ::testing::PrintToString(out);
        EXPECT_EQ(Count(out, "[VibratorManager]:VibratorEnable==False"), c.disabled);
        int vibrations = 0;
        for (const std::string& line : out) vibrations += line.starts_with("[Android] vibrate(") ? 1 : 0;
        EXPECT_EQ(vibrations, c.triggers);
        if (!c.vibrate.empty()) {
            EXPECT_EQ(Count(out, c.vibrate), c.triggers);
        }
        if (!c.says.empty()) {
            EXPECT_GE(Count(out, c.says), 1) << ::testing::PrintToString(out);
        }
    }
}

TEST_F(PosingRoad, HelpListsThePhoneOptions) {
    std::vector<std::string> out;
    ASSERT_EQ(Run("--help", &out), 0);
    std::string help;
    for (const std::string& line : out) help += line + "\n";
    for (const char* option : {"--device-model", "--os-description", "--log-android"})
        EXPECT_NE(help.find(option), std::string::npos) << "--help does not mention " << option;
}

}  // namespace
