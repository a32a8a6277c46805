// Texts rendered with the TrueType font: what is drawn, when the glyphs are rendered again, and what a
// missing font or characters the font lacks do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/font.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Placement;
using testing::UiFixture;

// Renders labels through the UI fixture and checks the resulting textures and quads: position,
// size, colour and whether any pixel has alpha above zero. Most tests change one property of a
// label and ask for its texture again, comparing pointers to see whether the glyphs were rendered
// anew, or widths and heights to see how the layout moved. The chosen font file is shared by the
// whole process, so the test that replaces it puts the shipped one back before it ends.
bool AnyCoverage(const Texture& t) {
    for (size_t i = 3; i < t.pixels().size(); i += 4)
        if (t.pixels()[i] > 0) return true;
    return false;
}

class TextTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing font path shows up as
    // one clear message.
    void SetUp() override {
        ASSERT_FALSE(Fonts::FontFile().empty()) << "the font ships in the resource folder";
    }
    // The box is 300 by 100 around (270, 600), so it spans 120–420 across and 550–650 up; the
    // position checks below rest on these edges.
    Text& Label(const std::string& text, TextAnchor alignment = TextAnchor::MiddleCenter) {
        Placement p;
        p.sizeDelta = Vector2(300.0f, 100.0f);
        Text& label = ui.Add("Label", p).gameObject().AddComponent<Text>();
        label.text = text;
        label.alignment = alignment;
        return label;
    }
    // GoogleTest builds a new fixture object for each test, so labels do not carry over between
    // tests.
    UiFixture ui;
};

TEST_F(TextTest, RendersTheGlyphsIntoATextureDrawnInItsRect) {
    Text& label = Label("Level 12");
    label.color = Vector4(1.0f, 0.9f, 0.1f, 1.0f);
    const std::vector<Quad2D> quads = ui.Draw();
    ASSERT_EQ(quads.size(), 1u);
    const Quad2D& q = quads[0];
    ASSERT_NE(q.texture, nullptr);
    EXPECT_TRUE(AnyCoverage(*q.texture));
    EXPECT_EQ(q.color, label.color);
    const Vector2 size(static_cast<float>(q.texture->width()), static_cast<float>(q.texture->height()));
    EXPECT_GT(size.x, size.y) << "a line of text is wider than tall";
    EXPECT_LT(size.x, 300.0f);
    // Centred in its rect (centre 270, 600), one texel a pixel.
    EXPECT_NEAR((q.corners[0].x + q.corners[2].x) * 0.5f, 270.0f, 1e-3f);
    // Corners 0 and 2 are opposite ones, lower left and upper right, so their average is the
    // quad's centre and their difference its size.
    EXPECT_NEAR((q.corners[0].y + q.corners[2].y) * 0.5f, 600.0f, 1e-3f);
    EXPECT_NEAR(q.corners[2].x - q.corners[0].x, size.x, 1e-3f);
}

TEST_F(TextTest, SizesTakenInTurnEachRenderAsTheirOwn) {
    // One font file serves every size: going back to a size gives the very same glyphs.
    const auto small = Fonts::Render(20, "Level 12", 0, HorizontalAlign::Center);
    const auto large = Fonts::Render(40, "Level 12", 0, HorizontalAlign::Center);
    const auto again = Fonts::Render(20, "Level 12", 0, HorizontalAlign::Center);
    ASSERT_TRUE(small && large && again);
    EXPECT_NEAR(static_cast<float>(large->height()) / static_cast<float>(small->height()), 2.0f, 0.2f);
    EXPECT_NEAR(static_cast<float>(large->width()) / static_cast<float>(small->width()), 2.0f, 0.2f);
    EXPECT_EQ(again->width(), small->width());
    EXPECT_EQ(again->height(), small->height());
    EXPECT_EQ(again->pixels(), small->pixels());
}

// The block's upper right corner meets 270 + 150 = 420 and 600 + 50 = 650; its lower left corner
// meets 120 and 550. Using at(0) makes an empty draw list throw instead of reading past its end.
TEST_F(TextTest, AlignmentPutsTheBlockAgainstTheRectsEdges) {
    Text& label = Label("99", TextAnchor::UpperRight);
    Quad2D q = ui.Draw().at(0);
    EXPECT_NEAR(q.corners[2].x, 420.0f, 1e-3f);
    EXPECT_NEAR(q.corners[2].y, 650.0f, 1e-3f);
    label.alignment = TextAnchor::LowerLeft;
    q = ui.Draw().at(0);
    EXPECT_NEAR(q.corners[0].x, 120.0f, 1e-3f);
    EXPECT_NEAR(q.corners[0].y, 550.0f, 1e-3f);
}

// An unchanged texture pointer means the glyphs were reused. The object's own scale just stretches
// the quad, unlike the canvas scale, which does call for new glyphs.
TEST_F(TextTest, GlyphsAreRenderedAgainOnlyWhenTheTextOrSizeChanges) {
    Text& label = Label("1000");
    const auto first = label.texture();
    ASSERT_NE(first, nullptr);
    label.color = Vector4(1.0f, 0.0f, 0.0f, 0.5f);
    label.transform().SetLocalScale(Vector3(1.2f));
    ui.Draw();
    EXPECT_EQ(label.texture(), first) << "colour and scale need no new glyphs";
    label.text = "1300";
    const auto second = label.texture();
    EXPECT_NE(second, first);
    label.fontSize = 48;
    const auto bigger = label.texture();
    EXPECT_NE(bigger, second);
    EXPECT_GT(bigger->height(), second->height());
    label.text.clear();
    EXPECT_EQ(label.texture(), nullptr);
    EXPECT_TRUE(ui.Draw().empty()) << "an empty text draws nothing";
}

TEST_F(TextTest, CharactersTheFontLacksAndMalformedBytesAreLeftOut) {
    Text& label = Label("AB");
    const int plainWidth = label.texture()->width();
    // The literal is split because a hex escape takes in as many hex digits as follow, and 'B' is
    // one: "\xa1B" would be a single escape.
    label.text =
        "A\xe5\x85\xb3\xe5\x8d\xa1"
        "B";  // two CJK ideographs DejaVu does not have
    ASSERT_NE(label.texture(), nullptr);
    EXPECT_EQ(label.texture()->width(), plainWidth);
    // 0xff does not occur in UTF-8, and 0xc3 starts a two-byte character whose second byte is
    // missing. The decoder must not swallow the 'B' after it, or the width would shrink.
    label.text =
        "A\xff\xc3"
        "B";  // bytes that are no UTF-8
    ASSERT_NE(label.texture(), nullptr);
    EXPECT_EQ(label.texture()->width(), plainWidth);
    label.text = "\xe5\x85\xb3\xe5\x8d\xa1";  // nothing the font has
    EXPECT_EQ(label.texture(), nullptr);
    EXPECT_TRUE(ui.Draw().empty());
}

// The explicit newline is tested without wrapping. With wrapping on, the box's width of 300 is the
// limit for the lines.
TEST_F(TextTest, NewlinesAndWrappingMakeMoreLines) {
    Text& label = Label("Offline earnings");
    const int oneLine = label.texture()->height();
    label.text = "Offline\nearnings";
    EXPECT_GT(label.texture()->height(), oneLine);
    label.text = "Offline earnings while you were away";
    label.wordWrap = true;
    EXPECT_GT(label.texture()->height(), oneLine);
    EXPECT_LE(label.texture()->width(), 300);
}

TEST_F(TextTest, TheCanvasScaleRendersAtScreenPixels) {
    Text& label = Label("Max");
    const int unscaledHeight = label.texture()->height();
    const Vector2 unscaledSize = label.preferredSize();
    ui.canvas.scaleFactor = 2.0f;
    // The texture doubles in pixels while the preferred size stays in canvas units, so layout does
    // not shift with the scale. The tolerances leave room for rounding to whole pixels.
    EXPECT_NEAR(label.texture()->height(), 2 * unscaledHeight, 2) << "twice the pixels, rendered afresh";
    EXPECT_NEAR(label.preferredSize().y, unscaledSize.y, 1.0f) << "about the same size in canvas units";
}

// Several draws, a frame and a change of text all need the font here, yet one error line is
// expected. The capture starts before the first draw so that this line is in it.
TEST(TextFont, AMissingFontGivesOneErrorLineAndDrawsNothing) {
    Fonts::SetFontFile("/nonexistent/posedrop-ui-test/Missing.ttf");
    UiFixture ui;
    Placement p;
    p.sizeDelta = Vector2(300.0f, 100.0f);
    Text& label = ui.Add("Money", p).gameObject().AddComponent<Text>();
    label.text = "1000";
    Log::Capture log;
    EXPECT_TRUE(ui.Draw().empty());
    ui.Frame();
    label.text = "1300";
    EXPECT_TRUE(ui.Draw().empty());
    EXPECT_EQ(label.texture(), nullptr);
    const auto lines = log.lines();
    const auto errors = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("error: cannot open the font '/nonexistent/posedrop-ui-test/Missing.ttf'") == 0;
    });
    EXPECT_EQ(errors, 1) << "once, not each frame or change";
    // The checks above are non-fatal, so this reset runs even when one fails and later tests get
    // the shipped font.
    Fonts::SetFontFile({});  // back to the shipped font
    label.text = "1400";
    EXPECT_EQ(ui.Draw().size(), 1u);
}

// Expects the default path, so it relies on no other font file still being set. The ASSERT guards
// the dereference of the optional.
TEST(TextFont, TheFontIsTheOneShippedInTheResourceFolder) {
    const std::optional<std::filesystem::path> resources = FindResourceFolder();
    ASSERT_TRUE(resources.has_value());
    EXPECT_EQ(Fonts::FontFile(), *resources / "fonts/DejaVuSans.ttf");
    EXPECT_NE(Fonts::Render(24, "Level 1", 0, HorizontalAlign::Left), nullptr);
}

}  // namespace
}  // namespace engine
