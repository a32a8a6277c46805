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
#include "engine/ui/text.h"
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
        settings.fill = fill;
        network = std::make_shared<DesktopAdNetwork>(settings);
        engine::AdNetwork::SetCurrent(network);
        network->AttachTo(scene);  // as the app does, once the game's scene is built
    }
    [[nodiscard]] engine::UiRect ScreenRect(const engine::GameObject& object) const {
        return object.GetComponent<engine::RectTransform>()->ScreenRect();
    }

    /// The props lying in the field now.
    [[nodiscard]] int PropsInPlay() const {
        int props = 0;
        for (const engine::Transform* child : Named("PropSpawner").transform().children())
            props += child->gameObject().activeSelf() && child->gameObject().CompareTag("Prop") ? 1 : 0;
        return props;
    }
    /// Takes all but `keep` of the field's props away, as a few levels' catches would.
    void EmptyTheField(int keep) {
        std::vector<engine::GameObject*> props;
        for (engine::Transform* child : Named("PropSpawner").transform().children())
            props.push_back(&child->gameObject());
        for (size_t i = static_cast<size_t>(keep); i < props.size(); ++i) scene.Destroy(*props[i]);
        scene.Frame(kDt);
    }

    engine::AdFill fill = engine::AdFill::Fill;
    std::shared_ptr<DesktopAdNetwork> network;
};

class SceneAdsNoFill : public SceneAds {
protected:
    SceneAdsNoFill() { fill = engine::AdFill::NoFill; }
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

TEST_F(SceneAds, AnAlmostEmptyFieldIsOfferedARefillThatTheRewardedVideoBrings) {
    scene.Load();
    Run(0.6f);  // the network started and has a rewarded video loaded
    const engine::GameObject& offer = Named("RefillBtn");
    EXPECT_FALSE(offer.activeInHierarchy()) << "a full field is not offered more";
    EmptyTheField(11);
    Run(0.3f);
    ASSERT_TRUE(offer.activeInHierarchy()) << "11 props: fewer than a level's 12";
    EXPECT_EQ(Named("RefillBtnText").GetComponent<engine::Text>()->text, "Watch an ad: +12 props");
    const engine::UiRect button = ScreenRect(offer), start = ScreenRect(Named("StartBtn"));
    EXPECT_GT(button.min.y, start.max().y) << "above the start button";
    EXPECT_LT(button.max().y, ScreenRect(Named("OfflineIMG")).max().y) << "under the offline panel's top";

    Click(offer);
    Run(0.1f);
    EXPECT_TRUE(Named(DesktopAdNetwork::FullScreenName).activeInHierarchy()) << "the video plays";
    EXPECT_FALSE(offer.activeInHierarchy()) << "offered once while its video plays";
    EXPECT_EQ(PropsInPlay(), 11) << "nothing before the reward";
    Run(3.2f);  // the reward comes 3 s into the video
    EXPECT_EQ(PropsInPlay(), 23) << "the reward is the price level's batch";
    EXPECT_FALSE(store.HasKey("TotalMoney")) << "and nothing else";
    Click(Named(DesktopAdNetwork::CloseButtonName));
    Run(0.3f);
    EXPECT_FALSE(offer.activeInHierarchy()) << "the field holds a level's worth again";

    // In a level the offer stays away however empty the field is.
    EmptyTheField(0);
    Click(Named("StartBtn"));
    Run(0.3f);
    EXPECT_FALSE(offer.activeInHierarchy());
}

TEST_F(SceneAdsNoFill, WithoutARewardedVideoToShowNoRefillIsOffered) {
    scene.Load();
    Run(0.6f);
    EmptyTheField(0);
    Run(1.0f);
    EXPECT_FALSE(Named("RefillBtn").activeInHierarchy());
}

}  // namespace
}  // namespace game
