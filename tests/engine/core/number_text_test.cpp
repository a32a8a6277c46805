// The portable number texts against the standard library's own, where the desktop has it.
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

// Plain std::to_chars, given no format or precision, writes the shortest text that reads back as
// the same float. It adds no terminating zero, so the string is built from the returned end
// pointer. 64 bytes leave ample room for a float, as "-1.1754944e-38" needs only 14, so the error
// code is not looked at.
std::string StandardText(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TEST(NumberText, ShortestTextIsToCharsText) {
    // Several values sit where fixed and scientific notation compete on length: 100000 becomes
    // "1e+05" (5 characters against 6), while 0.00012 stays fixed because "1.2e-04" is equally
    // long and a tie goes to fixed. 16777217 has no float of its own and rounds to 16777216.
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           5.0f,
                           5.5f,
                           14.5f,
                           0.1f,
                           0.3f,
                           100.0f,
                           1e5f,
                           123456.0f,
                           1234567.0f,
                           123456789.0f,
                           1e-5f,
                           0.0001f,
                           0.00012f,
                           1e-38f,
                           1e-45f,
                           3.4028235e38f,
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           -2.5f,
                           1.1f,
                           16777216.0f,
                           16777217.0f,
                           2e9f,
                           7e22f,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (const float value : cases) EXPECT_EQ(ShortestText(value), StandardText(value)) << value;
    // NaN is held to a literal because the standard leaves its exact spelling to the library.
    EXPECT_EQ(ShortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberText, ShortestTextIsToCharsTextForEveryKindOfFloat) {
    // Bit patterns over the whole range: every exponent, random mantissas.
    std::mt19937 bits(20270103);
    // The seed is fixed, so each run draws the same patterns and a failure can be repeated.
    for (int i = 0; i < 200'000; ++i) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
        // About one pattern in 256 is a NaN, with arbitrary sign and payload bits.
        if (std::isnan(value)) continue;
        // ASSERT stops at the first mismatch instead of reporting thousands; the bits identify the
        // float exactly.
        ASSERT_EQ(ShortestText(value), StandardText(value)) << std::bit_cast<uint32_t>(value);
    }
}

TEST(NumberText, ParseNumberReadsWhatFromCharsReads) {
    const char* const words[] = {"0",
                                 "-0",
                                 "1",
                                 "2.5",
                                 ".5",
                                 "5.",
                                 "1e3",
                                 "1E3",
                                 "1e+3",
                                 "1e-3",
                                 "-7.25",
                                 "0.1",
                                 "123456789012345678901234567890",
                                 "1e308",
                                 "1e309",
                                 "-1e309",
                                 "1e-320",
                                 "1e-400",
                                 "1e40",
                                 "3.4028236e38",
                                 "1e-46",
                                 "inf",
                                 "-inf",
                                 "infinity",
                                 "nan",
                                 "",
                                 "-",
                                 "+1",
                                 " 1",
                                 "1 ",
                                 "1x",
                                 "0x10",
                                 "e5",
                                 "1e",
                                 "1.2.3",
                                 "--1",
                                 "abc",
                                 "٣"};
    for (const char* word : words) {
        const std::string_view text(word);
        double ours = -1.0, theirs = -1.0;
        const auto standard = std::from_chars(text.data(), text.data() + text.size(), theirs);
        // std::from_chars succeeds on a valid prefix, but ParseNumber must use the whole text. For
        // "1x" it reads 1 and stops at the x, so the expected result becomes invalid_argument. An
        // error of its own, such as out of range for "1e309", is kept as it is.
        const std::errc expected = standard.ec != std::errc()                  ? standard.ec
                                   : standard.ptr != text.data() + text.size() ? std::errc::invalid_argument
                                                                               : std::errc();
        EXPECT_EQ(ParseNumber(text, ours), expected) << "double '" << word << "'";
        // Values are compared only after success, and NaN is left out because it never equals
        // itself.
        if (expected == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << word;
        }

        // The float overload gets the same words because its range is narrower: "1e40" fits a
        // double but overflows a float, and "1e-46" lies below half the smallest subnormal float.
        float oursF = -1.0f, theirsF = -1.0f;
        const auto standardF = std::from_chars(text.data(), text.data() + text.size(), theirsF);
        const std::errc expectedF = standardF.ec != std::errc()                  ? standardF.ec
                                    : standardF.ptr != text.data() + text.size() ? std::errc::invalid_argument
                                                                                 : std::errc();
        EXPECT_EQ(ParseNumber(text, oursF), expectedF) << "float '" << word << "'";
        if (expectedF == std::errc() && !std::isnan(theirsF)) {
            EXPECT_EQ(oursF, theirsF) << word;
        }
    }
}

}  // namespace
}  // namespace engine
