#include "engine/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// What strtod takes and from_chars does not: leading blanks, a leading '+', hex.
bool IsNumberShaped(std::string_view word) {
    if (!word.empty() && word[0] == '-') word.remove_prefix(1);
    if (word.empty()) return false;
    const char first = word[0];
    if (first == '+' || first == ' ' || (first >= '\t' && first <= '\r')) return false;
    return !(word.size() > 1 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'));
}

template <typename T, typename Convert>
std::errc Parse(std::string_view word, T& value, Convert convert) {
    if (!IsNumberShaped(word)) return std::errc::invalid_argument;
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const T parsed = convert(text.c_str(), &end);
    if (end == text.c_str() || end != text.c_str() + text.size()) return std::errc::invalid_argument;
    // strtod also says ERANGE for a number it reads as a subnormal, which from_chars takes.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return std::errc::result_out_of_range;
    value = parsed;
    return std::errc();
}

}  // namespace

std::errc ParseNumber(std::string_view word, double& value) {
    return Parse(word, value, [](const char* text, char** end) { return std::strtod(text, end); });
}

std::errc ParseNumber(std::string_view word, float& value) {
    return Parse(word, value, [](const char* text, char** end) { return std::strtof(text, end); });
}

std::string ShortestText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    // The fewest significant digits that read back as `value`: printf rounds correctly, so the first
    // precision that round-trips gives the shortest digits, and the nearest of them.
    char scientific[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (std::strtof(scientific, nullptr) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    // "-d.ddde-XX": the digits and the exponent.
    const std::string text(scientific);
    const bool negative = text[0] == '-';
    const size_t e = text.find('e');
    std::string mantissa;
    for (size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') mantissa += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);

    std::string sci = mantissa.substr(0, 1);
    if (mantissa.size() > 1) sci += "." + mantissa.substr(1);
    const int shown = exponent < 0 ? -exponent : exponent;
    sci += exponent < 0 ? "e-" : "e+";
    if (shown < 10) sci += "0";
    sci += std::to_string(shown);

    const int n = static_cast<int>(mantissa.size());
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number is written with all its digits, as exact as the float is (123456792, not
        // 123456790): printf's.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    const std::string& shorter = sci.size() < fixed.size() ? sci : fixed;
    return negative ? "-" + shorter : shorter;
}

}  // namespace engine
