// The autoplay player: its finger's gestures as the input sees them, frame by frame, and whole levels
// of the game's scene played by it, their records checked against the box and the store and its
// presses against a person's pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/frame_loop.h"
#include "engine/input/input.h"
#include "game/autoplay/auto_player.h"
#include "game/autoplay/finger.h"
#include "game/core/pref_keys.h"
#include "game/ride/box.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

using engine::Vector2;

/// What the input saw in each frame: the pointer's state after its input phase.
struct Seen {
    int frame;
    bool down;
    bool up;
    bool held;
    Vector2 at;
};

class FingerTest : public ::testing::Test {
protected:
    FingerTest() : input(scene.AddService<engine::Input>(scene)) {
        input.AddFeeder([this] { finger.Feed(input, scene.time().unscaledTime()); });
        scene.AddPhaseHook(engine::FramePhase::Physics, "watch", [this] {
            seen.push_back({frame, input.GetMouseButtonDown(), input.GetMouseButtonUp(),
                            input.GetMouseButton(), input.mousePosition()});
        });
        scene.Load();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i, ++frame) scene.Frame(1.0f / 60.0f);
    }

    engine::Scene scene{1};
    engine::Input& input;
    Finger finger;
    std::vector<Seen> seen;
    int frame = 0;
};

TEST_F(FingerTest, ATapPressesAndReleasesInFramesOfTheirOwnATenthOfASecondApart) {
    finger.Tap(0.0, {100, 200});
    Frames(20);
    std::vector<int> downs, ups;
    for (const Seen& s : seen) {
        if (s.down) downs.push_back(s.frame);
        if (s.up) ups.push_back(s.frame);
        if (s.down || s.up) {
            EXPECT_EQ(s.at, Vector2(100, 200));
        }
    }
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_GE(ups[0] - downs[0], 6) << "at 60 frames a second, 0.1 s is six frames";
    EXPECT_FALSE(finger.busy());
    EXPECT_FALSE(finger.down());
}

TEST_F(FingerTest, ASlideMovesEveryFrameFromWhereItIsToItsEndAndStaysDown) {
    struct Case {
        const char* name;
        Vector2 from, to;
        double seconds;
    };
    const Case cases[] = {
        {"a drag to the right", {100, 100}, {300, 100}, 0.4},
        {"a drag down and left", {400, 900}, {120, 300}, 0.5},
        {"no time at all", {50, 50}, {60, 80}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        finger.Down(scene.time().unscaledTime(), c.from);
        finger.SlideTo(c.to, c.seconds);
        Frames(static_cast<int>(c.seconds * 60.0) + 6);
        ASSERT_FALSE(seen.empty());
        EXPECT_TRUE(seen.front().down);
        EXPECT_EQ(seen.front().at, c.from);
        EXPECT_EQ(seen.back().at, c.to) << "it ends exactly where it was sent";
        EXPECT_TRUE(seen.back().held) << "a slide keeps the finger down";
        // On the way: every frame nearer the end, never past it; a slide of some time takes frames.
        int moving = 0;
        float left = glm::length(c.to - c.from);
        for (const Seen& s : seen) {
            const float now = glm::length(c.to - s.at);
            EXPECT_LE(now, left + 1e-3f);
            moving += now < left - 1e-3f ? 1 : 0;
            left = now;
        }
        if (c.seconds > 0.0) {
            EXPECT_GE(moving, static_cast<int>(c.seconds * 60.0) - 2);
        }
        finger.Up();
        Frames(2);
        EXPECT_FALSE(input.GetMouseButton());
    }
}

TEST_F(FingerTest, PuttingTheFingerDownWhileDownLiftsItFirstAndCancelLiftsIt) {
    finger.Down(0.0, {10, 10});
    Frames(2);
    finger.Down(scene.time().unscaledTime(), {90, 90});
    Frames(3);
    int downs = 0, ups = 0;
    for (const Seen& s : seen) {
        downs += s.down ? 1 : 0;
        ups += s.up ? 1 : 0;
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(input.mousePosition(), Vector2(90, 90));
    finger.SlideTo({200, 200}, 1.0);
    finger.Cancel();
    Frames(2);
    EXPECT_FALSE(input.GetMouseButton());
    EXPECT_FALSE(finger.busy());
}

// A scene that is not the game's (the demo scene, a test's): one error line, no press, no crash.
TEST(AutoPlayerElsewhere, ASceneWithoutTheGameSaysSoOnceAndPressesNothing) {
    engine::Log::Capture log;
    engine::Scene scene{1};
    engine::Input& input = scene.AddService<engine::Input>(scene);
    scene.CreateObject("Lonely");
    scene.AddService<AutoPlayer>(scene, AutoPlayer::Options{});
    int presses = 0;
    scene.AddPhaseHook(engine::FramePhase::Physics, "presses",
                       [&] { presses += input.GetMouseButton() ? 1 : 0; });
    scene.Load();
    for (int i = 0; i < 120; ++i) scene.Frame(1.0f / 60.0f);
    int errors = 0;
    for (const std::string& line : log.lines())
        errors += line.find("autoplay: this scene is not the game") != std::string::npos;
    EXPECT_EQ(errors, 1) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(presses, 0);
}

class AutoPlayerTest : public testing::GameSceneTest {
protected:
    /// Plays until `levels` records came or `seconds` of game time passed.
    std::vector<LevelRecord> Play(AutoPlayer::Options options, int levels, float seconds) {
        auto& player = scene.AddService<AutoPlayer>(scene, options);
        std::vector<LevelRecord> records;
        player.OnLevelFinished([&](const LevelRecord& record) { records.push_back(record); });
        scene.AddPhaseHook(engine::FramePhase::Physics, "presses", [this] {
            if (input.GetMouseButtonDown()) downs.push_back(scene.time().unscaledTime());
            if (input.GetMouseButtonDown() && input.GetMouseButtonUp()) ++pressedAndReleasedInOneFrame;
        });
        scene.Load();
        for (float t = 0.0f; t < seconds && static_cast<int>(records.size()) < levels; t += kDt)
            scene.Frame(kDt);
        return records;
    }
    std::vector<double> downs;
    int pressedAndReleasedInOneFrame = 0;
};

TEST_F(AutoPlayerTest, TwoLevelsRecordWhatTheBoxCountedAndTheStoreKeeps) {
    Write(store, PrefKeys::TotalMoney, int32_t{1000});
    const std::vector<LevelRecord> records = Play({.seed = 3, .levels = 2}, 2, 200.0f);
    ASSERT_EQ(records.size(), 2u);
    int caught = 0;
    for (const LevelRecord& r : records) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(r.level, &r - records.data() + 1);
        EXPECT_GT(r.levelSeconds, 15.0) << "a level's road takes its time";
        EXPECT_LT(r.levelSeconds, AutoPlayer::kStuckSeconds);
        EXPECT_GE(r.moneyEarned, 0);
        caught += r.propsCaught;
    }
    EXPECT_EQ(caught, scene.FindObjectOfType<Box>()->propNum);
    const LevelRecord& last = records.back();
    EXPECT_EQ(last.totalMoney, Read(store, PrefKeys::TotalMoney));
    EXPECT_EQ(last.priceLv, Read(store, PrefKeys::PriceLv));
    EXPECT_EQ(last.valueLv, Read(store, PrefKeys::ValueLv));
    EXPECT_EQ(last.offlineLv, Read(store, PrefKeys::OfflineLv));
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 3);
    // The 1 000 went on the cheapest upgrades before the first level: 100 + 150 + 200 + 380, leaving
    // 170; what the two catches earned may have bought more at a level's end, never less.
    EXPECT_GE(last.priceLv, 3);
    EXPECT_GE(last.valueLv, 2);
    EXPECT_GE(last.offlineLv, 2);
    EXPECT_LE(last.totalMoney, 170 + records[0].moneyEarned + records[1].moneyEarned);

    // A person's pace: a press and its release never in one frame, presses a reaction time apart.
    EXPECT_EQ(pressedAndReleasedInOneFrame, 0);
    ASSERT_GT(downs.size(), 10u);
    for (size_t i = 1; i < downs.size(); ++i) EXPECT_GE(downs[i] - downs[i - 1], 0.3) << "press " << i;
}

TEST_F(AutoPlayerTest, WithoutALoopToEndItStopsPlayingAfterItsLevels) {
    const std::vector<LevelRecord> records = Play({.seed = 5, .levels = 1}, 2, 80.0f);
    ASSERT_EQ(records.size(), 1u) << "no second level after the first of one";
    EXPECT_EQ(Read(store, PrefKeys::NowLevel), 2);
}

}  // namespace
}  // namespace game
