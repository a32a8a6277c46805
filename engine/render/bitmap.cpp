#include "engine/render/bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <system_error>

#include "engine/core/log.h"

namespace engine {

std::array<uint8_t, 4> Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
    if (at + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

bool WritePng(const std::filesystem::path& path, const Bitmap& image) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4u) {
        Log::Error("cannot write {}: the image is empty or its size does not match its pixels",
                   path.string());
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            Log::Error("cannot write {}: {}", path.string(), error.message());
            return false;
        }
    }
    if (stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                       image.width * 4) == 0) {
        Log::Error("cannot write {}: the PNG writer failed (is the folder writable?)", path.string());
        return false;
    }
    return true;
}

std::optional<Bitmap> ReadPng(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error("cannot read {}: {}", path.string(),
                   stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return std::nullopt;
    }
    Bitmap image{width, height, {}};
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4u);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
