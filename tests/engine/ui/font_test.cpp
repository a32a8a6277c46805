// Fonts drawn with stb_truetype: the sizes the UI lays out with, lines, wrapping, alignment and
// kerning, use from two threads, and font files that are damaged in every way we could think of,
// none of which may crash the game or read past the file.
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

#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "tests/engine/store/store_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Renders short texts through Fonts::Render and judges the returned textures by their size, pixels
// and the log lines that go with them. The first tests use the installed DejaVu Sans as it is. The
// later ones read its bytes, patch chosen fields of its tables through the big-endian helpers,
// write the result to a temporary directory and render from there. A font refused as a whole must
// give null and one error line, while a font with one bad glyph must still draw its other
// characters. The tests skip themselves when DejaVu Sans is missing, since the expected sizes and
// offsets belong to it.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The defaults are what most checks want: 36 pixels, no wrapping, left aligned, the intact font.
// The damaged-font tests pass their own path last.
std::shared_ptr<Texture> Draw(std::string_view text, int size = 36, int wrap = 0,
                              HorizontalAlign align = HorizontalAlign::Left, const fs::path& font = kDejaVu) {
    return Fonts::Render(font, size, text, wrap, align);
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
    void SetUp() override {
        // A skip raised in SetUp also keeps the test's body from running, so the bodies can take
        // the font for granted.
        if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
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
    // Each thread writes its own element, and the main thread reads them only after both joins, so
    // the array needs no lock.
    std::shared_ptr<Texture> there[2];
    std::thread first([&] { there[0] = Draw("Level 12 $ 1,234", 30); });
    std::thread second(
        [&] { there[1] = Fonts::Render({}, 30, "Level 12 $ 1,234", 0, HorizontalAlign::Left); });
    // Both joins come before the first assertion that can leave the test, because destroying a
    // thread that is still joinable ends the process.
    first.join();
    second.join();
    ASSERT_TRUE(here && there[0] && there[1]);
    EXPECT_EQ(there[0]->pixels(), here->pixels());
    // The second thread passed an empty path instead of DejaVu's, and its text is compared by
    // width alone.
    EXPECT_EQ(there[1]->width(), here->width());
}

// ---- damaged font files ----

std::string Bytes(const fs::path& path) {
    return storetest::ReadBytes(path);
}
// Font files are big-endian. Each byte goes through uint8_t first because char may be signed, and
// 0xFF would otherwise widen to 0xFFFFFFFF and spill into the higher bytes. The offset is not
// checked, so callers must stay inside the string.
uint32_t Read32(const std::string& f, size_t at) {
    return (uint32_t{static_cast<uint8_t>(f[at])} << 24) | (uint32_t{static_cast<uint8_t>(f[at + 1])} << 16) |
           (uint32_t{static_cast<uint8_t>(f[at + 2])} << 8) | static_cast<uint8_t>(f[at + 3]);
}
uint16_t Read16(const std::string& f, size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(f[at]) << 8) | static_cast<uint8_t>(f[at + 1]));
}
// High byte first, as the file stores it: 0xFFF0 is written as FF F0. Signed fields are passed as
// their two's complement bits.
void Write16(std::string& f, size_t at, uint16_t v) {
    f[at] = static_cast<char>(v >> 8);
    f[at + 1] = static_cast<char>(v & 0xFF);
}
// Two 16-bit writes, upper half first, keep the byte order the same as Read32 expects.
void Write32(std::string& f, size_t at, uint32_t v) {
    Write16(f, at, static_cast<uint16_t>(v >> 16));
    Write16(f, at + 2, static_cast<uint16_t>(v & 0xFFFF));
}
/// Where the table directory's entry for `tag` is.
size_t Entry(const std::string& f, const char* tag) {
    // The table count is at byte 4 and the 16-byte entries start at byte 12. An entry holds the
    // tag, a checksum, the table's offset at +8 and its length at +12, so the third entry starts
    // at 12 + 32 = 44.
    for (size_t i = 0; i < Read16(f, 4); ++i)
        if (f.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    // This marks the test as failed but does not stop it, so some valid offset has to be returned;
    // 12 is the first entry.
    ADD_FAILURE() << "no table " << tag;
    return 12;
}
// Follows the offset field of the table's entry, which counts from the start of the file.
size_t Table(const std::string& f, const char* tag) {
    return Read32(f, Entry(f, tag) + 8);
}
/// Where the outline of glyph `glyph` starts (DejaVu's glyph index uses 32-bit offsets).
size_t Outline(const std::string& f, size_t glyph) {
    // An entry of "loca" is four bytes and counts from the start of "glyf", so glyph 36 has its
    // entry 144 bytes into "loca".
    return Table(f, "glyf") + Read32(f, Table(f, "loca") + 4 * glyph);
}
// Valid for this font only; with another font the outline tests would damage some other glyph.
constexpr size_t kGlyphA = 36;  // DejaVu Sans's glyph of 'A'

// One way to spoil the font file and the reason the log must give for it. The name also serves as
// the file's name and the test's suffix, so it has to be made of letters and digits.
struct Damage {
    const char* name;
    // Null for Directory and Fifo, whose branches in the test return no font bytes to change;
    // calling an empty std::function would throw.
    std::function<void(std::string& font)> change;  // of DejaVu Sans's bytes
    const char* reason;                             // in the error line
};
// Without this, GoogleTest would describe a failing parameter by the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* out) {
    *out << d.name;
}

class DamagedFont : public ::testing::TestWithParam<Damage> {
protected:
    void SetUp() override {
        if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    storetest::TempDir dir;
};

TEST_P(DamagedFont, SaysWhyOnceAndDrawsNothing) {
    const Damage& d = GetParam();
    const fs::path path = dir.path() / (std::string(d.name) + ".ttf");
    // These three names are matched by the test itself because no change to a font's bytes can
    // produce them. Missing creates nothing, so the path simply does not exist.
    if (std::string(d.name) == "Directory") {
        fs::create_directories(path);
    } else if (std::string(d.name) == "Fifo") {
        // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
        // The kind of file has to be found out without such an open or the test would hang.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (std::string(d.name) != "Missing") {
        std::string font = Bytes(kDejaVu);
        d.change(font);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the font is read below.
        std::ofstream(path, std::ios::binary) << font;
    }
    Log::Capture log;
    EXPECT_EQ(Draw("Level 12", 36, 0, HorizontalAlign::Left, path), nullptr);
    // Text, size, wrapping and alignment all differ from the first draw, so the single error line
    // asserted below belongs to the font and not to one request.
    EXPECT_EQ(Draw("Level 13", 20, 100, HorizontalAlign::Center, path), nullptr);
    const std::string said = "error: cannot open the font '" + path.string() + "': " + d.reason;
    const auto lines = log.lines();
    // rfind from position 0 can match only at the start of the line, so this is a prefix test that
    // lets the message go on after the reason.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.rfind(said, 0) == 0; }),
              1)
        << (lines.empty() ? std::string("(nothing said)") : lines.front());
    EXPECT_TRUE(log.Contains("; texts in it draw nothing"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFont,
    ::testing::Values(
        Damage{"Missing", [](std::string&) {}, "No such file or directory"},
        Damage{"Directory", nullptr, "it is a directory"},
        Damage{"Fifo", nullptr, "it is not a regular file"},
        Damage{"Empty", [](std::string& f) { f.clear(); }, "the file is empty"},
        Damage{"TooShort", [](std::string& f) { f.resize(9); }, "the file is too short to be a font"},
        Damage{"Garbage",
               [](std::string& f) {
                   // A fixed seed gives the same garbage on every run, and the file keeps its full
                   // length, so it cannot be refused for being short.
                   uint32_t x = 12345;
                   // The multiplication wraps at 32 bits, which is well defined for unsigned
                   // values. The top byte is taken because the low bits of such a generator repeat
                   // after short cycles.
                   for (char& c : f) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
               },
               "it is not a TrueType font"},
        Damage{"CffOutlines", [](std::string& f) { f.replace(0, 4, "OTTO"); }, "its outlines are CFF"},
        Damage{"DirectoryCutShort", [](std::string& f) { f.resize(100); },
               "its table directory runs past the end of the file"},
        Damage{"CutInHalf", [](std::string& f) { f.resize(f.size() / 2); },
               "its 'glyf' table runs past the end of the file"},
        Damage{"TableFarOutside", [](std::string& f) { Write32(f, Entry(f, "cmap") + 8, 0xFFFFFF00u); },
               "its 'cmap' table runs past the end of the file"},
        Damage{"NoCharacterMap", [](std::string& f) { f.replace(Entry(f, "cmap"), 4, "xmap"); },
               "it has no 'cmap' table"},
        Damage{"CharacterMapOutside",
               [](std::string& f) {
                   // The table holds a version, a record count at +2, then 8-byte records from +4
                   // whose last four bytes are the offset of a map. Every record is changed, so
                   // the outcome does not depend on which one the loader picks.
                   const size_t cmap = Table(f, "cmap");
                   for (size_t i = 0; i < Read16(f, cmap + 2); ++i)
                       Write32(f, cmap + 4 + 8 * i + 4, 0x7FFFFFF0u);
               },
               "its character map points past the end of its table"},
        Damage{"CharacterMapCutShort",
               [](std::string& f) {
                   const size_t cmap = Table(f, "cmap");
                   for (size_t i = 0; i < Read16(f, cmap + 2); ++i) {
                       // A record's offset counts from the start of "cmap", not from the start of
                       // the file.
                       const size_t map = cmap + Read32(f, cmap + 4 + 8 * i + 4);
                       // Format 12 keeps its group count at +12. At 12 bytes a group, 0x10000000
                       // groups would need 3 221 225 472 bytes, far more than the table has.
                       if (Read16(f, map) == 12) Write32(f, map + 12, 0x10000000u);  // groups
                   }
               },
               "its character map is cut short"},
        Damage{"CharacterMapSearchDamaged",
               [](std::string& f) {
                   const size_t cmap = Table(f, "cmap");
                   for (size_t i = 0; i < Read16(f, cmap + 2); ++i) {
                       // The map's place is worked out from the record before the next line
                       // changes the record's platform.
                       const size_t record = cmap + 4 + 8 * i, map = cmap + Read32(f, record + 4);
                       // With the format 12 maps out of the running, the loader has to fall back
                       // to the format 4 map damaged below.
                       if (Read16(f, map) == 12) Write16(f, record, 1);        // a Macintosh map: not taken
                       if (Read16(f, map) == 4) Write16(f, map + 12, 0x7FFF);  // rangeShift: reads far past
                   }
               },
               "its character map is damaged"},
        Damage{"CharacterMapOfAnUnknownKind",
               [](std::string& f) {
                   const size_t cmap = Table(f, "cmap");
                   // A map begins with its format number, so this relabels each map as format 2
                   // and leaves the rest of it alone.
                   for (size_t i = 0; i < Read16(f, cmap + 2); ++i)
                       Write16(f, cmap + Read32(f, cmap + 4 + 8 * i + 4), 2);
               },
               "its character map is of a kind that is not supported"},
        Damage{"NoWidths", [](std::string& f) { Write16(f, Table(f, "hhea") + 34, 0); },
               "its glyph widths (hmtx) are cut short"},
        Damage{"TooManyGlyphs", [](std::string& f) { Write16(f, Table(f, "maxp") + 4, 0xFFFF); },
               "its glyph widths (hmtx) are cut short"},
        Damage{"UnknownGlyphIndex", [](std::string& f) { Write16(f, Table(f, "head") + 50, 7); },
               "its glyph index format is unknown"},
        Damage{"NoUnitsPerEm", [](std::string& f) { Write16(f, Table(f, "head") + 18, 0); },
               "its units per em are out of range"},
        Damage{"KerningOutside", [](std::string& f) { Write16(f, Table(f, "GPOS") + 8, 0xFFF0); },
               "its kerning (GPOS) is damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontTest, ADamagedOutlineLeavesItsCharacterOut) {
    struct Case {
        const char* name;
        std::function<void(std::string& font)> change;
    };
    const Case cases[] = {
        {"instructions past the outline",
         [](std::string& f) {
             const size_t g = Outline(f, kGlyphA);
             // The glyph header is 10 bytes and starts with the contour count. One 16-bit end
             // point per contour follows, then the length of the instructions. With two contours
             // that length is at g + 14, and 0xFFFF sends the reader far beyond the glyph.
             Write16(f, g + 10 + 2 * static_cast<size_t>(Read16(f, g)), 0xFFFF);
         }},
        {"a composite that holds itself",
         [](std::string& f) {
             const size_t g = Outline(f, kGlyphA);
             // A contour count of -1 marks a composite, whose part list starts right after the
             // 10-byte header.
             Write16(f, g, 0xFFFF);        // composite
             // The bit for 16-bit arguments is clear, so the offsets are bytes, and so is the bit
             // for further parts, so the list ends after this one.
             Write16(f, g + 10, 0x0002);   // one part, placed by x and y bytes
             Write16(f, g + 12, kGlyphA);  // ... which is the glyph itself
         }},
        {"an index entry past the table",
         [](std::string& f) { Write32(f, Table(f, "loca") + 4 * kGlyphA, 0x7FFFFFF0u); }},
    };
    // Drawn from the undamaged font, it gives the width that "AB" must have once its A is gone.
    const auto intact = Draw("B");
    ASSERT_NE(intact, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storetest::TempDir dir;
        const fs::path path = dir.path() / "font.ttf";
        // Every case starts again from the intact bytes, so the damages do not add up.
        std::string font = Bytes(kDejaVu);
        c.change(font);
        std::ofstream(path, std::ios::binary) << font;
        // Opened before the first draw and kept through the second, so the line count at the end
        // covers both.
        Log::Capture log;
        const auto t = Draw("AB", 36, 0, HorizontalAlign::Left, path);
        ASSERT_NE(t, nullptr) << "the other characters are drawn";
        // The bad character takes no room either: the width is that of "B" alone, without a gap
        // for the missing A.
        EXPECT_EQ(t->width(), intact->width());
        // With its only character left out the text has nothing to draw, which gives null and not
        // an empty texture.
        EXPECT_EQ(Draw("A", 36, 0, HorizontalAlign::Left, path), nullptr);
        EXPECT_TRUE(log.Contains("warning: the font '" + path.string() + "' has a damaged outline (U+0041)"));
        const auto lines = log.lines();
        EXPECT_EQ(lines.size(), 1u) << "said once";
    }
}

TEST_F(FontTest, AnOutlineBeyondItsBoxIsCutToTheBox) {
    // The box of 'A' says it lies wholly below the baseline; its outline rises far above. Drawn, the
    // rasterizer meets edges above its first row at the baseline: cut off, not an assertion.
    storetest::TempDir dir;
    const fs::path path = dir.path() / "font.ttf";
    std::string font = Bytes(kDejaVu);
    const size_t g = Outline(font, kGlyphA);
    // The header holds the contour count, then xMin, yMin, xMax and yMax in two bytes each, so
    // yMin is at +4 and yMax at +8. The cast stores -400 as 0xFE70. The outline's points stay as
    // they were, so box and shape disagree.
    Write16(font, g + 4, static_cast<uint16_t>(-400));  // yMin
    Write16(font, g + 8, 0);                            // yMax
    std::ofstream(path, std::ios::binary) << font;
    for (const int size : {12, 36, 100, 400}) {  // 400: larger than the glyph images kept
        SCOPED_TRACE(size);
        // The damaged glyph comes first, after another glyph and alone on a second line, so it
        // meets the texture's edges as well as a neighbour.
        const auto t = Draw("ABA\nA", size, 0, HorizontalAlign::Left, path);
        ASSERT_NE(t, nullptr);
        // The height comes from the font's line metrics, so two lines are twice the intact font's
        // single line whatever the glyph's box claims.
        EXPECT_EQ(t->height(), 2 * Draw("B", size)->height());
    }
}

}  // namespace
}  // namespace engine
