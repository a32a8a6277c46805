#pragma once
// UTF-8 decoding for the texts: a malformed sequence (a stray continuation byte, a sequence cut short,
// an overlong form, a surrogate, a code point past U+10FFFF) is skipped one byte at a time, so the
// rest of the text still decodes.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine::detail {

/// Decodes the sequence at `i` into `codePoint` and moves `i` past it; false (moving one byte on) for a
/// malformed sequence.
bool DecodeUtf8(std::string_view text, size_t& i, uint32_t& codePoint);

}  // namespace engine::detail
