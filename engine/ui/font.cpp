#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/sdl_libraries.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDejaVu = "DejaVuSans.ttf";
constexpr const char* kDejaVuUsual = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// The process's fonts: SDL2_ttf set up once, each file opened once and set to the size asked for
/// (a face and its shaping tables for every size would cost a few hundred kilobytes each).
class FontCache {
public:
    ~FontCache() {
        for (auto& [file, open] : open_)
            if (open.font) TTF_CloseFont(open.font);
        if (ready_) TTF_Quit();
    }

    /// The font at `pixelSize`, or nullptr after one error line for the file.
    TTF_Font* Get(const fs::path& path, int pixelSize) {
        if (!Ready()) return nullptr;
        const std::string file = path.string();
        if (const auto it = open_.find(file); it != open_.end()) {
            Open& open = it->second;
            if (!open.font || open.size == pixelSize) return open.font;
            if (TTF_SetFontSize(open.font, pixelSize) != 0) {
                Log::Error("cannot set the font '{}' to {} pixels: {}; the text draws nothing", file,
                           pixelSize, TTF_GetError());
                return nullptr;
            }
            open.size = pixelSize;
            return open.font;
        }
        TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
        if (!font && complained_.insert(file).second)
            Log::Error("cannot open the font '{}': {}; texts in it draw nothing", file, TTF_GetError());
        open_[file] = {font, pixelSize};  // a failure is remembered too: the disk is not asked again
        return font;
    }

    fs::path defaultPath;
    bool defaultSearched = false;
    bool defaultOverridden = false;

private:
    bool Ready() {
        if (ready_) return true;
        if (failed_) return false;
        if (const std::string why = sdl::Load(sdl::Library::Ttf); !why.empty()) {
            failed_ = true;
            Log::Error("cannot start the TrueType renderer (SDL2_ttf): {}; texts draw nothing", why);
            return false;
        }
        if (TTF_Init() != 0) {
            failed_ = true;
            Log::Error("cannot start the TrueType renderer (SDL2_ttf): {}; texts draw nothing",
                       TTF_GetError());
            return false;
        }
        ready_ = true;
        return true;
    }

    struct Open {
        TTF_Font* font = nullptr;
        int size = 0;
    };
    std::map<std::string, Open> open_;
    std::set<std::string> complained_;
    bool ready_ = false;
    bool failed_ = false;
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

/// The text with malformed bytes and characters the font lacks left out.
std::string Renderable(TTF_Font* font, std::string_view utf8, bool& anyGlyph) {
    std::string out;
    out.reserve(utf8.size());
    anyGlyph = false;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        uint32_t cp = 0;
        if (!DecodeUtf8(utf8, i, cp)) continue;
        if (cp == '\n') {
            out += '\n';
            continue;
        }
        if (cp < 0x20 || !TTF_GlyphIsProvided32(font, cp)) continue;
        if (cp != ' ') anyGlyph = true;
        out.append(utf8.substr(start, i - start));
    }
    return out;
}

}  // namespace

fs::path Fonts::DefaultFontPath() {
    FontCache& cache = Cache();
    if (!cache.defaultSearched) {
        cache.defaultPath = SearchDefault();
        cache.defaultSearched = true;
    }
    return cache.defaultPath;
}

void Fonts::SetDefaultFontPath(fs::path path) {
    FontCache& cache = Cache();
    cache.defaultOverridden = !path.empty();
    cache.defaultSearched = cache.defaultOverridden;
    cache.defaultPath = std::move(path);
}

std::shared_ptr<Texture> Fonts::Render(const fs::path& path, int pixelSize, std::string_view utf8,
                                       int wrapWidth, HorizontalAlign align) {
    const fs::path file = path.empty() ? DefaultFontPath() : path;
    if (file.empty() || utf8.empty()) return nullptr;
    TTF_Font* font = Cache().Get(file, std::clamp(pixelSize, 1, 2048));
    if (!font) return nullptr;
    bool anyGlyph = false;
    const std::string text = Renderable(font, utf8, anyGlyph);
    if (!anyGlyph) return nullptr;
    TTF_SetFontWrappedAlign(font, align == HorizontalAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!rendered) {
        Log::Error("cannot render the text '{}': {}", utf8, TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) {
        Log::Error("cannot convert the text '{}': {}", utf8, SDL_GetError());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h);
    if (SDL_LockSurface(rgba) != 0) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels);
        const size_t row = static_cast<size_t>(rgba->w) * 4u;
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(source + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row,
                        texture->pixels().data() + static_cast<size_t>(y) * row);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace engine
