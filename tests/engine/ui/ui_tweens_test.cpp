// UI tweens on the tween service: anchored-position sweeps, colour and alpha fades, and how they are
// found and stopped by their targets.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::Placement;
using testing::UiFixture;

// Starts tweens on UI objects, runs frames of 1/60 s and compares the fields they drive and the
// quads drawn from them. Run rounds to whole frames, so 0.5 s is 30 of them. The service is looked
// up in the fixture's scene, so ui has to be declared before tweens.
class UiTweens : public ::testing::Test {
protected:
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) ui.Frame();
    }
    UiFixture ui;
    TweenService& tweens = TweenService::Of(ui.scene);
};

TEST_F(UiTweens, AnchoredPositionMovesTheRectOnTheScreen) {
    Image& hand = ui.AddImage("Hand", Placement{});
    RectTransform& rect = *hand.rectTransform();
    TweenAnchorPos(tweens, rect, {120.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(rect.anchoredPosition().x, 60.0f, 0.5f);
    // The default placement is 100 wide around x = 270, so the left edge starts at 220.
    EXPECT_NEAR(ui.Draw().at(0).corners[0].x, 220.0f + 60.0f, 0.5f) << "drawn where it is";
    Run(0.6f);
    ExpectNear(rect.anchoredPosition(), {120, 0}, "at the end");

    // The guide hand's sweep: out and back twice, ending where it began.
    TweenAnchorPosX(tweens, rect, 240.0f, 1.0f).SetLoops(4, LoopType::Yoyo);
    // Four passes of 1 s go out, back, out, back. At 2.5 s the third is half done, between 120 and
    // 240; the run after it ends at 4.5 s, past the last pass.
    Run(2.5f);
    EXPECT_GT(rect.anchoredPosition().x, 125.0f) << "on its way out again";
    Run(2.0f);
    ExpectNear(rect.anchoredPosition(), {120, 0}, "back at the start");
}

TEST_F(UiTweens, FadesChangeOnlyTheAlpha) {
    Image& coin = ui.AddImage("Coin", Placement{});
    coin.color = Vector4(1.0f, 0.8f, 0.2f, 1.0f);
    TweenFade(tweens, coin, 0.0f, 0.3f);
    CanvasGroup& group = ui.canvas.gameObject().AddComponent<CanvasGroup>();
    TweenFade(tweens, group, 0.5f, 0.3f);
    Run(0.4f);
    // The comparison is exact: a finished fade has to land on its end value and leave red, green
    // and blue untouched.
    EXPECT_EQ(coin.color, Vector4(1.0f, 0.8f, 0.2f, 0.0f));
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    EXPECT_TRUE(ui.Draw().empty()) << "a faded-out coin draws nothing";

    TweenColor(tweens, coin, Vector4(1.0f), 0.2f);
    Run(0.3f);
    EXPECT_EQ(coin.color, Vector4(1.0f));
}

TEST_F(UiTweens, TweensAreFoundByTheirTargets) {
    Image& image = ui.AddImage("Picture", Placement{});
    RectTransform& rect = *image.rectTransform();
    TweenAnchorPos(tweens, rect, {100.0f, 100.0f}, 1.0f);
    TweenFade(tweens, image, 0.0f, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(rect.transform())) << "a rect's tween is its object's";
    // The image has two tweens under different targets. A count of 1 from each call shows that
    // killing the fade left the move running.
    EXPECT_EQ(tweens.KillTarget(image), 1) << "the fade belongs to the image";
    EXPECT_EQ(tweens.KillTarget(image.gameObject(), /*complete=*/true), 1);
    // No frame has run since the tweens began, so the jump to the end comes from the kill with
    // complete set.
    ExpectNear(rect.anchoredPosition(), {100, 100}, "completed to its end");
    EXPECT_FLOAT_EQ(image.color.a, 1.0f) << "the killed fade left the alpha alone";
}

TEST_F(UiTweens, ATweenOfADestroyedObjectStopsSilently) {
    Image& coin = ui.AddImage("Coin", Placement{});
    TweenAnchorPos(tweens, *coin.rectTransform(), {0.0f, 300.0f}, 1.0f);
    TweenFade(tweens, coin, 0.0f, 1.0f);
    Run(0.2f);
    ui.scene.Destroy(coin.gameObject());
    Log::Capture log;
    // Together with the 0.2 s before, this goes past the tweens' length of 1 s, so a tween still
    // alive would have had to finish on the destroyed coin.
    Run(1.0f);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
