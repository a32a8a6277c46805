// The ad placements in the real scene: the manager under the services, the banner it has the desktop
// client display at the start, the HUD clear of that banner, and the placeholder interstitial over
// the whole game until its close button is pressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ad_network.h"
#include "engine/platform/desktop_ad_network.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/ads_values.h"
#include "game/services/video_manager.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game {
namespace {

using engine::DesktopAdNetwork;

class SceneAds : public testing::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        engine::SimulatedAdNetwork::Settings settings;
        settings.latency = 0.25f;
        network = std::make_shared<DesktopAdNetwork>(settings);
        engine::AdNetwork::SetCurrent(network);
        network->AttachTo(scene);  // as the app does, once the game's scene is built
    }
    [[nodiscard]] engine::UiRect ScreenRect(const engine::GameObject& object) const {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }

    std::shared_ptr<DesktopAdNetwork> network;
};

TEST_F(SceneAds, TheManagerHasTheBannerDisplayedAtTheBottomAndTheHudKeepsClearOfIt) {
    ASSERT_NE(Named("VideoManager").GetComponent<VideoManager>(), nullptr);
    EXPECT_EQ(Named("VideoManager").transform().parent(), &Named("Services").transform());
    scene.Load();
    Run(0.6f);
    ASSERT_TRUE(network->bannerVisible());
    const engine::GameObject& banner = Named(DesktopAdNetwork::BannerName);
    ASSERT_TRUE(banner.activeInHierarchy());
    const engine::UiRect strip = ScreenRect(banner);
    EXPECT_NEAR(strip.max().y, ads_values::kBannerBand, 1e-3f) << "the band the HUD leaves free";

    // What shows at the start, and the ride's controls that show later, all above the banner.
    std::vector<const engine::GameObject*> hud;
    for (const engine::Graphic* graphic : Named("Canvas").GetComponentsInChildren<engine::Graphic>(false))
        hud.push_back(&graphic->gameObject());
    for (const char* later : {"DoneBtn", "DropBtn", "OnScreenJoystick"}) hud.push_back(&Named(later));
    ASSERT_GT(hud.size(), 5u);
    for (const engine::GameObject* object : hud)
        EXPECT_GE(ScreenRect(*object).min.y, strip.max().y) << object->name() << " reaches into the banner";
}

TEST_F(SceneAds, TheInterstitialCoversTheGameUntilItsCloseButtonIsPressed) {
    scene.Load();
    Run(0.6f);
    ASSERT_TRUE(network->isInterstitialReady());
    int closed = 0;
    VideoManager::ShowInter([&closed] { ++closed; });
    Run(0.1f);
    ASSERT_TRUE(Named(DesktopAdNetwork::FullScreenName).activeInHierarchy());
    log.Clear();
    Click(Named("StartBtn"));
    EXPECT_FALSE(log.Contains("点击开始按钮")) << "the start button under the ad got the press";
    Click(Named(DesktopAdNetwork::CloseButtonName));
    EXPECT_FALSE(Named(DesktopAdNetwork::FullScreenName).activeInHierarchy());
    scene.Frame(kDt);  // the client tells of the close at the start of the next frame
    EXPECT_EQ(closed, 1);
    Click(Named("StartBtn"));
    EXPECT_TRUE(log.Contains("点击开始按钮")) << "the game has the pointer back";
}

}  // namespace
}  // namespace game
