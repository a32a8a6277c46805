// Playing an input script into a scene: when each action is injected, and where `click` and
// `press-on` put the pointer.
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/input/pointer_journal.h"

namespace engine {
namespace {

using testing::CameraScene;
using testing::RecordingConsumer;

// The base supplies the scene, its input, the journal and the helpers for targets and frames. A
// test registers its consumers or targets, loads the scene, calls Play, and then steps frames and
// reads what the journal collected.
class InputScriptPlayerTest : public ::testing::Test, protected CameraScene {
protected:
    /// Parses `text` (which must be well formed) and plays it from the next frame on.
    InputScriptPlayer& Play(const std::string& text) {
        ParsedInputScript parsed = ParseInputScript(text);
        // The message is read only when the check fails, which is when an error exists to read it
        // from.
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        // The scene owns the player, so the returned reference stays usable for the rest of the
        // test; the parsed actions are moved into it.
        return scene.AddService<InputScriptPlayer>(scene, std::move(parsed.actions));
    }
};

// Frames are 0.1 s: frame 1 ends at 0.1, frame 2 at 0.2 ...
TEST_F(InputScriptPlayerTest, ActionsComeAtTheFirstFrameWhoseTimeHasReachedTheirs) {
    RecordingConsumer world(journal, "w", true);
    input.AddConsumer(world, PointerPriority::World);
    scene.Load();
    InputScriptPlayer& player = Play(
        "0 press 10 20\n"
        "0.15 move 30 40\n"
        "0.2 key space\n"
        "0.3 release\n"
        "0.3 touches 2\n");
    Frame();
    // Only the action at 0 is due by 0.1. A press that is taken is followed by a drag in the same
    // frame, even though the pointer has not moved.
    EXPECT_EQ(journal.Take(), "w:down(10,20) w:drag(10,20)");
    Frame();
    // Both the move at 0.15 and the key at 0.2 are due by the end of frame 2; the release at 0.3
    // is not, so the player is unfinished.
    EXPECT_EQ(journal.Take(), "w:drag(30,40)");
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(player.finished());
    Frame();
    EXPECT_EQ(journal.Take(), "w:up(30,40)");
    EXPECT_TRUE(input.GetKeyUp(Key::Space)) << "a scripted key goes up the frame after";
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.failures(), 0);
}

TEST_F(InputScriptPlayerTest, ClickPressesAndReleasesAtTheCollidersScreenPoint) {
    PickCollider& button = AddTarget("Start Button", {1, -2, 0});
    // The circle's centre is (1, -2) + (0.5, 0.25) = (1.5, -1.75). It lies about 0.56 from the
    // origin with a radius of 0.2, so a click at the origin would miss it.
    button.offset = Vector2(0.5f, 0.25f);  // the click aims at the circle, not the object's origin
    button.radius = 0.2f;
    AddTarget("Other", {-1, 2, 0});
    scene.Load();
    Play("0 click Start Button\n");
    Frame();
    // Press and release fall in one frame, so there is no drag between them.
    EXPECT_EQ(journal.Take(), "Start Button:down Start Button:up");
    const Vector2 expected = ScreenOf({1.5f, -1.75f, 0});
    EXPECT_NEAR(input.mousePosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(input.mousePosition().y, expected.y, 1e-3f);
    EXPECT_FALSE(input.GetMouseButton());
}

TEST_F(InputScriptPlayerTest, PressOnHoldsUntilTheRelease) {
    AddTarget("Target", {0, 1, 0});
    scene.Load();
    Play("0 press-on Target\n0.2 release\n");
    Frame();
    Frame();
    // The journal is read once for both frames: down and drag belong to the one ending at 0.1, up
    // to the one ending at 0.2.
    EXPECT_EQ(journal.Take(), "Target:down Target:drag Target:up");
}

// An empty type is enough, since the script looks for its name. The script writes it without the
// enclosing namespaces.
class StartGame : public Component {};

TEST_F(InputScriptPlayerTest, AtTypeFindsTheFirstObjectWithThatComponentInHierarchyOrder) {
    // Made in the order Plain, Panel, Later, Nested; in hierarchy order Nested comes before Later.
    AddTarget("Plain", {-2, 0, 0});
    PickCollider& panel = AddTarget("Panel", {0, 3, 0});  // no StartGame of its own
    AddTarget("Later", {2, 0, 0}).gameObject().AddComponent<StartGame>();
    AddTarget("Nested", {0, 0, 0}, 0.5f, &panel.transform()).gameObject().AddComponent<StartGame>();
    scene.Load();
    Play("0 click @StartGame\n");
    Frame();
    // The search goes down into Panel before it moves on to Later, so Nested wins although it was
    // made last.
    EXPECT_EQ(journal.Take(), "Nested:down Nested:up");
}

TEST_F(InputScriptPlayerTest, ANameThatCannotBeFoundIsLoggedWithItsLineAndCounted) {
    RecordingConsumer world(journal, "w", true);
    input.AddConsumer(world, PointerPriority::World);
    scene.CreateObject("Behind").transform().SetPosition({0, 0, 20});  // behind the camera
    scene.Load();
    // Capturing starts before the script is played, so that the messages of the first frame are in
    // it.
    Log::Capture log;
    InputScriptPlayer& player = Play(
        "# nothing of these is on the screen\n"
        "\n"
        "0 click Nobody\n"
        "0 press-on @NoSuchType\n"
        "0 click Behind\n"
        "0.1 press 7 8\n");
    Frame();
    EXPECT_EQ(journal.Take(), "w:down(7,8) w:drag(7,8)") << "the script goes on after a failure";
    EXPECT_TRUE(log.Contains("input script line 3: no object 'Nobody'"));
    EXPECT_TRUE(log.Contains("input script line 4: no object '@NoSuchType'"));
    EXPECT_TRUE(log.Contains("input script line 5: 'Behind' is not on the screen"));
    EXPECT_EQ(player.failures(), 3);
    EXPECT_TRUE(player.finished());
}

TEST_F(InputScriptPlayerTest, CapturesGoToTheCaptureFunctionAtTheFrameTheyAreDueIn) {
    scene.Load();
    InputScriptPlayer& player = Play(
        "0.1 capture shots/a.png\n"
        "0.1 press 5 6\n"
        "0.25 capture shots/b c.png\n"
        "0.25 capture shots/a.png\n");
    std::vector<std::string> asked;
    // The function has to be set before the first frame that has a capture due; without one a
    // capture counts as a failure. It records the scene's time to show the frame in which it was
    // called.
    player.SetCapture([&](const std::filesystem::path& file) {
        asked.push_back(fmt::format("{:.1f} {}", scene.time().unscaledTime(), file.string()));
    });
    Frame();
    EXPECT_EQ(asked, std::vector<std::string>{"0.1 shots/a.png"});
    // This frame ends at 0.2, before 0.25, so the two remaining captures wait for the next one, at
    // 0.3.
    Frame();
    Frame();
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(asked, (std::vector<std::string>{"0.1 shots/a.png", "0.3 shots/b c.png", "0.3 shots/a.png"}))
        << "each capture is asked for once, in script order; a file may be named again";
    EXPECT_EQ(player.failures(), 0);
    EXPECT_TRUE(player.finished());
}

TEST_F(InputScriptPlayerTest, ACaptureWithNothingToTakeItIsLoggedAndCounted) {
    RecordingConsumer world(journal, "w", true);
    input.AddConsumer(world, PointerPriority::World);
    scene.Load();
    Log::Capture log;
    InputScriptPlayer& player = Play("0 capture shots/a.png\n0 press 7 8\n");
    Frame();
    EXPECT_TRUE(log.Contains("input script line 1: nothing draws here to capture shots/a.png"));
    // No SetCapture was called, so the capture has nowhere to go: it is logged and counted, and
    // the press due in the same frame still happens.
    EXPECT_EQ(player.failures(), 1);
    EXPECT_EQ(journal.Take(), "w:down(7,8) w:drag(7,8)") << "the script goes on";
}

// Uses a plain scene instead of the fixture, because the fixture brings a camera. Target does
// exist, so the failure comes from having no screen point for it, and the message differs from the
// one for an unknown name.
TEST(InputScriptPlayer, WithoutACameraAClickIsAFailure) {
    Scene scene;
    Input& input = scene.AddService<Input>(scene);
    scene.CreateObject("Target");
    scene.Load();
    Log::Capture log;
    auto& player = scene.AddService<InputScriptPlayer>(scene, ParseInputScript("0 click Target").actions);
    scene.Frame(0.1f);
    EXPECT_FALSE(input.GetMouseButtonDown());
    EXPECT_EQ(player.failures(), 1);
    EXPECT_TRUE(log.Contains("input script line 1: 'Target' is not on the screen"));
}

}  // namespace
}  // namespace engine
