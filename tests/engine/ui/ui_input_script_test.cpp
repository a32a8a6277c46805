// The input script's `click NAME` and `press-on NAME` on UI objects: the UI tells the input where they
// are on the screen, and the scripted press goes through the same path as a real one.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Placement;
using testing::UiFixture;
using testing::WorldProbe;

// Adds the player to an already loaded scene, then runs the frames. The default 40 frames of 1/60
// s cover about 0.67 s, so a script's last action must fall before that; the latest here is at
// 0.55 s.
void Play(UiFixture& ui, const char* script, int frames = 40) {
    ParsedInputScript parsed = ParseInputScript(script);
    // A failed ASSERT returns from Play alone, and the calling test goes on with nothing played.
    ASSERT_FALSE(parsed.error.has_value()) << parsed.error->message;
    ui.scene.AddService<InputScriptPlayer>(ui.scene, std::move(parsed.actions));
    for (int i = 0; i < frames; ++i) ui.Frame();
}

TEST(UiInputScript, TheLocatorGivesTheCentreOfTheButtonsRect) {
    UiFixture ui;
    Placement corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = Vector2(1.0f, 0.0f);
    corner.sizeDelta = Vector2(120.0f, 60.0f);
    corner.anchoredPosition = Vector2(-20.0f, 30.0f);
    RectTransform& rect = ui.Add("Settings", corner);
    const auto point = ui.input.ScreenPointOf(rect.gameObject());
    ASSERT_TRUE(point.has_value());
    // The anchor is the screen's corner (540, 0), which puts the pivot at (540 - 20, 0 + 30) =
    // (520, 30). The pivot is also the rect's own right and lower corner, so the centre is (520 -
    // 60, 30 + 30) = (460, 60).
    EXPECT_NEAR(point->x, 460.0f, 1e-3f);  // the rect's centre, not its pivot
    EXPECT_NEAR(point->y, 60.0f, 1e-3f);
}

TEST(UiInputScript, ClickByNameAndByTypePressesTheButton) {
    UiFixture ui;
    WorldProbe world;
    ui.input.AddConsumer(world, PointerPriority::World);
    Placement p;
    p.anchorMin = p.anchorMax = Vector2(0.5f, 0.0f);
    p.sizeDelta = Vector2(240.0f, 90.0f);
    p.anchoredPosition = Vector2(0.0f, 200.0f);
    Button& start = ui.AddImage("StartBtn", p).gameObject().AddComponent<Button>();
    int clicks = 0;
    const Connection click = start.onClick.Connect([&] { ++clicks; });
    Play(ui,
         "0.1 click StartBtn\n"
         "0.3 click @Button   # the first object with a Button\n"
         "0.5 press-on StartBtn\n"
         "0.55 release\n");
    // Two clicks come from the `click` lines and the third from the `press-on` and `release` pair.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(world.presses, 0) << "the world never saw the presses on the button";
    ui.input.RemoveConsumer(world);
}

TEST(UiInputScript, AClickOnAHiddenButtonPressesWhateverIsThere) {
    UiFixture ui;
    WorldProbe world;
    ui.input.AddConsumer(world, PointerPriority::World);
    Button& done = ui.AddButton("DoneBtn");
    int clicks = 0;
    const Connection click = done.onClick.Connect([&] { ++clicks; });
    done.gameObject().SetActive(false);
    Log::Capture log;
    Play(ui, "0.1 click DoneBtn\n");
    EXPECT_EQ(clicks, 0);
    // The name of an inactive object still gives a point, so the press is made there and falls
    // through to the world consumer.
    EXPECT_EQ(world.presses, 1) << "as a finger on that spot would";
    EXPECT_FALSE(log.Contains("not on the screen"));
    ui.input.RemoveConsumer(world);
}

}  // namespace
}  // namespace engine
