/*
 * Turns one UTF-8 sequence at a time into a code point, moving the caller's index forward on
 * success and on failure alike, so a loop over a text always ends.
 */
#include "engine/ui/detail/utf8.h"

namespace engine::detail {

// The index must lie inside the text, since the lead byte is read before any length check. On
// failure `codePoint` keeps its old value.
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
    // Smallest code point each length may carry, indexed by length: C0 80 gives 0, below 0x80, so
    // it is refused.
    static constexpr uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return false;
    }
    i += static_cast<size_t>(length);
    codePoint = cp;
    return true;
}

}  // namespace engine::detail
