// What canvases hand to the renderer: which graphics draw, in which order, with which colour, corners,
// texture coordinates and radial fill.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/paint_ahead.h"
#include "engine/ui/sprite.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::Placement;
using testing::RecordingSink;
using testing::UiFixture;

/// Images tagged by their red channel, so the drawn order can be read back.
Image& Tagged(UiFixture& ui, const char* name, float tag, Transform* parent = nullptr) {
    Image& image = ui.AddImage(name, Placement{}, parent);
    // Only red carries the tag. Tests that read tags back must leave red alone; changes to alpha
    // do no harm.
    image.color = Vector4(tag, 1.0f, 1.0f, 1.0f);
    return image;
}

// Returns the red channels in drawn order. The tests compare them exactly, which works because red
// reaches the quad unchanged.
std::vector<float> Tags(const std::vector<Quad2D>& quads) {
    std::vector<float> tags;
    for (const Quad2D& q : quads) tags.push_back(q.color.r);
    return tags;
}

// The first canvas draws a parent, its child, then the next sibling: 0.1, 0.2, 0.3. The second
// canvas then moves as a block, in front of or behind these, according to its sortingOrder.
TEST(CanvasDraw, BackToFrontInHierarchyOrderAndCanvasSortingOrder) {
    UiFixture ui;
    Image& panel = Tagged(ui, "Panel", 0.1f);
    Tagged(ui, "Title", 0.2f, &panel.transform());
    Tagged(ui, "Hud", 0.3f);
    panel.gameObject().AddComponent<Text>();  // no text: draws nothing
    EXPECT_EQ(Tags(ui.Draw()), (std::vector<float>{0.1f, 0.2f, 0.3f}));

    GameObject& overlayObject = CreateUiObject(ui.scene, "Overlay").gameObject();
    Canvas& overlay = overlayObject.AddComponent<Canvas>();
    Tagged(ui, "Ad", 0.9f, &overlayObject.transform());
    overlay.sortingOrder = -1;  // behind the first canvas although later in the hierarchy
    EXPECT_EQ(Tags(ui.Draw()), (std::vector<float>{0.9f, 0.1f, 0.2f, 0.3f}));
    overlay.sortingOrder = 0;  // equal orders: hierarchy order
    EXPECT_EQ(Tags(ui.Draw()), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.9f}));

    // Drawing through one canvas directly leaves out the others, so the single 0.9 shows that
    // merging the canvases is not done by Canvas::Draw.
    RecordingSink one;
    overlay.Draw(one);
    EXPECT_EQ(Tags(one.quads), (std::vector<float>{0.9f})) << "a canvas draws only itself";
}

// One way of hiding things, applied to a fixed scene: Parent (0.1) with Child (0.2) inside it, and
// Other (0.3) beside it. The drawn field lists the tags that must remain, in drawing order.
struct HiddenCase {
    const char* name;
    std::function<void(UiFixture&, Image& parent, Image& child)> hide;
    std::vector<float> drawn;
};

void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class HiddenGraphics : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenGraphics, DrawNothing) {
    const HiddenCase& c = GetParam();
    UiFixture ui;
    Image& parent = Tagged(ui, "Parent", 0.1f);
    Image& child = Tagged(ui, "Child", 0.2f, &parent.transform());
    Tagged(ui, "Other", 0.3f);
    // Nothing but this call stands between the full scene and the draw; no frame is run by the
    // test in between, so a row's change has to show at once.
    c.hide(ui, parent, child);
    EXPECT_EQ(Tags(ui.Draw()), c.drawn);
}

// The tags left tell how far a change reaches: {0.3} means the parent's whole subtree is gone,
// {0.2, 0.3} only the parent's own quad. Disabling an Image does the latter, while disabling a
// nested Canvas on the same object does the former.
const HiddenCase kHidden[] = {
    {"InactiveObjectHidesItsSubtree",
     [](UiFixture&, Image& p, Image&) { p.gameObject().SetActive(false); },
     {0.3f}},
    {"InactiveChildOnly",
     [](UiFixture&, Image&, Image& c) { c.gameObject().SetActive(false); },
     {0.1f, 0.3f}},
    {"DisabledImageKeepsItsChildren",
     [](UiFixture&, Image& p, Image&) { p.SetEnabled(false); },
     {0.2f, 0.3f}},
    {"DisabledCanvasDrawsNothing", [](UiFixture& ui, Image&, Image&) { ui.canvas.SetEnabled(false); }, {}},
    {"InactiveCanvasDrawsNothing",
     [](UiFixture& ui, Image&, Image&) { ui.canvas.gameObject().SetActive(false); },
     {}},
    {"DisabledNestedCanvasHidesItsSubtree",
     [](UiFixture&, Image& p, Image&) { p.gameObject().AddComponent<Canvas>().SetEnabled(false); },
     {0.3f}},
    {"EnabledNestedCanvasIsPartOfTheCanvas",
     [](UiFixture&, Image& p, Image&) { p.gameObject().AddComponent<Canvas>(); },
     {0.1f, 0.2f, 0.3f}},
    {"DestroyedImageStopsDrawingAtOnce",
     [](UiFixture& ui, Image&, Image& c) { ui.scene.Destroy(c); },
     {0.1f, 0.3f}},
    {"TransparentGroupDrawsNothing",
     [](UiFixture&, Image& p, Image&) { p.gameObject().AddComponent<CanvasGroup>().alpha = 0.0f; },
     {0.3f}},
};

// Each row's name becomes part of the test name, so a new row needs a unique one without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, HiddenGraphics, ::testing::ValuesIn(kHidden),
                         [](const auto& info) { return std::string(info.param.name); });

// The panel's alpha is 1 × 0.5 × 0.5 = 0.25 and the coin's 0.8 × 0.5 × 0.5 = 0.2. If the disabled
// group counted, its alpha of 0 would remove the coin's quad and the size check would fail.
TEST(CanvasDraw, GroupAlphasMultiplyIntoTheColour) {
    UiFixture ui;
    Image& panel = Tagged(ui, "Panel", 0.1f);
    Image& coin = Tagged(ui, "Coin", 0.2f, &panel.transform());
    coin.color.a = 0.8f;
    ui.canvas.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    panel.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    CanvasGroup& off = coin.gameObject().AddComponent<CanvasGroup>();
    off.alpha = 0.0f;
    off.SetEnabled(false);  // a disabled group counts for nothing
    const std::vector<Quad2D> quads = ui.Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.25f);
    EXPECT_FLOAT_EQ(quads[1].color.a, 0.2f);
    EXPECT_FLOAT_EQ(quads[1].color.r, 0.2f) << "colour itself untouched";
}

TEST(CanvasDraw, QuadsCarryTheDrawnCornersAndTheSprite) {
    UiFixture ui;
    Placement p;
    p.sizeDelta = Vector2(100.0f, 50.0f);
    Image& image = ui.AddImage("Picture", p);
    // The scale works about the centre (270, 600): 100 × 50 becomes 120 × 60, which gives x from
    // 210 to 330 and y from 570 to 630.
    image.transform().SetLocalScale(Vector3(1.2f, 1.2f, 1.0f));  // mid-pop
    const auto atlas = std::make_shared<Texture>(64, 32);
    // The region starts at x 16, y 0 and is 32 × 16 in a 64 × 32 texture: u runs from 16/64 = 0.25
    // to 48/64 = 0.75, v from 0 to 16/32 = 0.5. Texture rows count from the top while the canvas's
    // y points up, so the bottom-left corner has the larger v.
    image.sprite = Sprite::Region(atlas, 16, 0, 32, 16);
    const std::vector<Quad2D> quads = ui.Draw();
    ASSERT_EQ(quads.size(), 1u);
    const Quad2D& q = quads[0];
    ExpectNear(q.corners[0], {210, 570}, "bottom-left");
    ExpectNear(q.corners[1], {330, 570}, "bottom-right");
    ExpectNear(q.corners[2], {330, 630}, "top-right");
    ExpectNear(q.corners[3], {210, 630}, "top-left");
    EXPECT_EQ(q.texture, atlas);
    ExpectNear(q.uvMin, {0.25f, 0.5f}, "uv of the bottom-left corner");
    ExpectNear(q.uvMax, {0.75f, 0.0f}, "uv of the top-right corner");
    // An image without a radial fill carries 1, the same value as a full sweep.
    EXPECT_EQ(q.radialFill, 1.0f);

    image.sprite = Sprite{};
    // at() throws on an empty list, so a missing quad fails the test instead of reading past the
    // end.
    EXPECT_EQ(ui.Draw().at(0).texture, nullptr) << "no sprite: plain colour";
}

TEST(CanvasDraw, RadialFillQuadCarriesTheFillAmount) {
    UiFixture ui;
    Image& sweep = ui.AddImage("CountDown", Placement{});
    sweep.sprite = Sprite::Whole(MakeRingTexture(64, 8));
    sweep.fillMethod = FillMethod::Radial360;
    // Amounts outside 0 to 1 are clamped in the quad: 1.5 is drawn as 1 and -0.5 as 0. An amount
    // of 0 still yields a quad, as the size check in the loop demands.
    const struct {
        float amount;
        float drawn;
    } cases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        sweep.fillAmount = c.amount;
        const std::vector<Quad2D> quads = ui.Draw();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].radialFill, c.drawn) << "fillAmount " << c.amount;
    }
    sweep.fillMethod = FillMethod::None;
    sweep.fillAmount = 0.25f;
    EXPECT_EQ(ui.Draw().at(0).radialFill, 1.0f) << "the fill counts only with the radial method";
}

// The object is created without a RectTransform; adding the Image must supply one. Its default
// rect is centred on the canvas, so the bottom-left corner is (270 - 50, 600 - 50) = (220, 550).
TEST(CanvasDraw, AGraphicOnAPlainObjectBringsItsRectTransform) {
    UiFixture ui;
    GameObject& plain = ui.scene.CreateObject("Plain", &ui.canvas.transform());
    Image& image = plain.AddComponent<Image>();
    ASSERT_NE(image.rectTransform(), nullptr);
    const std::vector<Quad2D> quads = ui.Draw();
    ASSERT_EQ(quads.size(), 1u);
    ExpectNear(quads[0].corners[0], {220, 550}, "a default 100 x 100 rect at the centre");
}

TEST(CanvasDraw, EachLevelIsLaidOutInItsParentsFrameAndAPlainObjectHasNone) {
    UiFixture ui;
    Placement stretched;
    stretched.anchorMin = Vector2(0.0f);
    stretched.anchorMax = Vector2(1.0f);
    stretched.pivot = Vector2(0.0f);
    stretched.sizeDelta = Vector2(-40.0f, -100.0f);
    RectTransform& panel = ui.Add("Panel", stretched);  // 500 x 1100 from the bottom-left corner
    GameObject& plain = ui.scene.CreateObject("Plain", &panel.transform());
    // The panel's pivot is its bottom-left corner at the canvas origin, so the plain object sits
    // at (10, 20). It has no rect to stretch in, so Inner's sizeDelta of 30 × 40 is its whole
    // size, giving (-5, 0) to (25, 40) about that point.
    plain.transform().SetLocalPosition(Vector3(10.0f, 20.0f, 0.0f));
    Placement filling;
    filling.anchorMin = Vector2(0.0f);
    filling.anchorMax = Vector2(1.0f);
    filling.sizeDelta = Vector2(30.0f, 40.0f);
    Image& inner = ui.AddImage("Inner", filling, &plain.transform());
    Placement corner;
    // Anchors and pivot all at the top-right tie the leaf's corner to the panel's at (500, 1100);
    // its 50 × 50 size puts the opposite corner at (450, 1050).
    corner.anchorMin = corner.anchorMax = corner.pivot = Vector2(1.0f);
    corner.sizeDelta = Vector2(50.0f);
    Image& leaf = ui.AddImage("Leaf", corner, &panel.transform());

    const std::vector<Quad2D> quads = ui.Draw();
    ASSERT_EQ(quads.size(), 2u);
    ExpectNear(quads[0].corners[0], {-5, 0}, "stretched in nothing: its own 30 x 40 about the plain object");
    ExpectNear(quads[0].corners[2], {25, 40}, "the inner rect's top-right corner");
    ExpectNear(quads[1].corners[0], {450, 1050}, "in the panel's top-right corner");
    ExpectNear(quads[1].corners[2], {500, 1100}, "the panel's own top-right corner");
    // The walk agrees with each object asking its ancestors itself.
    for (const Image* image : {&inner, &leaf}) {
        const UiRect own = image->rectTransform()->ScreenRect();
        // Inner is quad 0 because its parent, the plain object, was added to the panel before
        // Leaf.
        const size_t i = image == &inner ? 0 : 1;
        ExpectNear(quads[i].corners[0], own.min, image->name().c_str());
        ExpectNear(quads[i].corners[2], own.max(), image->name().c_str());
    }
}

TEST(ProceduralSprites, ShapesAreWhiteWithCoverageInAlpha) {
    // Pixels are stored row by row with four bytes each, alpha last. In a 32-wide texture, (16, 1)
    // is byte (1 × 32 + 16) × 4 + 3 = 195.
    const auto alphaAt = [](const Texture& t, int x, int y) {
        return t
            .pixels()[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4 +
                      3];
    };
    const auto disc = MakeCircleTexture(32);
    EXPECT_EQ(alphaAt(*disc, 16, 16), 255);
    EXPECT_EQ(alphaAt(*disc, 0, 0), 0);
    // Byte 0 is the red of the corner pixel, whose alpha was just found to be 0: the colour stays
    // white even where the shape is fully transparent.
    EXPECT_EQ(disc->pixels()[0], 255) << "white";
    const auto ring = MakeRingTexture(32, 4);
    EXPECT_EQ(alphaAt(*ring, 16, 16), 0) << "a hole in the middle";
    // Row 1 lies within the ring's 4-pixel band at the top, while the centre, 16 pixels from the
    // edge, lies inside the hole.
    EXPECT_EQ(alphaAt(*ring, 16, 1), 255);
    const auto box = MakeRoundedRectTexture(40, 20, 8);
    EXPECT_EQ(alphaAt(*box, 0, 0), 0) << "rounded corner";
    EXPECT_EQ(alphaAt(*box, 20, 0), 255) << "straight edge";
    EXPECT_EQ(MakeCircleTexture(0)->width(), 1) << "a size below 1 counts as 1";
}

// What the window paints while it opens is what its first frame shows, and nothing the UI hides.
TEST(PaintUiAhead, PaintsTheActiveUisPicturesAndTextsAndNothingHidden) {
    // Every picture gets a texture of its own, so each painted() flag answers for one image alone.
    // The two hidden ones cover a disabled component and an inactive ancestor.
    UiFixture ui;
    Placement p;
    Image& shown = ui.AddImage("Shown", p);
    shown.sprite = Sprite::Whole(MakeRoundedRectTexture(40, 20, 8));
    Image& switchedOff = ui.AddImage("SwitchedOff", p);
    switchedOff.sprite = Sprite::Whole(MakeCircleTexture(16));
    switchedOff.SetEnabled(false);
    RectTransform& closedPanel = ui.Add("ClosedPanel", p);
    Image& inPanel = ui.AddImage("InPanel", p, &closedPanel.transform());
    inPanel.sprite = Sprite::Whole(MakeRingTexture(16, 2));
    closedPanel.gameObject().SetActive(false);
    Text& label = ui.Add("Label", p).gameObject().AddComponent<Text>();
    label.text = "Level 3";

    PaintUiAhead(ui.scene);
    EXPECT_TRUE(shown.sprite.texture->painted());
    EXPECT_FALSE(switchedOff.sprite.texture->painted());
    EXPECT_FALSE(inPanel.sprite.texture->painted());
    // Holding this pointer keeps the first texture alive, so a text rendered anew could not get
    // the same address and slip past the comparison after the draw.
    const std::shared_ptr<const Texture> rendered = label.texture();
    ASSERT_NE(rendered, nullptr);
    ui.Draw();
    EXPECT_EQ(label.texture(), rendered) << "drawing it does not render the text again";
}

}  // namespace
}  // namespace engine
