// The demo scene without a window: its parts are there, the button plays the click and counts, and
// the sweep goes round.
#include <gtest/gtest.h>

#include "app/demo_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using engine::Vector2;

// Build comes first in a test: audio is null until then, and CentreOf and Click need the services
// and the loaded scene it makes. CentreOf dereferences what Find returns, so the name must exist
// and its object must carry a RectTransform.
struct DemoFixture : ::testing::Test {
    engine::Scene scene{1};
    engine::SilentAudioBackend* audio = nullptr;
    void Build(int props) {
        scene.AddService<engine::Screen>(540, 1200);
        // The headless backend is the silent one, which keeps a list of the plays; silentBackend()
        // hands it out so that a test can count them.
        auto& system =
            scene.AddService<engine::AudioSystem>(scene, engine::CreateAudioBackend(/*headless=*/true));
        audio = system.silentBackend();
        app::BuildDemoScene(scene, {.propCount = props});
        scene.Load();
        scene.Frame(1.0f / 60.0f);
    }
    [[nodiscard]] Vector2 CentreOf(const char* name) const {
        return scene.Find(name)->GetComponent<engine::RectTransform>()->ScreenCenter();
    }
    // Press and release go into separate frames, so that the scene sees the pointer down in one
    // frame and up in the next. With both injected before a single frame, no frame would run with
    // it held.
    void Click(const Vector2& at) {
        engine::Input& input = *engine::Input::Find(scene);
        input.InjectPointerDown(at);
        scene.Frame(1.0f / 60.0f);
        input.InjectPointerUp();
        scene.Frame(1.0f / 60.0f);
    }
};

TEST_F(DemoFixture, HasItsPropsShapesAndUi) {
    Build(240);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Prop").size(), 240u);
    // Props, four shapes and the floor.
    EXPECT_EQ(engine::RenderWorld::Of(scene).drawables().size(), 240u + 5u);
    for (const char* name :
         {"Main Camera", "Sun", "Floor", "Canvas", "Title", "Button", "Label", "Clicks", "Sweep"})
        EXPECT_NE(scene.Find(name), nullptr) << name;
    const Vector2 button = CentreOf("Button");
    EXPECT_NEAR(button.x, 270.0f, 0.5f) << "centred at the bottom";
    EXPECT_LT(button.y, 300.0f);
    EXPECT_NEAR(glm::distance(CentreOf("Label"), button), 0.0f, 0.5f) << "the label sits on the button";
}

TEST_F(DemoFixture, ClickingTheButtonPlaysTheClickAndCounts) {
    Build(0);
    const auto& clicks = *scene.Find("Clicks")->GetComponent<engine::Text>();
    ASSERT_NE(audio, nullptr);
    // 100 pixels right of the centre is still on the button, so the click is taken across its
    // width and not just in its middle.
    Click(CentreOf("Button") + Vector2(100.0f, 0.0f));
    Click(CentreOf("Button"));
    EXPECT_EQ(clicks.text, "Clicks: 2");
    ASSERT_EQ(audio->plays().size(), 2u);
    EXPECT_FALSE(audio->plays()[0].loop);
    Click(CentreOf("Button") + Vector2(0.0f, 200.0f));  // above the button: no click
    EXPECT_EQ(clicks.text, "Clicks: 2");
    EXPECT_EQ(audio->plays().size(), 2u);
}

TEST_F(DemoFixture, TheSweepFillsRoundAndStartsAgain) {
    Build(0);
    const auto& sweep = *scene.Find("Sweep")->GetComponent<engine::Image>();
    EXPECT_EQ(sweep.fillMethod, engine::FillMethod::Radial360);
    float last = sweep.fillAmount;
    bool wrapped = false;
    // 240 frames of 1/60 s make 4 seconds, so the sweep must start again within that time. A fill
    // below that of the frame before is taken as the start of a new turn.
    for (int frame = 0; frame < 240; ++frame) {
        scene.Frame(1.0f / 60.0f);
        EXPECT_GE(sweep.fillAmount, 0.0f);
        EXPECT_LE(sweep.fillAmount, 1.0f);
        wrapped = wrapped || sweep.fillAmount < last;
        last = sweep.fillAmount;
    }
    EXPECT_TRUE(wrapped) << "it starts again after a full turn";
}

}  // namespace
