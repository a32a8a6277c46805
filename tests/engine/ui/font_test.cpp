// The game's font drawn with stb_truetype: the sizes the UI lays out with, lines, wrapping, alignment
// and kerning, use from two threads; a font file that is not the shipped one, refused with a reason;
// and a font file changed on disk during the run, which the game no longer reads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::shared_ptr<Texture> Draw(std::string_view text, int size = 36, int wrap = 0,
                              HorizontalAlign align = HorizontalAlign::Left) {
    return Fonts::Render(size, text, wrap, align);
}

/// The leftmost and rightmost columns with any coverage in rows [top, bottom).
std::pair<int, int> InkColumns(const Texture& t, int top, int bottom) {
    // With no ink in the band these starting values come back unchanged, so right == -1 means
    // "empty" and left is one past the last column.
    int left = t.width(), right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.pixels()
                    [(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4 +
                     3] > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::is_regular_file(Fonts::FontFile())) << Fonts::FontFile(); }
    void TearDown() override { Fonts::SetFontFile({}); }
};

TEST_F(FontTest, SizesMatchWhatTheUiIsLaidOutFor) {
    // The UI's labels are placed by these sizes: the em is the pixel size, a line is the font's
    // ascent, descent and line gap.
    struct Case {
        const char* text;
        int size, width, height;
    };
    for (const Case& c :
         {Case{"Level 12", 36, 152, 42}, Case{"$ 1,234", 56, 216, 66}, Case{"Max", 20, 41, 24},
          Case{"Offline earnings", 40, 317, 47}, Case{"99", 100, 127, 117}}) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
        const auto t = Draw(c.text, c.size);
        ASSERT_NE(t, nullptr);
        // The width may be off by two pixels, but the height must match exactly because stacked
        // lines multiply it.
        EXPECT_NEAR(t->width(), c.width, 2);
        EXPECT_EQ(t->height(), c.height);
    }
    {
        Log::Capture log;  // 40 000 pixels wide: more than a texture can be
        EXPECT_EQ(Draw(std::string(40, 'W'), 2048), nullptr);
        EXPECT_TRUE(log.Contains("error: cannot render the text 'WWWW"));
        EXPECT_TRUE(log.Contains("pixels, more than 16384 a side"));
    }
    // The outer sizes lie outside the accepted range and must still give a texture. The bound of
    // 4096 leaves a line at the largest em twice that em in height.
    for (const int size : {-5, 0, 1, 5000}) {
        SCOPED_TRACE(size);
        const auto t = Draw("Level", size);  // clamped to 1..2048 pixels
        ASSERT_NE(t, nullptr);
        EXPECT_LE(t->height(), 2 * 2048);
    }
}

TEST_F(FontTest, GlyphsAreWhiteWithTheirCoverageInAlpha) {
    const auto t = Draw("Level 12");
    ASSERT_NE(t, nullptr);
    int solid = 0, partial = 0;
    for (size_t i = 0; i < t->pixels().size(); i += 4) {
        // The AND of three bytes is 255 only when each of them is 255. Pixels with zero alpha are
        // held to it too, so the colour is white even where nothing is drawn.
        EXPECT_EQ(t->pixels()[i] & t->pixels()[i + 1] & t->pixels()[i + 2], 255);
        const uint8_t a = t->pixels()[i + 3];
        solid += a == 255;
        partial += a > 0 && a < 255;
    }
    EXPECT_GT(solid, 100) << "the stems are covered";
    EXPECT_GT(partial, 50) << "the edges are smoothed";
    // The text sits within its lines: nothing above the ascent, nothing in the first column of "L".
    EXPECT_EQ(InkColumns(*t, 0, 3).second, -1) << "no ink in the top rows";
}

TEST_F(FontTest, LinesWrapAtSpacesAndAlign) {
    const auto one = Draw("Offline");
    const auto word = Draw("earnings");
    ASSERT_TRUE(one && word);
    // The height of a one-line texture is the unit for the line counts below, so a three-line text
    // must be exactly three times as tall.
    const int line = one->height();
    struct Case {
        const char* text;
        int wrap, lines, width;  // width 0: no more than the wrap width
    };
    // The width of 10 is narrower than either word, so the text breaks at its space and each word
    // sticks out whole. The doubled newline must keep its empty line, which gives three lines for
    // two words.
    for (const Case& c : {Case{"Offline\nearnings", 0, 2, std::max(one->width(), word->width())},
                          Case{"Offline earnings", 0, 1, 0}, Case{"Offline earnings", 10000, 1, 0},
                          Case{"Offline earnings", 10, 2, std::max(one->width(), word->width())},
                          Case{"Offline earnings while you were away", 300, 3, 0},
                          Case{"Offline\n\nearnings", 0, 3, std::max(one->width(), word->width())}}) {
        SCOPED_TRACE(std::string(c.text) + " wrapped at " + std::to_string(c.wrap));
        const auto t = Draw(c.text, 36, c.wrap);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->height(), c.lines * line);
        // A case with both width and wrap at 0 has only its height checked.
        if (c.width) {
            EXPECT_NEAR(t->width(), c.width, 1) << "a word wider than the width keeps its own line";
        } else if (c.wrap) {
            EXPECT_LE(t->width(), c.wrap);
        }
    }
    // The short first line against the left edge, the middle or the right edge of the long one.
    struct Aligned {
        HorizontalAlign align;
        float where;  // of the short line's middle, as a fraction of the texture's width
    };
    for (const Aligned& a : {Aligned{HorizontalAlign::Left, 0.1f}, Aligned{HorizontalAlign::Center, 0.5f},
                             Aligned{HorizontalAlign::Right, 0.9f}}) {
        SCOPED_TRACE(static_cast<int>(a.align));
        const auto t = Draw("ii\niiiiiiiiiiiiiiiiiiii", 36, 0, a.align);
        ASSERT_NE(t, nullptr);
        // Only the rows of the first line are scanned, as the long second line would otherwise set
        // both columns.
        const auto [left, right] = InkColumns(*t, 0, line);
        // The middle of the ink is compared as a fraction of the width, so Left accepts 0 to 0.2,
        // Center 0.4 to 0.6 and Right 0.8 to 1.
        EXPECT_NEAR((left + right) * 0.5f / static_cast<float>(t->width()), a.where, 0.1f);
    }
}

TEST_F(FontTest, PairsAreKerned) {
    // Both strings hold three A and three V, so their plain advances add up to the same width. The
    // first has five neighbouring pairs of unlike letters and the second has one, which leaves
    // kerning to explain the difference.
    const auto av = Draw("AVAVAV"), aa = Draw("AAAVVV");
    ASSERT_TRUE(av && aa);
    EXPECT_LT(av->width(), aa->width() - 4) << "A next to V is drawn closer than A next to A";
}

TEST_F(FontTest, RendersFromAnotherThreadAsOnTheMainOne) {
    const auto here = Draw("Level 12 $ 1,234", 30);
    std::shared_ptr<Texture> there[2];
    std::thread first([&] { there[0] = Draw("Level 12 $ 1,234", 30); });
    std::thread second([&] { there[1] = Fonts::Render(30, "Level 12 $ 1,234", 0, HorizontalAlign::Left); });
    first.join();
    second.join();
    ASSERT_TRUE(here && there[0] && there[1]);
    EXPECT_EQ(there[0]->pixels(), here->pixels());
    EXPECT_EQ(there[1]->width(), here->width());
}

// ---- font files that are not the shipped font ----

std::string Bytes(const fs::path& path) {
    return storetest::ReadBytes(path);
}

struct Damage {
    const char* name;
    std::function<void(std::string& font)> change;  // of the shipped font's bytes
    const char* reason;                             // in the error line
};
// Without this, GoogleTest would describe a failing parameter by the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

class DamagedFont : public FontTest, public ::testing::WithParamInterface<Damage> {
protected:
    storetest::TempDir dir;
};

TEST_P(DamagedFont, SaysWhyOnceAndDrawsNothing) {
    const Damage& d = GetParam();
    const fs::path path = dir.path() / (std::string(d.name) + ".ttf");
    if (std::string(d.name) == "Directory") {
        fs::create_directories(path);
    } else if (std::string(d.name) == "Fifo") {
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (std::string(d.name) != "Missing") {
        std::string font = Bytes(Fonts::FontFile());
        d.change(font);
        std::ofstream(path, std::ios::binary) << font;
    }
    Fonts::SetFontFile(path);
    Log::Capture log;
    EXPECT_EQ(Draw("Level 12", 36, 0, HorizontalAlign::Left), nullptr);
    EXPECT_EQ(Draw("Level 13", 20, 100, HorizontalAlign::Center), nullptr);
    const std::string said = "error: cannot open the font '" + path.string() + "': " + d.reason;
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(said, 0) == 0; }),
              1)
        << (lines.empty() ? std::string("(nothing said)") : lines.front());
    EXPECT_TRUE(log.Contains("; texts draw nothing"));
    Fonts::SetFontFile({});
    EXPECT_NE(Draw("Level 12"), nullptr) << "the shipped font draws again";
}

constexpr const char* kNotTheBytes = "its bytes are not those of the font the game ships";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFont,
    ::testing::Values(
        Damage{"Missing", [](std::string&) {}, "No such file or directory"},
        Damage{"Directory", nullptr, "it is a directory"},
        Damage{"Fifo", nullptr, "it is not a regular file"},
        Damage{"Empty", [](std::string& f) { f.clear(); },
               "it is 0 bytes, not the 759720 of the font the game ships"},
        Damage{"CutInHalf", [](std::string& f) { f.resize(f.size() / 2); },
               "it is 379860 bytes, not the 759720"},
        Damage{"OneByteMore", [](std::string& f) { f.push_back('\0'); },
               "it is 759721 bytes, not the 759720"},
        Damage{"Garbage",
               [](std::string& f) {
                   uint32_t x = 12345;
                   for (char& c : f) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
               },
               kNotTheBytes},
        // One byte of the glyph table's offset, in the table directory: stb_truetype would read an
        // outline from the wrong place.
        Damage{"OneByteChanged", [](std::string& f) { f[12 + 16 * 5 + 9] ^= 0x40; }, kNotTheBytes},
        Damage{"TwoBytesSwapped", [](std::string& f) { std::swap(f[f.size() / 3], f[f.size() / 3 + 1]); },
               kNotTheBytes}),
    [](const auto& info) { return std::string(info.param.name); });

// The font is read whole the first time a text is drawn: cut short, overwritten or removed while the
// game runs, the file no longer reaches it (a mapped file cut short ended the process with SIGBUS at the
// next glyph read from the lost pages). Every text, also one with glyphs not drawn before, is drawn as
// from the intact font.
TEST_F(FontTest, AFontChangedOnDiskDuringTheRunKeepsDrawing) {
    storetest::TempDir dir;
    const fs::path path = dir.path() / "DejaVuSans.ttf";
    const std::string intact = Bytes(Fonts::FontFile());
    std::ofstream(path, std::ios::binary) << intact;
    const char* const texts[] = {"Offline earnings", "$ 1,234 WAVY", "Max 99 %"};
    std::vector<std::vector<uint8_t>> expected;
    for (const char* text : texts) expected.push_back(Draw(text, 48)->pixels());

    Fonts::SetFontFile(path);
    ASSERT_NE(Draw("Level 12"), nullptr);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"cut short", [&] { fs::resize_file(path, 4096); }},
        {"overwritten in place",
         [&] {
             std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
             file << std::string(intact.size(), '\x5A');
         }},
        {"removed", [&] { fs::remove(path); }},
    };
    Log::Capture log;
    for (size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE(changes[i].name);
        changes[i].apply();
        const auto t = Draw(texts[i], 48);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pixels(), expected[i]);
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
}  // namespace engine
