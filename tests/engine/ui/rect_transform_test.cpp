// Rect layout on a 540 × 1200 screen: anchors, pivots and sizes, nesting, the transform's scale and
// rotation, screen resizes, moves of the transform to screen points, the canvas's scale factor.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::ExpectNear;
using testing::Placement;
using testing::UiFixture;

// Checks where a RectTransform puts its rect by comparing screen rectangles, centres and corners
// with values worked out by hand for a 540 × 1200 canvas whose origin is at the bottom left. A
// table feeds one parameterised test for plain anchoring, on the canvas or inside a panel. The
// separate tests then change scale, rotation, screen size, parent or world position after the
// object was built and read the result back. Most of them read without drawing first, so the
// getters must reflect a change at once.
struct LayoutCase {
    const char* name;
    bool inPanel;  // under a 200 × 200 panel pinned to the top-right corner, else on the canvas
    Placement placement;
    Vector2 screenMin;
    Vector2 screenSize;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

// For LeftColumnShifted the anchors span the full height, so the size is 80 by 1200 - 200 = 1000.
// The pivot sits at x = 0 + 15 and y = 600 + 30 = 630, halfway up the rect, which puts the lower
// edge at 630 - 500 = 130.
TEST_P(RectLayout, PlacesTheRectOnTheScreen) {
    const LayoutCase& c = GetParam();
    UiFixture ui;
    Transform* parent = nullptr;
    if (c.inPanel) {
        Placement panel;
        // With anchors and pivot in the same corner the panel covers x 340 to 540 and y 1000 to
        // 1200, which is the frame the InPanel cases are measured in.
        panel.anchorMin = panel.anchorMax = panel.pivot = Vector2(1.0f);
        panel.sizeDelta = Vector2(200.0f);
        parent = &ui.Add("Panel", panel).transform();
    }
    RectTransform& rect = ui.Add(c.name, c.placement, parent);
    const UiRect onScreen = rect.ScreenRect();
    ExpectNear(onScreen.min, c.screenMin, "min");
    ExpectNear(onScreen.size, c.screenSize, "size");
    // Local size and screen size agree here because nothing in the table is scaled.
    ExpectNear(rect.size(), c.screenSize, "size()");
    // The transform's world position is the pivot's screen point.
    ExpectNear(Vector2(rect.transform().position()), c.screenMin + c.screenSize * c.placement.pivot, "pivot");
    // Reading the position back must return what was set, whatever the anchors and pivot are.
    ExpectNear(rect.anchoredPosition(), c.placement.anchoredPosition, "anchoredPosition");
}

// Placement fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition.
const LayoutCase kLayouts[] = {
    {"Centred", false, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}}, {220, 575}, {100, 50}},
    {"BottomLeft", false, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {10, 20}, {100, 50}},
    {"TopRight", false, {{1, 1}, {1, 1}, {1, 1}, {200, 80}, {-10, -20}}, {330, 1100}, {200, 80}},
    {"BottomCentre", false, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 100}, {0, 40}}, {120, 40}, {300, 100}},
    {"PivotTopLeftAtCentre",
     false,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {100, 50}, {0, 0}},
     {270, 550},
     {100, 50}},
    {"StretchedFull", false, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {0, 0}, {540, 1200}},
    {"StretchedWithMargins",
     false,
     {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -100}, {0, 0}},
     {20, 50},
     {500, 1100}},
    {"TopBar", false, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0}}, {0, 1080}, {540, 120}},
    {"LeftColumnShifted", false, {{0, 0}, {0, 1}, {0, 0.5f}, {80, -200}, {15, 30}}, {15, 130}, {80, 1000}},
    {"InPanelBottomLeft", true, {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10}}, {350, 1010}, {50, 50}},
    {"InPanelRightHalf", true, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {440, 1000}, {100, 200}},
    {"InPanelCentred",
     true,
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {-30, 5}},
     {390, 1095},
     {40, 20}},
};

INSTANTIATE_TEST_SUITE_P(Table, RectLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// Relies on Placement's defaults, which centre anchors and pivot: on the canvas the box runs from
// {220, 575} to {320, 625} around {270, 600}.
Placement CentredBox() {
    Placement p;
    p.sizeDelta = Vector2(100.0f, 50.0f);
    return p;
}

TEST(RectTransform, ScaleAndRotationOfTheTransformActAboutThePivot) {
    UiFixture ui;
    RectTransform& rect = ui.Add("Pop", CentredBox());
    // The pivot stays at {270, 600} while the box doubles to 200 × 100, so its lower left goes to
    // {170, 550}.
    rect.transform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    UiRect r = rect.ScreenRect();
    ExpectNear(r.min, {170, 550}, "scaled min");
    ExpectNear(r.size, {200, 100}, "scaled size");

    // The scale has to go back to 1 first, or the turned sizes below would be doubled.
    rect.transform().SetLocalScale(Vector3(1.0f));
    rect.transform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
    r = rect.ScreenRect();
    // A quarter turn swaps width and height about the pivot: 270 - 25 = 245 and 600 - 50 = 550.
    ExpectNear(r.min, {245, 550}, "turned min");
    ExpectNear(r.size, {50, 100}, "turned size");
    // The bottom-left corner of a rect turned a quarter counter-clockwise is at the bottom right.
    ExpectNear(Vector2(rect.WorldCorners()[0]), {295, 550}, "turned corner");
}

TEST(RectTransform, ChildrenFollowTheirParentsScale) {
    UiFixture ui;
    RectTransform& panel = ui.Add("Panel", CentredBox());
    Placement child;
    child.sizeDelta = Vector2(20.0f);
    child.anchoredPosition = Vector2(30.0f, 0.0f);
    RectTransform& dot = ui.Add("Dot", child, &panel.transform());
    ExpectNear(dot.ScreenCenter(), {300, 600}, "at rest");
    panel.transform().SetLocalScale(Vector3(2.0f));
    // The child's offset is scaled along with its size: 30 units from the panel's pivot become 60
    // pixels, so 270 + 60 = 330.
    ExpectNear(dot.ScreenCenter(), {330, 600}, "popped");
    // The dot's own scale is untouched; the parent's zero alone collapses it, and then even its
    // own centre is not inside it.
    panel.transform().SetLocalScale(Vector3(0.0f));
    EXPECT_FALSE(dot.ContainsScreenPoint(dot.ScreenCenter())) << "a rect scaled to nothing holds no point";
}

TEST(RectTransform, ScreenPointToLocalInvertsTheDrawnRect) {
    UiFixture ui;
    RectTransform& rect = ui.Add("Box", CentredBox());
    rect.transform().SetLocalScale(Vector3(2.0f, 2.0f, 1.0f));
    const auto local = rect.ScreenPointToLocal({370.0f, 650.0f});
    ASSERT_TRUE(local.has_value());
    // Local points count from the pivot in unscaled units: {370, 650} less {270, 600} is {100,
    // 50}, and half of that is {50, 25}.
    ExpectNear(*local, {50, 25}, "top-right corner");
    // The drawn right edge is at x = 370, so these two points lie one pixel on either side of it.
    EXPECT_TRUE(rect.ContainsScreenPoint({369.0f, 649.0f}));
    EXPECT_FALSE(rect.ContainsScreenPoint({371.0f, 600.0f}));

    rect.transform().SetLocalScale(Vector3(0.0f));
    // A zero scale cannot be undone, so the result is empty instead of a division by zero.
    EXPECT_FALSE(rect.ScreenPointToLocal({270.0f, 600.0f}).has_value());
}

TEST(RectTransform, AScreenResizeKeepsAnchoredPositions) {
    UiFixture ui;
    Placement corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = Vector2(1.0f);
    corner.sizeDelta = Vector2(100.0f);
    corner.anchoredPosition = Vector2(-10.0f, -10.0f);
    RectTransform& badge = ui.Add("Badge", corner);
    Placement inside;
    inside.anchorMin = Vector2(0.0f);
    inside.anchorMax = Vector2(1.0f);
    // Stretched over the badge and 20 units smaller, the icon is 80 × 80 with a margin of 10 on
    // each side.
    inside.sizeDelta = Vector2(-20.0f);
    RectTransform& icon = ui.Add("Icon", inside, &badge.transform());

    ui.screen.SetSize(1080, 2400);
    // Measured from the new corner: 1080 - 10 - 100 = 970 and 2400 - 10 - 100 = 2290.
    ExpectNear(badge.ScreenRect().min, {970, 2290}, "badge stays in the corner");
    ExpectNear(icon.ScreenRect().min, {980, 2300}, "its child moves with it");
    ExpectNear(badge.anchoredPosition(), {-10, -10}, "anchoredPosition holds");
}

TEST(RectTransform, MovingTheTransformToAScreenPointMovesTheRect) {
    UiFixture ui;
    Placement panel;
    panel.anchorMin = panel.anchorMax = Vector2(0.0f);
    panel.sizeDelta = Vector2(300.0f);
    // The pivot is in the middle, so the panel covers 0 to 300 on both axes and its centre, the
    // coin's anchor, is at {150, 150}.
    panel.anchoredPosition = Vector2(150.0f, 150.0f);
    RectTransform& parent = ui.Add("Panel", panel);
    RectTransform& coin = ui.Add("Coin", CentredBox(), &parent.transform());

    // What a flying coin or the guide hand does: its world position is a screen point.
    coin.transform().SetPosition(Vector3(100.0f, 900.0f, 0.0f));
    ExpectNear(coin.ScreenCenter(), {100, 900}, "centre at the point");
    // The point less the anchor: 100 - 150 = -50 and 900 - 150 = 750.
    ExpectNear(coin.anchoredPosition(), {-50, 750}, "read back as anchoredPosition");

    // The layout does not take it back afterwards, and a later anchoredPosition wins again.
    ui.Draw();
    ExpectNear(coin.ScreenCenter(), {100, 900}, "still there after a layout");
    coin.SetAnchoredPosition({0.0f, 0.0f});
    ExpectNear(coin.ScreenCenter(), {150, 150}, "back at the anchor");
}

TEST(RectTransform, ReparentingKeepsTheScreenPlace) {
    UiFixture ui;
    Placement left;
    left.anchorMin = left.anchorMax = Vector2(0.0f, 0.5f);
    left.sizeDelta = Vector2(200.0f);
    left.anchoredPosition = Vector2(100.0f, 0.0f);
    RectTransform& from = ui.Add("From", left);
    RectTransform& to = ui.Add("To", CentredBox());
    RectTransform& item = ui.Add("Item", CentredBox(), &from.transform());
    // Kept as a copy, because the item's parent changes on the next line.
    const Vector2 before = item.ScreenCenter();
    // The true asks for the world position to be kept, so the anchored position must change
    // instead. The item stays at x = 100 while its new anchor is at 270, hence -170.
    item.transform().SetParent(&to.transform(), true);
    ExpectNear(item.ScreenCenter(), before, "same place under the new parent");
    ExpectNear(item.anchoredPosition(), {-170, 0}, "relative to the new parent");
}

TEST(RectTransform, CanvasScaleFactorMapsCanvasUnitsToPixels) {
    UiFixture ui;
    ui.canvas.scaleFactor = 0.5f;  // a layout made for 1080 × 2400 on a 540 × 1200 screen
    Placement corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = Vector2(1.0f);
    corner.sizeDelta = Vector2(200.0f);
    corner.anchoredPosition = Vector2(-40.0f, -40.0f);
    RectTransform& badge = ui.Add("Badge", corner);
    // The canvas is measured in its own units: 540 / 0.5 by 1200 / 0.5.
    ExpectNear(ui.canvas.gameObject().GetComponent<RectTransform>()->size(), {1080, 2400}, "canvas size");
    const UiRect r = badge.ScreenRect();
    // In canvas units the lower left is {1080 - 40 - 200, 2400 - 40 - 200} = {840, 2160}, and the
    // factor of 0.5 turns that into {420, 1080} pixels.
    ExpectNear(r.min, {420, 1080}, "min in pixels");
    ExpectNear(r.size, {100, 100}, "size in pixels");
}

TEST(RectTransform, ObjectsOutsideACanvasHaveNoRootCanvas) {
    UiFixture ui;
    // Created without a parent, so there is no canvas above it. Both lookups must report that as
    // null or empty.
    RectTransform& loose = CreateUiObject(ui.scene, "Loose");
    EXPECT_EQ(loose.rootCanvas(), nullptr);
    EXPECT_FALSE(UiSystem::ScreenPointOf(loose.gameObject()).has_value());
    RectTransform& inside = ui.Add("Inside", CentredBox());
    EXPECT_EQ(inside.rootCanvas(), &ui.canvas);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RectTransform, ANewObjectSitsOnItsAnchorsWhateverItsParentsPivot) {
    testing::UiFixture ui;
    testing::Placement bar;
    bar.anchorMin = Vector2(0.0f, 0.0f);
    bar.anchorMax = Vector2(1.0f, 0.0f);
    // The bar's pivot is at {270, 0}, 100 below its middle. A new child left at the parent's pivot
    // would carry that difference into its anchored position.
    bar.pivot = Vector2(0.5f, 0.0f);  // pinned to the bottom edge
    bar.sizeDelta = Vector2(0.0f, 200.0f);
    RectTransform& parent = ui.Add("Bar", bar);
    RectTransform& child = CreateUiObject(ui.scene, "Label", &parent.transform());
    child.SetAnchors(Vector2(0.0f), Vector2(1.0f));  // stretched over the bar
    child.SetSizeDelta(Vector2(0.0f));
    // Nothing in the test sets this position, so it checks what creation and the change of anchors
    // leave behind. The centre of the stretched label is then that of the 540 × 200 bar.
    EXPECT_EQ(child.anchoredPosition(), Vector2(0.0f));
    EXPECT_NEAR(child.ScreenCenter().x, 270.0f, 1e-3f);
    EXPECT_NEAR(child.ScreenCenter().y, 100.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
