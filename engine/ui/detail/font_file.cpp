/*
 * Loads a font file into memory and accepts it only if its size and hash match the expected
 * constants. The checks run from cheap to costly: file kind, size, then content, so a file of the
 * wrong size is never read. Failures are reported through the error string, and the descriptor is
 * closed on every path once it is open.
 */
#include "engine/ui/detail/font_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::detail {

uint64_t FontHash(std::span<const uint8_t> bytes) {
    constexpr uint64_t kBasis = 0xcbf29ce484222325u, kPrime = 0x100000001b3u;
    constexpr size_t kLanes = 4;
    uint64_t lanes[kLanes] = {kBasis, kBasis ^ 1, kBasis ^ 2, kBasis ^ 3};
    const uint8_t* data = bytes.data();
    const size_t size = bytes.size();
    size_t at = 0;
    // Takes whole 32-byte blocks, one 8-byte word per lane; 759720 bytes make 23741 blocks and
    // leave 8 bytes for the tail loop below.
    for (; at + sizeof lanes <= size; at += sizeof lanes) {
        for (size_t k = 0; k < kLanes; ++k) {
            uint64_t word = 0;
            std::memcpy(&word, data + at + k * sizeof word, sizeof word);
            lanes[k] = (lanes[k] ^ word) * kPrime;
        }
    }
    uint64_t hash = kBasis;
    // Folding one lane after another makes the result depend on lane order.
    for (const uint64_t lane : lanes) hash = (hash ^ lane) * kPrime;
    for (; at < size; ++at) hash = (hash ^ data[at]) * kPrime;
    return hash;
}

FontFile ReadShippedFont(const std::filesystem::path& path) {
    FontFile font;
    // Non-blocking, so that a FIFO is turned down instead of waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        font.error = std::strerror(errno);
        return font;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        font.error = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        font.error = "it is a directory";
    } else if (!S_ISREG(st.st_mode)) {
        font.error = "it is not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) != kShippedFontSize) {
        font.error = fmt::format("it is {} bytes, not the {} of the font the game ships", st.st_size,
                                 kShippedFontSize);
    } else {
        font.bytes.resize(kShippedFontSize);
        size_t got = 0;
        // A read may return fewer bytes than asked, so it continues from got until the buffer is
        // full; an interrupted call is simply retried.
        while (got < font.bytes.size()) {
            const ssize_t n = read(fd, font.bytes.data() + got, font.bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                font.error = std::strerror(errno);
                break;
            }
            if (n == 0) {
                font.error = "it was cut short while it was read";
                break;
            }
            got += static_cast<size_t>(n);
        }
        if (font.error.empty() && FontHash(font.bytes) != kShippedFontHash)
            font.error = "its bytes are not those of the font the game ships (it is damaged or another font)";
        // Drops partial or rejected contents, so bytes is filled only when error is empty.
        if (!font.error.empty()) font.bytes = {};
    }
    close(fd);
    return font;
}

}  // namespace engine::detail
