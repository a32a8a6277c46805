/*
 * Converts between RGBA pixels in memory and PNG files. Writing takes two steps, encoding the
 * whole picture into a byte vector and then putting those bytes on disk, so a failed encode leaves
 * the file untouched and one encoding can go to several paths. Failures are logged where they
 * occur and reach the caller as an empty vector, false or nullopt.
 */
#include "engine/render/bitmap.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

std::array<uint8_t, 4> Bitmap::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u;
    // The vector can be shorter than width and height promise, so the index is checked against its
    // real size too.
    if (at + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::vector<uint8_t> EncodePng(const Bitmap& image) {
    std::vector<uint8_t> bytes;
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4u) {
        Log::Error("cannot encode a PNG: the image is empty or its size does not match its pixels");
        return bytes;
    }
    // stb may hand over the PNG in several pieces; each goes on the end of the vector passed as
    // context.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* first = static_cast<const uint8_t*>(data);
        out->insert(out->end(), first, first + size);
    };
    if (stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        Log::Error("cannot encode a PNG of {} x {} pixels", image.width, image.height);
        // Drops whatever was appended before the failure, since callers take an empty result as
        // failure.
        bytes.clear();
    }
    return bytes;
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) {
        std::error_code error;
        // The return value is also false for a folder that already exists, so only the error code
        // tells a failure.
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            Log::Error("cannot write {}: {}", path.string(), error.message());
            return false;
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("cannot write {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    // A full disk shows at the write or only when the buffered rest goes out at the close: both count.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved now because fclose may change errno; the file is closed even after a failed write.
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    if (!written || error != 0) {
        Log::Error("cannot write {}: {}", path.string(), std::strerror(error != 0 ? error : EIO));
        // What was written of it is no picture; a device such as /dev/full stays as it is.
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

bool WritePng(const std::filesystem::path& path, const Bitmap& image) {
    // EncodePng makes the same check, but its message cannot name the path.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4u) {
        Log::Error("cannot write {}: the image is empty or its size does not match its pixels",
                   path.string());
        return false;
    }
    const std::vector<uint8_t> bytes = EncodePng(image);
    return !bytes.empty() && WriteFileBytes(path, bytes);
}

std::optional<Bitmap> ReadPng(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the copy below can
    // count on 4 bytes a pixel.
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
