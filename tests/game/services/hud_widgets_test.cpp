// HUD widgets: the upgrade panel's pop and its show/hide, the level label read once, and the
// drag-to-turn rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "engine/math/math.h"
#include "engine/ui/text.h"
#include "game/core/my_event_type.h"
#include "game/services/level_text.h"
#include "game/services/panel_tween.h"
#include "game/services/rotate.h"
#include "tests/game/services/services_fixture.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

// --- PanelTween -------------------------------------------------------------------------------------

class UpgradePanel : public testing::ServicesTest {
protected:
    // The panel can be created in the initializer list because the base fixture, which owns the
    // scene, is constructed first. The scene is not loaded yet, so a test can still choose when
    // the first appearance begins.
    UpgradePanel() : panel(scene.CreateObject("UpgradePanel").AddComponent<PanelTween>()) {}

    /// Runs `seconds` of frames; returns the largest uniform scale seen.
    float Run(float seconds) {
        // The scale before the first frame counts as well, so for a panel already at full size the
        // result is at least 1.
        float largest = panel.transform().localScale().x;
        // Adding 0.5 rounds to the nearest frame, so a product slightly below a whole number loses
        // no frame: 0.2 s gives 12 frames and 0.5 s gives 30.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            Frame();
            largest = std::max(largest, panel.transform().localScale().x);
        }
        return largest;
    }
    [[nodiscard]] float scale() const { return panel.transform().localScale().x; }

    PanelTween& panel;
};

// The pop has two halves of 0.2 s: from 0 up to 1.1, then back to 1. After 0.4 s the tween must
// have ended, not just have reached its final value.
TEST_F(UpgradePanel, FirstAppearanceGrowsFromNothingToAPop) {
    scene.Load();
    EXPECT_EQ(scale(), 0.0f);
    Run(0.2f);
    EXPECT_NEAR(scale(), 1.1f, 1e-4f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(tweens.IsTweening(panel.transform()));
}

// The panel switches on and off within the broadcast, with no frame in between. Run starts from a
// scale of 1 here, so a largest value of 1.1 shows that the pop has played again.
TEST_F(UpgradePanel, HiddenThenShownPopsAgainFromUnitScale) {
    scene.Load();
    Run(0.5f);
    EventCenter::Broadcast(MyEventType::ShowUpgradePanel, false);
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EventCenter::Broadcast(MyEventType::ShowUpgradePanel, true);
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_NEAR(Run(0.5f), 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
}

// Run returns the largest scale seen, so a result of 1 rules out a pop anywhere in that half
// second, not just at its end.
TEST_F(UpgradePanel, ShowingItWhileShownDoesNotReplayThePop) {
    scene.Load();
    Run(0.5f);
    EventCenter::Broadcast(MyEventType::ShowUpgradePanel, true);
    EXPECT_FALSE(tweens.IsTweening(panel.transform()));
    EXPECT_FLOAT_EQ(Run(0.5f), 1.0f);
}

// A single frame leaves the first pop unfinished, so there is a running tween to stop. The
// broadcast afterwards would reach the destroyed panel if it were still listening.
TEST_F(UpgradePanel, DestroyedItStopsItsTweensAndListening) {
    scene.Load();
    Frame();
    ASSERT_TRUE(tweens.IsTweening(panel.transform()));
    scene.Destroy(panel.gameObject());
    Frame();
    EXPECT_EQ(tweens.ActiveCount(), 0);
    EXPECT_NO_THROW(EventCenter::Broadcast(MyEventType::ShowUpgradePanel, true));
}

// --- LevelText --------------------------------------------------------------------------------------

class LevelLabel : public testing::ServicesTest {
protected:
    // The label and LevelText sit on the same object. Tests write the stored level before
    // scene.Load() when they want a start other than level 1.
    LevelLabel() {
        engine::GameObject& object = scene.CreateObject("LevelText");
        label = &object.AddComponent<engine::Text>();
        level = &object.AddComponent<LevelText>();
    }
    engine::Text* label = nullptr;
    LevelText* level = nullptr;
};

TEST_F(LevelLabel, ShowsLevelOneWithNothingStored) {
    scene.Load();
    Frame();
    EXPECT_EQ(label->text, "Level 1");
    EXPECT_EQ(level->nowLevel, 1);
}

// Two more frames after the store changes show that the label does not poll the key.
TEST_F(LevelLabel, KeepsTheLevelReadAtStart) {
    store.SetInt("NowLevel", 7);
    scene.Load();
    Frame();
    EXPECT_EQ(label->text, "Level 7");
    store.SetInt("NowLevel", 8);
    Frame();
    Frame();
    EXPECT_EQ(label->text, "Level 7");
    EXPECT_EQ(level->nowLevel, 7);
}

TEST_F(LevelLabel, ShowsTheNextLevelWhenItsStartPanelShows) {
    scene.Load();
    Frame();
    ASSERT_EQ(label->text, "Level 1");
    store.SetInt("NowLevel", 2);  // the box took the catch: the level moved on
    // The event makes the label read the store again, and the text changes within the broadcast,
    // so no frame is needed before the checks.
    EventCenter::Broadcast(MyEventType::ShowStartPanel);
    EXPECT_EQ(label->text, "Level 2");
    EXPECT_EQ(level->nowLevel, 2);
}

// Uses no fixture: the bare scene gets just the settings that LevelText reads its level from. The
// log capture is declared first, so it is already listening while the scene is built and loaded.
TEST(LevelLabelAlone, WithoutATextLabelItWarnsAndCarriesOn) {
    engine::Log::Capture log;
    engine::Scene scene;
    scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>());
    scene.CreateObject("Bare").AddComponent<LevelText>();
    scene.Load();
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("LevelText on Bare: no text label"));
}

// --- Rotate -----------------------------------------------------------------------------------------

constexpr float kSpeed = 30.0f;
constexpr float kDt = 1.0f / 60.0f;

class DragToTurn : public testing::ServicesTest {
protected:
    // The speed is set before the load, and the scene is already running when a test body begins.
    DragToTurn() : turner(scene.CreateObject("Character").AddComponent<Rotate>()) {
        turner.speed = kSpeed;
        scene.Load();
    }
    /// The turn about the world up axis, degrees, from the start pose (identity).
    [[nodiscard]] float Yaw() const {
        // For a turn by angle a about the y axis, the quaternion has y = sin(a/2) and w =
        // cos(a/2), so twice atan2(y, w) gives back a.
        const engine::Quaternion r = turner.transform().rotation();
        return glm::degrees(2.0f * std::atan2(r.y, r.w));
    }
    void Press(Vector2 at) {
        input.InjectPointerDown(at);
        Frame();
    }
    void MoveTo(Vector2 at) {
        input.InjectPointerMove(at);
        Frame();
    }
    Rotate& turner;
};

// The first frame of a press just records the position. With nothing earlier to compare with, the
// yaw stays exactly 0.
TEST_F(DragToTurn, TheFirstFrameOfAPressNeverTurns) {
    Press({100.0f, 100.0f});
    EXPECT_TRUE(turner.isPressLeft);
    EXPECT_EQ(turner.oldPosition, Vector2(100.0f, 100.0f));
    EXPECT_EQ(Yaw(), 0.0f);
}

struct MoveCase {
    const char* name;
    Vector2 move;
    bool turns;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class DragMoves : public DragToTurn, public ::testing::WithParamInterface<MoveCase> {};

// A move turns the object only when it is mostly sideways and longer than half a pixel; the old
// position follows the pointer either way. Anywhere on the screen counts: the object has no collider.
TEST_P(DragMoves, TurnOnlyWhenSidewaysAndLongerThanHalfAPixel) {
    const MoveCase& c = GetParam();
    const Vector2 start{300.0f, 500.0f};
    Press(start);
    MoveTo(start + c.move);
    // Dragging right turns the object the negative way. A move of 12 pixels gives -12 * (1/60) *
    // 30 = -6 degrees, and -6 pixels give +3.
    EXPECT_NEAR(Yaw(), c.turns ? -c.move.x * kDt * kSpeed : 0.0f, 1e-4f);
    EXPECT_EQ(turner.oldPosition, start + c.move);
    EXPECT_EQ(turner.newPosition, start + c.move);
}

// The comparison uses absolute sizes, so {-6, -5} counts as sideways. Both limits are strict:
// equal parts (4 and -4) and exactly 0.5 pixels do not turn, while 0.75 does.
INSTANTIATE_TEST_SUITE_P(Rotate, DragMoves,
                         ::testing::Values(MoveCase{"right", {12.0f, 3.0f}, true},
                                           MoveCase{"left", {-6.0f, -5.0f}, true},
                                           MoveCase{"mostly_vertical", {5.0f, 10.0f}, false},
                                           MoveCase{"diagonal", {4.0f, -4.0f}, false},
                                           MoveCase{"half_a_pixel", {0.5f, 0.0f}, false},
                                           MoveCase{"just_over_half", {0.75f, 0.0f}, true},
                                           MoveCase{"still", {0.0f, 0.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The moves of 10 and 20 pixels add up to 30, which is -15 degrees. Measured from the last
// position at x = 130, the new press at x = 400 would be a jump of 270 pixels, or 135 degrees.
TEST_F(DragToTurn, TurnsAddUpAndAReleaseStartsTheNextPressAfresh) {
    Press({100.0f, 100.0f});
    MoveTo({110.0f, 100.0f});
    MoveTo({130.0f, 100.0f});
    EXPECT_NEAR(Yaw(), -30.0f * kDt * kSpeed, 1e-3f);
    input.InjectPointerUp();
    Frame();
    EXPECT_FALSE(turner.isPressLeft);

    const float before = Yaw();
    Press({400.0f, 100.0f});  // far from the last position: no jump
    EXPECT_EQ(Yaw(), before);
    EXPECT_EQ(turner.oldPosition, Vector2(400.0f, 100.0f));
}

}  // namespace
}  // namespace game
