#pragma once
// Numbers to text and back, the way std::to_chars and std::from_chars do it, for every standard
// library we build with (the browser's libc++ has no floating-point to_chars or from_chars).
//
// ParseNumber reads a whole word as from_chars does without a format: an optional '-', then digits
// with an optional point and exponent, or "inf", "infinity", "nan"; no blanks, no '+', no hex. It
// gives std::errc() on success, std::errc::invalid_argument for a word that is not a number (or has
// anything after it) and std::errc::result_out_of_range for a number beyond the type's range; `value`
// is set on success only.
//
// ShortestText gives the text of std::to_chars(first, last, value) without a format: the fewest
// digits that read back as exactly `value`, written fixed or in scientific notation, whichever is
// shorter ("5", "0.1", "1e+05", "1.2345679e+08", "inf", "-nan").
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

[[nodiscard]] std::errc ParseNumber(std::string_view word, double& value);
[[nodiscard]] std::errc ParseNumber(std::string_view word, float& value);

[[nodiscard]] std::string ShortestText(float value);

}  // namespace engine
