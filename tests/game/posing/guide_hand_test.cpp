// The guide hand: the offset scaled to the screen, the place beside the right-hand marker, the log
// lines of a show, the pop, the sweep that ends where it began, and the hide.
#include "game/posing/guide_hand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/math/vector_text.h"
#include "engine/ui/image.h"
#include "tests/game/posing/aids_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using testing::kFrame;

// The marker is mid-screen, so the hand's expected place is simply half the screen size plus the
// scaled offset. The hand and its image are separate rects because the pop scales the parent while
// the sweep moves the child.
class GuideHandTest : public testing::AidsFixture {
protected:
    GuideHandTest() {
        GameObject& camera = Object("Main Camera", {0.0f, 1.0f, 5.0f});
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();  // looks along -z: "RHSphere" below is mid-screen
        rightHand = &Object("RHSphere", {0.0f, 1.0f, 0.0f});
        // A second marker for the creation test, which presets it as the wrong target.
        Object("LHSphere", {-0.5f, 1.0f, 0.0f});
        engine::RectTransform& handRect = UiObject("GuideHand");
        engine::RectTransform& imageRect = UiObject("HandImage", &handRect.transform());
        imageRect.gameObject().AddComponent<engine::Image>();
        image = &imageRect;
        handObject = &handRect.gameObject();
        hand = &handObject->AddComponent<GuideHand>();
        // Set before Load(), because creation scales this value in place for the current screen.
        hand->offset = Vector2(100.0f, 50.0f);
    }

    [[nodiscard]] float Scale() const { return handObject->transform().localScale().x; }
    // Compares whole lines and returns the first match, or -1 if there is none. A test that looks
    // at a second show must clear the log first, or it finds the line of the earlier one.
    [[nodiscard]] int LineIndex(const std::string& line) const {
        const std::vector<std::string> lines = log.lines();
        const auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
    }

    GameObject* rightHand = nullptr;
    GameObject* handObject = nullptr;
    engine::RectTransform* image = nullptr;
    GuideHand* hand = nullptr;
};

struct ScreenCase {
    int width;
    int height;
    Vector2 offset;  // the scene's (100, 50) as scaled for this screen
};
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.width << " x " << c.height;
}

class GuideHandOnScreen : public GuideHandTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(GuideHandOnScreen, ScalesTheOffsetAndStandsThatFarFromTheRightHand) {
    const ScreenCase c = GetParam();
    // The size has to be set before Load(): the offset is scaled once at creation, as the checks
    // directly after it show.
    screen.SetSize(c.width, c.height);
    scene.Load();
    EXPECT_NEAR(hand->offset.x, c.offset.x, 1e-3f);
    EXPECT_NEAR(hand->offset.y, c.offset.y, 1e-3f);

    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    const Vector3 at = handObject->transform().position();
    // On 1080 x 2400 this is 540 + 100 = 640 across and 1200 + 50 = 1250 up.
    EXPECT_NEAR(at.x, c.width / 2.0f + c.offset.x, 1e-2f);
    EXPECT_NEAR(at.y, c.height / 2.0f + c.offset.y, 1e-2f);

    // Moves the marker while the hand is showing. A hand that followed it would leave the x it had
    // at the show.
    rightHand->transform().SetPosition({0.5f, 1.0f, 0.0f});
    Run(0.5f);
    EXPECT_NEAR(handObject->transform().position().x, at.x, 1e-2f) << "placed once per show";
}

// The first row is the size at which the offset stays as it is. At 720 x 1600 both sides shrink to
// two thirds, so only the last row tells the ratios apart: x follows the height, 100 * 1920 / 2400
// = 80, and y follows the width, which is unchanged.
INSTANTIATE_TEST_SUITE_P(Screens, GuideHandOnScreen,
                         ::testing::Values(ScreenCase{1080, 2400, {100.0f, 50.0f}},
                                           ScreenCase{720, 1600, {200.0f / 3.0f, 100.0f / 3.0f}},
                                           ScreenCase{1080, 1920, {80.0f, 50.0f}}));

TEST_F(GuideHandTest, CreationHidesItAndAlwaysPointsAtTheRightHandMarker) {
    // Preset to the left marker, so the test fails if creation merely fills in an empty reference
    // instead of replacing whatever is there.
    hand->worldPos = scene.Find("LHSphere");
    scene.Load();
    EXPECT_FALSE(handObject->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(hand->worldPos.get(), rightHand);
}

TEST_F(GuideHandTest, AShowLogsTheMarkerNumberThenTheHandImagesAnchoredPosition) {
    scene.Load();
    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    const int marker = LineIndex("7777777777");
    // Must stop here when the line is missing: marker would be -1, and marker + 1 would then be 0,
    // a valid index.
    ASSERT_GE(marker, 0);
    // The guide hand is at scale 0 when a show begins: the image lands on its parent's pivot.
    EXPECT_EQ(LineIndex("kkkkk:(0.00, 0.00)"), marker + 1);

    Run(1.0f);  // popped to scale 1 at (640, 1250); the world origin is then far down to the left
    // LineIndex returns the first match, so the lines of the first show have to go before the
    // second is checked.
    log.Clear();
    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    // With the parent at scale 1, an image put at the world origin is 0 - 640 and 0 - 1250 away
    // from it. The lines must be adjacent, number first.
    EXPECT_EQ(LineIndex("kkkkk:(-640.00, -1250.00)"), LineIndex("7777777777") + 1);
}

TEST_F(GuideHandTest, VectorsAreWrittenWithTwoDecimals) {
    // The rows cover the edges of the format: negative zero loses its sign, 12.345 rounds up to
    // 12.35, and a million is written out with neither exponent nor separators.
    const struct {
        Vector2 v;
        const char* text;
    } cases[] = {
        {{0.0f, 0.0f}, "(0.00, 0.00)"},         {{-0.0f, -0.0f}, "(0.00, 0.00)"},
        {{120.0f, 0.0f}, "(120.00, 0.00)"},     {{12.345f, -3.0f}, "(12.35, -3.00)"},
        {{-0.5f, 1e6f}, "(-0.50, 1000000.00)"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ToText(c.v), c.text);
}

TEST_F(GuideHandTest, PopsThenSweepsOutAndBackTwiceEndingWhereItBegan) {
    scene.Load();
    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    const Vector2 start = image->anchoredPosition();
    float peakScale = 0.0f;
    std::vector<float> xs;
    // Samples every frame, because the overshoot of the pop and the turning points of the sweep
    // would be missed by looking only at the end.
    for (int i = 0; i < 260; ++i) {  // 4.33 s
        Run(kFrame);
        peakScale = std::max(peakScale, Scale());
        xs.push_back(image->anchoredPosition().x);
        EXPECT_NEAR(image->anchoredPosition().y, start.y, 1e-3f);
    }
    // The pop overshoots to 1.1 before it settles at exactly 1.
    EXPECT_NEAR(peakScale, 1.1f, 1e-3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    int outs = 0;
    // Counts the local peaks near the full reach of 120. The loop leaves out the first and last
    // samples because each test needs a neighbour on both sides.
    for (size_t i = 1; i + 1 < xs.size(); ++i)
        if (xs[i] > 119.0f && xs[i] >= xs[i - 1] && xs[i] >= xs[i + 1]) ++outs;
    EXPECT_EQ(outs, 2) << "out, back, out, back";
    EXPECT_LE(*std::max_element(xs.begin(), xs.end()), 120.0f + 1e-3f);
    EXPECT_NEAR(xs.back(), start.x, 1e-3f);
}

TEST_F(GuideHandTest, AHideIsAtOnceWhileTheSweepRunsToItsEnd) {
    scene.Load();
    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    const Vector2 start = image->anchoredPosition();
    // Half a second in, the hand is showing and the sweep still has most of its way to go.
    Run(0.5f);
    EventCenter::Broadcast(MyEventType::ShowGuideHand, false);  // a press on a handle
    EXPECT_FALSE(handObject->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);

    float furthest = 0.0f;
    // Four more seconds cover the rest of the sweep. The image must still reach its far point and
    // return although its parent is inactive, and the scale must stay 0, so nothing left of the
    // pop may bring the hand back.
    for (int i = 0; i < 240; ++i) {
        Run(kFrame);
        furthest = std::max(furthest, image->anchoredPosition().x);
    }
    EXPECT_GT(furthest, 119.0f);
    EXPECT_NEAR(image->anchoredPosition().x, start.x, 1e-3f);
    EXPECT_EQ(Scale(), 0.0f);

    EventCenter::Broadcast(MyEventType::ShowGuideHand, false);  // Done, with the hand already gone
    Run(0.3f);
    EXPECT_FALSE(handObject->activeSelf());
    EXPECT_EQ(Scale(), 0.0f);
}

TEST_F(GuideHandTest, WithoutTheRightHandMarkerItSaysSoAndStillShows) {
    // Renamed before Load(), so no object of the expected name exists when the hand looks for it.
    rightHand->SetName("Spare");
    scene.Load();
    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    EXPECT_TRUE(log.Contains("no \"RHSphere\" to point at"));
    EXPECT_TRUE(log.Contains("7777777777"));
    Run(0.4f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(GuideHandTest, ADestroyedGuideHandHearsNothingMore) {
    scene.Load();
    scene.Destroy(*handObject);
    // Lets the destruction finish. If the handler were still registered after it, the broadcast
    // would write the marker number.
    Run(kFrame);
    EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
    EXPECT_FALSE(log.Contains("7777777777"));
}

}  // namespace
}  // namespace game
