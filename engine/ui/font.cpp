/*
 * Renders texts into textures from one font cache shared by the whole process. A render takes the
 * cache's mutex, settles the font path, fetches the loaded face, turns the text into glyphs and
 * lines, draws their coverage into a one-byte-per-pixel buffer and copies that into the texture's
 * alpha. The lock is held for the whole render, because the path and the face it works with belong
 * to the cache.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/detail/font_face.h"
#include "engine/ui/detail/font_file.h"
#include "engine/ui/detail/text_layout.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The widest and tallest text texture (GPUs take no larger).
constexpr int kLargestText = 16384;

/// The process's font: read once a path (a failure too, said once) and drawn at any size.
struct FontCache {
    // Guards both members below. File() and Face() do not lock, so their callers must hold it
    // already.
    std::mutex mutex;
    std::optional<fs::path> file;  // unset until first asked for
    std::map<fs::path, std::unique_ptr<detail::FontFace>> faces;

    const fs::path& File() {
        if (!file) {
            if (const std::optional<fs::path> folder = FindResourceFolder()) {
                file = *folder / detail::kShippedFont;
            } else {
                // Storing an empty path marks the search as done, so later texts neither search
                // nor log again until SetFontFile clears it.
                Log::Error("no resource folder, so no font ({}); texts draw nothing", detail::kShippedFont);
                file = fs::path();
            }
        }
        return *file;
    }

    /// The font at `path`, or nullptr after one error line for the path.
    detail::FontFace* Face(const fs::path& path) {
        if (const auto it = faces.find(path); it != faces.end()) return it->second.get();
        std::unique_ptr<detail::FontFace> face;
        detail::FontFile read = detail::ReadShippedFont(path);
        std::string why = std::move(read.error);
        if (why.empty()) {
            face = std::make_unique<detail::FontFace>(std::move(read.bytes));
            why = face->error();
        }
        if (!why.empty()) {
            Log::Error("cannot open the font '{}': {}; texts draw nothing", path.string(), why);
            face.reset();
        }
        // A failed load is stored as a null face, so the path is not read again. Entries are not
        // erased, which keeps the returned pointer valid.
        return faces.emplace(path, std::move(face)).first->second.get();
    }
};

FontCache& Cache() {
    static FontCache cache;
    return cache;
}

}  // namespace

fs::path Fonts::FontFile() {
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    return cache.File();
}

// Faces already loaded stay cached by path: going back to an earlier path reuses its face, or its
// failure.
void Fonts::SetFontFile(fs::path path) {
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    if (path.empty())
        cache.file.reset();
    else
        cache.file = std::move(path);
}

std::shared_ptr<Texture> Fonts::Render(int pixelSize, std::string_view utf8, int wrapWidth,
                                       HorizontalAlign align) {
    FontCache& cache = Cache();
    const std::lock_guard lock(cache.mutex);
    const fs::path& file = cache.File();
    if (file.empty() || utf8.empty()) return nullptr;
    detail::FontFace* font = cache.Face(file);
    if (!font) return nullptr;
    const detail::Glyphs glyphs = detail::GlyphsOf(*font, utf8);
    if (!glyphs.anyInk) return nullptr;

    const int size = std::clamp(pixelSize, 1, 2048);
    const float scale = font->ScaleFor(static_cast<float>(size));
    const detail::Layout layout = detail::SetLines(*font, scale, glyphs, wrapWidth);
    const int lineAdvance = std::max(static_cast<int>(std::ceil(font->lineHeight() * scale)), 1);
    const int ascent = static_cast<int>(std::ceil(font->ascent() * scale));
    int width = 1;
    for (const detail::Layout::Line& line : layout.lines) width = std::max(width, line.width());
    // Multiplied in 64 bits, as many lines could overflow an int: 2400 pixels times 1,000,000
    // lines is 2.4 billion. Narrowing to int waits until the limit check has passed.
    const int64_t tall = static_cast<int64_t>(lineAdvance) * static_cast<int64_t>(layout.lines.size());
    if (width > kLargestText || tall > kLargestText) {
        Log::Error("cannot render the text '{}': it would be {} x {} pixels, more than {} a side", utf8,
                   width, tall, kLargestText);
        return nullptr;
    }
    const int height = static_cast<int>(tall);

    std::vector<uint8_t> coverage(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const detail::Layout::Line& line = layout.lines[l];
        const int room = width - line.width();
        const int indent = align == HorizontalAlign::Left    ? 0
                           : align == HorizontalAlign::Right ? room
                                                             : room / 2;
        const float origin = static_cast<float>(indent) - line.left;
        const int baseline = static_cast<int>(l) * lineAdvance + ascent;
        for (size_t g = line.begin; g < line.end; ++g)
            font->DrawGlyph(layout.placed[g].glyph, size, scale, origin + layout.placed[g].x, baseline,
                            coverage, width, height);
    }
    auto texture = std::make_shared<Texture>(width, height);
    uint8_t* pixels = texture->pixels().data();  // white already: the coverage goes in alpha
    const uint8_t* from = coverage.data();
    // Alpha is the fourth byte of each pixel, hence 4 * i + 3.
    for (size_t i = 0, n = coverage.size(); i < n; ++i) pixels[4 * i + 3] = from[i];
    return texture;
}

}  // namespace engine
