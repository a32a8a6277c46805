#include "engine/ui/font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDejaVu = "DejaVuSans.ttf";
constexpr const char* kDejaVuUsual = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A font file larger than this is not taken (stb_truetype counts its offsets in an int).
constexpr size_t kLargestFont = size_t{1} << 30;
// How deep composite glyphs may nest, and how many outline points one glyph may gather from its
// parts: enough for any real font, and a bound on the work a damaged one can cause.
constexpr int kDeepestComposite = 16;
constexpr uint32_t kMostGlyphPoints = 1u << 16;
// The widest and tallest text texture (GPUs take no larger).
constexpr int kLargestText = 16384;
// The glyph images a font keeps, in bytes (a few hundred glyphs of the game's sizes), and the largest
// image it keeps (a larger one is drawn only where it shows).
constexpr size_t kKeptGlyphBytes = 256u * 1024u;
constexpr int64_t kLargestKeptGlyph = 256 * 256;
// The kerned pairs a font keeps (about 1 MB at most; the game's texts use a few hundred).
constexpr size_t kMostKernedPairs = 1u << 15;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}
int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(U16(p));
}
uint32_t U32(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
uint32_t Tag(const char (&name)[5]) {
    return U32(reinterpret_cast<const uint8_t*>(name));
}

/// A byte range of the font file: a table, or a structure inside one, never past the file's end.
struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;

    [[nodiscard]] bool Has(size_t offset, size_t length) const {
        return offset <= size && length <= size - offset;
    }
    /// The part from `offset` on (empty when it starts past the end).
    [[nodiscard]] Span From(size_t offset) const {
        return offset <= size ? Span{data + offset, size - offset} : Span{};
    }
    [[nodiscard]] uint16_t U16At(size_t offset) const { return U16(data + offset); }
};

/// The file mapped read-only: only the pages of the tables and glyphs that are read become resident.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }

    /// Empty when mapped, else why not.
    std::string Map(const std::string& file) {
        // Non-blocking, so that a FIFO is turned down instead of waiting for a writer.
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) return std::strerror(errno);
        struct stat st {};
        std::string why;
        if (fstat(fd, &st) != 0) {
            why = std::strerror(errno);
        } else if (S_ISDIR(st.st_mode)) {
            why = "it is a directory";
        } else if (!S_ISREG(st.st_mode)) {
            why = "it is not a regular file";
        } else if (st.st_size == 0) {
            why = "the file is empty";
        } else if (static_cast<uint64_t>(st.st_size) > kLargestFont) {
            why = "the file is larger than 1 GiB";
        } else {
            void* mapped = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (mapped == MAP_FAILED) {
                why = std::strerror(errno);
            } else {
                // Glyphs are read here and there: no read-ahead around them.
                madvise(mapped, static_cast<size_t>(st.st_size), MADV_RANDOM);
                data_ = mapped;
                size_ = static_cast<size_t>(st.st_size);
            }
        }
        close(fd);
        return why;
    }
    [[nodiscard]] Span span() const { return {static_cast<const uint8_t*>(data_), size_}; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

/// The tables stb_truetype reads, found and checked against the file before it is given the font:
/// it trusts every offset it reads, so everything it can reach is checked here (the table directory,
/// the fixed tables, the character map and the kerning) or, for the outlines, glyph by glyph
/// before first use (OpenFont::Usable).
struct FontTables {
    uint32_t start = 0;  // of the font in the file (a collection holds several)
    Span glyf, loca;
    int numGlyphs = 0;
    bool longOffsets = false;
};

/// Empty when the character map stb_truetype will use (the last Unicode one) is sound.
std::string CheckCharacterMap(Span cmap) {
    if (!cmap.Has(0, 4)) return "its character map is cut short";
    const size_t records = cmap.U16At(2);
    if (!cmap.Has(4, records * 8)) return "its character map is cut short";
    size_t chosen = 0;
    for (size_t i = 0; i < records; ++i) {
        const size_t record = 4 + 8 * i;
        const uint16_t platform = cmap.U16At(record), encoding = cmap.U16At(record + 2);
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)
            chosen = U32(cmap.data + record + 4);
    }
    if (chosen == 0) return "it has no Unicode character map";
    const Span map = cmap.From(chosen);
    if (!map.Has(0, 2)) return "its character map points past the end of its table";
    switch (map.U16At(0)) {
        case 0: {  // one byte a character; stb_truetype reads as many as the length says
            if (!map.Has(0, 6)) return "its character map is cut short";
            const size_t length = map.U16At(2);
            if (length < 6 || !map.Has(0, length)) return "its character map is cut short";
            return {};
        }
        case 4: {  // ranges of characters, found by a binary search of their last characters
            if (!map.Has(0, 14)) return "its character map is cut short";
            const size_t segments = map.U16At(6) / 2u;
            if (segments == 0 || map.U16At(6) % 2 != 0) return "its character map is damaged";
            size_t power = 1, log = 0;
            while (power * 2 <= segments) power *= 2, ++log;
            if (map.U16At(8) != power * 2 || map.U16At(10) != log || map.U16At(12) != 2 * (segments - power))
                return "its character map is damaged";
            // Last characters, a pad, first characters, deltas and range offsets.
            const size_t ends = 14, starts = ends + 2 * segments + 2, offsets = starts + 4 * segments;
            if (!map.Has(0, offsets + 2 * segments)) return "its character map is cut short";
            for (size_t s = 0; s < segments; ++s) {
                const size_t first = map.U16At(starts + 2 * s), last = map.U16At(ends + 2 * s);
                const size_t rangeOffset = map.U16At(offsets + 2 * s);
                if (rangeOffset == 0 || first > last) continue;
                // The glyph of the range's last character must lie in the map.
                if (!map.Has(offsets + 2 * s + rangeOffset + 2 * (last - first), 2))
                    return "its character map points past the end of its table";
            }
            return {};
        }
        case 6: {  // one dense range
            if (!map.Has(0, 10) || !map.Has(10, 2 * size_t{map.U16At(8)}))
                return "its character map is cut short";
            return {};
        }
        case 12:
        case 13: {  // groups of characters, 32-bit
            if (!map.Has(0, 16)) return "its character map is cut short";
            const uint64_t groups = U32(map.data + 12);
            if (groups > map.size / 12 || !map.Has(16, static_cast<size_t>(groups) * 12))
                return "its character map is cut short";
            return {};
        }
        default:
            return "its character map is of a kind that is not supported";
    }
}

/// Empty when the pair kerning stb_truetype reads from GPOS is sound.
std::string CheckPositioning(Span gpos) {
    const std::string damaged = "its kerning (GPOS) is damaged";
    if (!gpos.Has(0, 10)) return damaged;
    if (gpos.U16At(0) != 1 || gpos.U16At(2) != 0) return {};  // a version stb_truetype leaves alone
    const Span lookups = gpos.From(gpos.U16At(8));
    if (!lookups.Has(0, 2) || !lookups.Has(2, 2 * size_t{lookups.U16At(0)})) return damaged;
    const auto coverageSound = [](Span coverage, size_t entries) {
        // `entries`: how many coverage indices the subtable has room for.
        if (!coverage.Has(0, 4)) return false;
        const size_t count = coverage.U16At(2);
        if (coverage.U16At(0) == 1) return coverage.Has(4, 2 * count) && count <= entries;
        if (coverage.U16At(0) != 2) return true;  // stb_truetype finds no glyph in it
        if (!coverage.Has(4, 6 * count)) return false;
        for (size_t r = 0; r < count; ++r) {
            const size_t record = 4 + 6 * r;
            const size_t first = coverage.U16At(record), last = coverage.U16At(record + 2);
            if (first <= last && coverage.U16At(record + 4) + (last - first) >= entries) return false;
        }
        return true;
    };
    const auto classesSound = [](Span classes) {
        if (!classes.Has(0, 2)) return false;
        if (classes.U16At(0) == 1) return classes.Has(0, 6) && classes.Has(6, 2 * size_t{classes.U16At(4)});
        if (classes.U16At(0) == 2) return classes.Has(0, 4) && classes.Has(4, 6 * size_t{classes.U16At(2)});
        return true;  // stb_truetype gives up on it
    };
    for (size_t i = 0; i < lookups.U16At(0); ++i) {
        const Span lookup = lookups.From(lookups.U16At(2 + 2 * i));
        if (!lookup.Has(0, 6) || !lookup.Has(6, 2 * size_t{lookup.U16At(4)})) return damaged;
        if (lookup.U16At(0) != 2) continue;  // only pair adjustments are read
        for (size_t s = 0; s < lookup.U16At(4); ++s) {
            const Span table = lookup.From(lookup.U16At(6 + 2 * s));
            if (!table.Has(0, 4)) return damaged;
            const uint16_t format = table.U16At(0);
            if (format != 1 && format != 2) {  // its coverage is still looked up
                if (!coverageSound(table.From(table.U16At(2)), 0x10000)) return damaged;
                continue;
            }
            if (!table.Has(0, 8)) return damaged;
            const bool read = table.U16At(4) == 4 && table.U16At(6) == 0;  // x advances of the first glyph
            if (format == 1) {
                if (!table.Has(0, 10)) return damaged;
                const size_t sets = table.U16At(8);
                if (!table.Has(10, 2 * sets)) return damaged;
                if (!coverageSound(table.From(table.U16At(2)), read ? sets : 0x10000)) return damaged;
                if (!read) continue;
                for (size_t p = 0; p < sets; ++p) {
                    const Span set = table.From(table.U16At(10 + 2 * p));
                    if (!set.Has(0, 2) || !set.Has(2, 4 * size_t{set.U16At(0)})) return damaged;
                }
            } else {
                if (!table.Has(0, 16)) return damaged;
                if (!coverageSound(table.From(table.U16At(2)), 0x10000)) return damaged;
                if (!read) continue;
                if (!classesSound(table.From(table.U16At(8))) || !classesSound(table.From(table.U16At(10))))
                    return damaged;
                if (!table.Has(16, 2 * size_t{table.U16At(12)} * table.U16At(14))) return damaged;
            }
        }
    }
    return {};
}

/// Empty when the font in `file` can be given to stb_truetype; fills `tables`.
std::string CheckFont(Span file, FontTables& tables) {
    if (!file.Has(0, 12)) return "the file is too short to be a font";
    uint32_t start = 0;
    if (U32(file.data) == Tag("ttcf")) {  // a collection: its first font
        if (!file.Has(0, 16) || U32(file.data + 8) == 0) return "the font collection is damaged";
        start = U32(file.data + 12);
        if (!file.Has(start, 12)) return "the font collection points past the end of the file";
    }
    const uint32_t version = U32(file.data + start);
    if (version == Tag("OTTO"))
        return "its outlines are CFF, which are not supported (only TrueType outlines)";
    if (version != 0x00010000u && version != Tag("true")) return "it is not a TrueType font";
    const size_t count = U16(file.data + start + 4);
    if (!file.Has(start + 12u, 16 * count)) return "its table directory runs past the end of the file";

    std::map<uint32_t, Span> found;  // the first of each tag, as stb_truetype takes it
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = file.data + start + 12 + 16 * i;
        const uint32_t tag = U32(entry), offset = U32(entry + 8), length = U32(entry + 12);
        if (!file.Has(offset, length)) {
            char name[5] = {static_cast<char>(entry[0]), static_cast<char>(entry[1]),
                            static_cast<char>(entry[2]), static_cast<char>(entry[3]), 0};
            for (char& c : name)
                if (c && !std::isprint(static_cast<unsigned char>(c))) c = '?';
            return std::string("its '") + name + "' table runs past the end of the file";
        }
        found.try_emplace(tag, Span{file.data + offset, length});
    }
    const auto table = [&](const char(&name)[5]) -> Span {
        const auto it = found.find(Tag(name));
        return it == found.end() ? Span{} : it->second;
    };
    for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"})
        if (found.find(U32(reinterpret_cast<const uint8_t*>(name))) == found.end())
            return std::string("it has no '") + name + "' table";

    const Span head = table("head"), hhea = table("hhea"), maxp = table("maxp"), hmtx = table("hmtx");
    if (!head.Has(0, 54) || !hhea.Has(0, 36) || !maxp.Has(0, 6))
        return "its header tables (head, hhea, maxp) are cut short";
    const uint16_t unitsPerEm = head.U16At(18), locFormat = head.U16At(50);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "its units per em are out of range";
    if (locFormat > 1) return "its glyph index format is unknown";
    tables.numGlyphs = maxp.U16At(4);
    if (tables.numGlyphs == 0) return "it has no glyphs";
    const size_t metrics = hhea.U16At(34);
    if (metrics == 0 || metrics > static_cast<size_t>(tables.numGlyphs) ||
        !hmtx.Has(0, 4 * metrics + 2 * (static_cast<size_t>(tables.numGlyphs) - metrics)))
        return "its glyph widths (hmtx) are cut short";
    tables.longOffsets = locFormat == 1;
    tables.loca = table("loca");
    tables.glyf = table("glyf");
    if (!tables.loca.Has(0, (static_cast<size_t>(tables.numGlyphs) + 1) * (tables.longOffsets ? 4 : 2)))
        return "its glyph index (loca) is cut short";
    if (std::string why = CheckCharacterMap(table("cmap")); !why.empty()) return why;
    if (const auto gpos = found.find(Tag("GPOS")); gpos != found.end()) {
        if (std::string why = CheckPositioning(gpos->second); !why.empty()) return why;
    } else if (const auto kern = found.find(Tag("kern")); kern != found.end()) {
        const Span k = kern->second;  // the first subtable's pairs, when it is horizontal
        if (!k.Has(0, 4)) return "its kerning (kern) is damaged";
        if (k.U16At(2) >= 1 && (!k.Has(0, 18) || (k.U16At(8) == 1 && !k.Has(18, 6 * size_t{k.U16At(10)}))))
            return "its kerning (kern) is damaged";
    }
    tables.start = start;
    return {};
}

/// One font file, open for the whole run: mapped, checked and handed to stb_truetype.
class OpenFont {
public:
    /// Empty when the font is ready, else why not.
    std::string Open(const std::string& file) {
        if (std::string why = file_.Map(file); !why.empty()) return why;
        const Span data = file_.span();
        if (std::string why = CheckFont(data, tables_); !why.empty()) return why;
        if (!stbtt_InitFont(&info_, data.data, static_cast<int>(tables_.start)))
            return "it is not a TrueType font stb_truetype can read";
        int ascent = 0, descent = 0, lineGap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &lineGap);
        ascent_ = ascent;
        lineHeight_ = ascent - descent + lineGap;
        if (lineHeight_ <= 0) return "its line height (hhea) is not positive";
        checked_.assign(static_cast<size_t>(tables_.numGlyphs), Check{});
        return {};
    }

    /// The glyph for `codePoint`, or 0 when the font lacks it (or its outline is damaged).
    int Glyph(uint32_t codePoint, const std::string& file) {
        const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(codePoint));
        if (glyph <= 0 || glyph >= tables_.numGlyphs) return 0;
        if (Usable(glyph)) return glyph;
        if (!warned_) {
            warned_ = true;
            Log::Warning("the font '{}' has a damaged outline (U+{:04X}); such characters are left out", file,
                         codePoint);
        }
        return 0;
    }

    /// The kerning of the pair in font units, looked up in the font once (stb_truetype walks every
    /// pair-adjustment lookup for each pair) and kept.
    int Kerning(int first, int second) {
        const uint32_t pair = (static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(second);
        if (const auto it = kerning_.find(pair); it != kerning_.end()) return it->second;
        if (kerning_.size() >= kMostKernedPairs) kerning_.clear();
        const int units = stbtt_GetGlyphKernAdvance(&info_, first, second);
        kerning_.emplace(pair, static_cast<int16_t>(std::clamp(units, -32768, 32767)));
        return units;
    }

    /// The image of `glyph` at `pixelSize` with its pen `quarter` quarters of a pixel on, drawn by
    /// `draw` the first time and kept (the kept images are let go when they pass kKeptGlyphBytes).
    template <typename Draw>
    const std::vector<uint8_t>& GlyphImage(int glyph, int pixelSize, int quarter, Draw&& draw) {
        const uint32_t key = (static_cast<uint32_t>(glyph) << 16) | (static_cast<uint32_t>(pixelSize) << 2) |
                             static_cast<uint32_t>(quarter);
        if (const auto it = images_.find(key); it != images_.end()) return it->second;
        std::vector<uint8_t> image;
        draw(image);
        if (imageBytes_ + image.size() > kKeptGlyphBytes) {
            images_.clear();
            imageBytes_ = 0;
        }
        imageBytes_ += image.size();
        return images_.emplace(key, std::move(image)).first->second;
    }

    const stbtt_fontinfo& info() const { return info_; }
    [[nodiscard]] float ascent() const { return static_cast<float>(ascent_); }
    [[nodiscard]] float lineHeight() const { return static_cast<float>(lineHeight_); }

private:
    enum State : uint8_t { Unchecked, Checking, Sound, Damaged };

    /// The glyph's outline bytes in glyf (empty for an outline-less glyph such as the space), or
    /// false when its index entries point outside the table.
    bool Outline(int glyph, Span& outline) const {
        const auto entry = [&](int g) -> size_t {
            const size_t i = static_cast<size_t>(g);
            return tables_.longOffsets ? U32(tables_.loca.data + 4 * i)
                                       : size_t{U16(tables_.loca.data + 2 * i)} * 2;
        };
        const size_t from = entry(glyph), to = entry(glyph + 1);
        if (from > to || !tables_.glyf.Has(from, to - from)) return false;
        outline = Span{tables_.glyf.data + from, to - from};
        return true;
    }

    /// True when stb_truetype can read the outline of `glyph` (and of the glyphs it is made of) without
    /// reading past it, and its parts nest no deeper and hold no more points than the limits; each
    /// glyph is walked once, its answer kept.
    bool Usable(int glyph) {
        Check& check = checked_[static_cast<size_t>(glyph)];
        if (check.state == Checking) return false;  // a composite that holds itself
        if (check.state != Unchecked) return check.state == Sound;
        check.state = Checking;
        uint32_t points = 0;
        int depth = 0;
        const bool sound =
            Walk(glyph, points, depth) && points <= kMostGlyphPoints && depth <= kDeepestComposite;
        checked_[static_cast<size_t>(glyph)] = {sound ? Sound : Damaged, points, depth};
        return sound;
    }

    /// `points`: the outline points of the glyph and its parts; `depth`: how deep its parts nest.
    bool Walk(int glyph, uint32_t& points, int& depth) {
        Span outline;
        if (!Outline(glyph, outline)) return false;
        if (outline.size == 0) return true;
        if (!outline.Has(0, 10)) return false;
        const int contours = S16(outline.data);
        if (contours > 0) return WalkSimple(outline, static_cast<size_t>(contours), points);
        if (contours == 0) return true;
        size_t at = 10;
        for (bool more = true; more;) {
            if (!outline.Has(at, 4)) return false;
            const uint16_t flags = outline.U16At(at), part = outline.U16At(at + 2);
            at += 4;
            if (!(flags & 2)) return false;  // parts placed by matching points are not supported
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (!outline.Has(0, at)) return false;
            if (part >= tables_.numGlyphs || !Usable(part)) return false;
            const Check& parts = checked_[part];
            points += parts.points;
            depth = std::max(depth, parts.depth + 1);
            if (points > kMostGlyphPoints || depth > kDeepestComposite) return false;
            more = (flags & 32) != 0;
        }
        return true;
    }

    static bool WalkSimple(Span outline, size_t contours, uint32_t& points) {
        if (!outline.Has(10, 2 * contours + 2)) return false;
        size_t previous = 0;
        for (size_t c = 0; c < contours; ++c) {
            const size_t end = outline.U16At(10 + 2 * c);
            if (c > 0 && end <= previous) return false;  // contours end in rising order
            previous = end;
        }
        const size_t n = previous + 1;
        const size_t instructions = outline.U16At(10 + 2 * contours);
        size_t at = 12 + 2 * contours + instructions;
        if (!outline.Has(0, at)) return false;
        std::vector<uint8_t> flags(n);
        for (size_t i = 0; i < n;) {
            if (!outline.Has(at, 1)) return false;
            const uint8_t flag = outline.data[at++];
            size_t repeat = 1;
            if (flag & 8) {
                if (!outline.Has(at, 1)) return false;
                repeat += outline.data[at++];
            }
            for (size_t k = 0; k < repeat && i < n; ++k) flags[i++] = flag;
        }
        for (const int axis : {0, 1}) {
            const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            for (const uint8_t flag : flags) at += (flag & shortBit) ? 1 : (flag & sameBit) ? 0 : 2;
        }
        if (!outline.Has(0, at)) return false;
        // A contour that starts off the curve takes its next point as well: the last contour needs two.
        size_t lastStart = contours > 1 ? outline.U16At(10 + 2 * (contours - 2)) + 1 : 0;
        if (lastStart == n - 1 && !(flags[lastStart] & 1)) return false;
        points += static_cast<uint32_t>(n + 2 * contours);
        return true;
    }

    MappedFile file_;
    FontTables tables_;
    stbtt_fontinfo info_{};
    int ascent_ = 0;
    int lineHeight_ = 0;
    struct Check {
        State state = Unchecked;
        uint32_t points = 0;
        int depth = 0;
    };
    std::vector<Check> checked_;
    std::unordered_map<uint32_t, int16_t> kerning_;
    std::unordered_map<uint32_t, std::vector<uint8_t>> images_;
    size_t imageBytes_ = 0;
    bool warned_ = false;
};

/// The process's fonts: each file opened once (a failure too, said once) and drawn at any size.
/// One mutex guards it all, so Render may be called from any thread, one at a time.
class FontCache {
public:
    /// The font in `file`, or nullptr after one error line for the file.
    OpenFont* Get(const std::string& file) {
        if (const auto it = open_.find(file); it != open_.end()) return it->second.get();
        auto font = std::make_unique<OpenFont>();
        if (const std::string why = font->Open(file); !why.empty()) {
            Log::Error("cannot open the font '{}': {}; texts in it draw nothing", file, why);
            font.reset();
        }
        // A failure is remembered too: the disk is not asked again.
        return open_.emplace(file, std::move(font)).first->second.get();
    }

    std::mutex mutex;
    fs::path defaultPath;
    bool defaultSearched = false;
    bool defaultOverridden = false;

private:
    std::map<std::string, std::unique_ptr<OpenFont>> open_;
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

std::vector<fs::path> SearchDirectories() {
    std::vector<fs::path> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(fs::path(home) / ".local/share/fonts");
        dirs.push_back(fs::path(home) / ".fonts");
    }
    return dirs;
}

/// Every regular file under `dir` whose name passes `wanted`, in path order.
std::vector<fs::path> FilesUnder(const fs::path& dir, bool (*wanted)(const fs::path&)) {
    std::vector<fs::path> found;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return found;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && wanted(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

fs::path SearchDefault() {
    std::error_code ec;
    if (fs::is_regular_file(kDejaVuUsual, ec)) return kDejaVuUsual;
    const std::vector<fs::path> dirs = SearchDirectories();
    for (const fs::path& dir : dirs) {
        const auto dejavu = FilesUnder(dir, [](const fs::path& p) { return p.filename() == kDejaVu; });
        if (!dejavu.empty()) return dejavu.front();
    }
    for (const fs::path& dir : dirs) {
        const auto any = FilesUnder(dir, [](const fs::path& p) {
            std::string ext = p.extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            return ext == ".ttf";
        });
        if (!any.empty()) {
            Log::Warning("no {} found; texts use the font '{}'", kDejaVu, any.front().string());
            return any.front();
        }
    }
    std::string looked = kDejaVuUsual;
    for (const fs::path& dir : dirs) looked += ", " + dir.string();
    Log::Error("no TrueType font found (looked in {}); install fonts-dejavu-core; texts draw nothing",
               looked);
    return {};
}

fs::path DefaultFontPathLocked(FontCache& cache) {
    if (!cache.defaultSearched) {
        cache.defaultPath = SearchDefault();
        cache.defaultSearched = true;
    }
    return cache.defaultPath;
}

/// Decodes one UTF-8 sequence at `i`; returns the code point and moves `i` past it, or returns
/// nothing (moving one byte on) for a malformed sequence.
bool DecodeUtf8(std::string_view s, size_t& i, uint32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    uint32_t cp = 0;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        ++i;
        return false;
    }
    if (i + static_cast<size_t>(length) > s.size()) {
        ++i;
        return false;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return false;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(length);
    codePoint = cp;
    return true;
}

constexpr int kNewline = -1;

/// The text's glyphs, kNewline for each '\n', with malformed bytes and characters the font lacks left
/// out; `anyGlyph` tells whether anything but spaces is left.
std::vector<int> Renderable(OpenFont& font, const std::string& file, std::string_view utf8, int& space,
                            bool& anyGlyph) {
    std::vector<int> glyphs;
    glyphs.reserve(utf8.size());
    anyGlyph = false;
    space = -2;  // the space's glyph, when the text has one
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, i, cp)) continue;
        if (cp == '\n') {
            glyphs.push_back(kNewline);
            continue;
        }
        if (cp < 0x20) continue;
        const int glyph = font.Glyph(cp, file);
        if (glyph == 0) continue;
        if (cp == ' ')
            space = glyph;
        else
            anyGlyph = true;
        glyphs.push_back(glyph);
    }
    return glyphs;
}

/// Glyphs laid out at one size: each glyph's pen position on its line, and each line's extent.
struct Layout {
    struct Placed {
        int glyph;
        float x;  // of the pen, from the line's origin
    };
    struct Line {
        size_t begin = 0, end = 0;         // in `placed`
        float left = 0.0f, right = 0.0f;   // ink and advance, from the line's origin
        [[nodiscard]] int width() const {  // capped: a damaged font may give absurd advances
            return static_cast<int>(std::min(std::ceil(right - left), 1e9f));
        }
    };
    std::vector<Placed> placed;
    std::vector<Line> lines;
};

/// The metrics of a text's glyphs at one size, looked up once: each glyph's advance, its kerning
/// with the glyph before it and its ink's horizontal extent.
class Typesetter {
public:
    Typesetter(OpenFont& font, float scale, const std::vector<int>& glyphs) : glyphs_(glyphs) {
        const stbtt_fontinfo& info = font.info();
        metrics_.resize(glyphs.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const int glyph = glyphs[i];
            if (glyph == kNewline) continue;
            Metrics& m = metrics_[i];
            int advance = 0, bearing = 0, x0 = 0, x1 = 0;
            stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
            m.advance = static_cast<float>(advance) * scale;
            if (i > 0 && glyphs[i - 1] != kNewline)
                m.kern = static_cast<float>(font.Kerning(glyphs[i - 1], glyph)) * scale;
            if (stbtt_GetGlyphBox(&info, glyph, &x0, nullptr, &x1, nullptr) && x1 > x0) {
                m.inked = true;
                m.left = static_cast<float>(x0) * scale;
                m.right = static_cast<float>(x1) * scale;
            }
        }
    }

    /// Lays the run [begin, end) of the glyphs on one line from x = 0.
    void SetLine(size_t begin, size_t end, Layout& layout) const {
        layout.lines.push_back(Measure(begin, end, &layout.placed));
    }
    /// The width of the run [begin, end) set on one line.
    [[nodiscard]] float Width(size_t begin, size_t end) const {
        const Layout::Line line = Measure(begin, end, nullptr);
        return line.right - line.left;
    }

private:
    struct Metrics {
        float advance = 0.0f, kern = 0.0f, left = 0.0f, right = 0.0f;
        bool inked = false;
    };

    Layout::Line Measure(size_t begin, size_t end, std::vector<Layout::Placed>* placed) const {
        Layout::Line line;
        line.begin = placed ? placed->size() : 0;
        float pen = 0.0f;
        for (size_t i = begin; i < end; ++i) {
            const Metrics& m = metrics_[i];
            if (i > begin) pen += m.kern;
            if (placed) placed->push_back({glyphs_[i], pen});
            if (m.inked) {
                line.left = std::min(line.left, pen + m.left);
                line.right = std::max(line.right, pen + m.right);
            }
            pen += m.advance;
        }
        line.right = std::max(line.right, pen);
        line.end = placed ? placed->size() : 0;
        return line;
    }

    const std::vector<int>& glyphs_;
    std::vector<Metrics> metrics_;
};

/// Lines at each '\n', and where a line is wider than `wrapWidth` (when positive), at its last space
/// that keeps it within (a word wider than the width keeps a line of its own).
Layout Set(const Typesetter& setter, const std::vector<int>& glyphs, int space, int wrapWidth) {
    Layout layout;
    size_t paragraph = 0;
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        if (i < glyphs.size() && glyphs[i] != kNewline) continue;
        size_t begin = paragraph;
        if (wrapWidth > 0) {
            const float limit = static_cast<float>(wrapWidth);
            size_t lastBreak = begin;  // the space after the last word that fits; `begin`: none yet
            for (size_t k = begin; k < i; ++k) {
                if (glyphs[k] != space) continue;
                if (k > begin && setter.Width(begin, k) > limit && lastBreak > begin) {
                    setter.SetLine(begin, lastBreak, layout);
                    begin = lastBreak + 1;
                }
                lastBreak = k;
            }
            if (i > begin && setter.Width(begin, i) > limit && lastBreak > begin) {
                setter.SetLine(begin, lastBreak, layout);
                begin = lastBreak + 1;
            }
        }
        setter.SetLine(begin, i, layout);
        paragraph = i + 1;
    }
    return layout;
}

/// Rasterizes `glyph` (its pen at the origin, `shift` pixels to the right) into `out`, the `w` x `h`
/// pixels from (`x0`, `y0`) on (y down from the baseline); what lies outside is cut off.
void Rasterize(const stbtt_fontinfo& info, int glyph, float scale, float shift, int x0, int y0, int w, int h,
               std::vector<uint8_t>& out) {
    out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info, glyph, &vertices);
    if (count <= 0) {
        stbtt_FreeShape(&info, vertices);
        return;
    }
    // stb_truetype's rasterizer moves the edges that start above its bitmap onto the first row, unless
    // that row is the baseline; then an outline reaching above its box (the part cut off at the
    // texture's top, or a damaged box) would trip its assertion. One more row above, left out, avoids it.
    const int extra = y0 == 0 ? 1 : 0;
    std::vector<uint8_t> taller;
    std::vector<uint8_t>& target = extra ? taller : out;
    if (extra) taller.assign(static_cast<size_t>(w) * static_cast<size_t>(h + 1), 0);
    stbtt__bitmap bitmap{w, h + extra, w, target.data()};
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, shift, 0.0f, x0, y0 - extra, 1, nullptr);
    stbtt_FreeShape(&info, vertices);
    if (extra) std::copy(taller.begin() + w, taller.end(), out.begin());
}

/// Draws `glyph` with its pen at (`x`, `baseline`) of the coverage `buffer` (`width` x `height`),
/// blending it over what is there; parts outside the buffer are cut off. Pen positions are taken to
/// a quarter of a pixel, and the glyph's image at each quarter is kept by the font.
void DrawGlyph(OpenFont& font, int glyph, int pixelSize, float scale, float x, int baseline,
               std::vector<uint8_t>& buffer, int width, int height, std::vector<uint8_t>& scratch) {
    const stbtt_fontinfo& info = font.info();
    float left = std::floor(x);
    int quarter = static_cast<int>(std::lround((x - left) * 4.0f));
    if (quarter == 4) left += 1.0f, quarter = 0;
    const float shift = static_cast<float>(quarter) * 0.25f;
    const int pen = static_cast<int>(left);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
    const int from = std::max(pen + x0, 0), to = std::min(pen + x1, width);
    const int top = std::max(baseline + y0, 0), bottom = std::min(baseline + y1, height);
    if (from >= to || top >= bottom) return;
    // The image, whole when it is of a sensible size (kept), else only the part inside the buffer.
    const std::vector<uint8_t>* image = nullptr;
    int imageLeft = from, imageTop = top, imageWidth = to - from;
    if (static_cast<int64_t>(x1 - x0) * (y1 - y0) <= kLargestKeptGlyph) {
        image = &font.GlyphImage(glyph, pixelSize, quarter, [&](std::vector<uint8_t>& out) {
            Rasterize(info, glyph, scale, shift, x0, y0, x1 - x0, y1 - y0, out);
        });
        imageLeft = pen + x0;
        imageTop = baseline + y0;
        imageWidth = x1 - x0;
    } else {
        Rasterize(info, glyph, scale, shift, from - pen, top - baseline, to - from, bottom - top, scratch);
        image = &scratch;
    }
    for (int y = top; y < bottom; ++y) {
        uint8_t* row = buffer.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        const uint8_t* ink = image->data() +
                             static_cast<size_t>(y - imageTop) * static_cast<size_t>(imageWidth) +
                             static_cast<size_t>(from - imageLeft);
        for (int k = 0; k < to - from; ++k) {
            uint8_t& pixel = row[from + k];
            pixel = static_cast<uint8_t>(pixel + (ink[k] * (255 - pixel) + 127) / 255);
        }
    }
}

}  // namespace

fs::path Fonts::DefaultFontPath() {
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    return DefaultFontPathLocked(cache);
}

void Fonts::SetDefaultFontPath(fs::path path) {
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    cache.defaultOverridden = !path.empty();
    cache.defaultSearched = cache.defaultOverridden;
    cache.defaultPath = std::move(path);
}

std::shared_ptr<Texture> Fonts::Render(const fs::path& path, int pixelSize, std::string_view utf8,
                                       int wrapWidth, HorizontalAlign align) {
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    const fs::path file = path.empty() ? DefaultFontPathLocked(cache) : path;
    if (file.empty() || utf8.empty()) return nullptr;
    const std::string name = file.string();
    OpenFont* font = cache.Get(name);
    if (!font) return nullptr;
    int space = 0;
    bool anyGlyph = false;
    const std::vector<int> glyphs = Renderable(*font, name, utf8, space, anyGlyph);
    if (!anyGlyph) return nullptr;

    const stbtt_fontinfo& info = font->info();
    const int size = std::clamp(pixelSize, 1, 2048);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size));
    const Typesetter setter(*font, scale, glyphs);
    const Layout layout = Set(setter, glyphs, space, std::max(wrapWidth, 0));
    const int lineAdvance = std::max(static_cast<int>(std::ceil(font->lineHeight() * scale)), 1);
    const int ascent = static_cast<int>(std::ceil(font->ascent() * scale));
    int width = 1;
    for (const Layout::Line& line : layout.lines) width = std::max(width, line.width());
    const int64_t tall = static_cast<int64_t>(lineAdvance) * static_cast<int64_t>(layout.lines.size());
    if (width > kLargestText || tall > kLargestText) {
        Log::Error("cannot render the text '{}': it would be {} x {} pixels, more than {} a side", utf8,
                   width, tall, kLargestText);
        return nullptr;
    }
    const int height = static_cast<int>(tall);

    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0), scratch;
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const Layout::Line& line = layout.lines[l];
        const int room = width - line.width();
        const int indent = align == HorizontalAlign::Left    ? 0
                           : align == HorizontalAlign::Right ? room
                                                             : room / 2;
        const float origin = static_cast<float>(indent) - line.left;
        const int baseline = static_cast<int>(l) * lineAdvance + ascent;
        for (size_t g = line.begin; g < line.end; ++g)
            DrawGlyph(*font, layout.placed[g].glyph, size, scale, origin + layout.placed[g].x, baseline,
                      coverage, width, height, scratch);
    }
    auto texture = std::make_shared<Texture>(width, height);
    uint8_t* pixels = texture->pixels().data();  // white already: the coverage goes in alpha
    const uint8_t* from = coverage.data();
    for (size_t i = 0, n = coverage.size(); i < n; ++i) pixels[4 * i + 3] = from[i];
    return texture;
}

}  // namespace engine
