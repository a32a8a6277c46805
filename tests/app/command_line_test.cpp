// The clock the command line takes: the calendar is checked field by field, the same on every C
// library (some normalise an impossible date into a real one, some do not).
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(ParseClock, TakesRealMomentsOnlyAndKeepsTheirFields) {
    struct Case {
        const char* text;
        bool real;
    };
    const Case cases[] = {
        {"2026-01-15 08:30:00", true},
        {"0001-01-01 00:00:00", true},  // the earliest moment the game's dates can hold
        {"9999-12-31 23:59:59", true},
        {"1969-12-31 23:59:59", true},   // before 1970 is a moment like any other
        {"2024-02-29 12:00:00", true},   // a leap year
        {"2000-02-29 12:00:00", true},   // divisible by 400: a leap year
        {"2100-02-29 12:00:00", false},  // divisible by 100 only: none
        {"2026-02-29 12:00:00", false},
        {"2026-04-31 12:00:00", false},
        {"2026-12-32 12:00:00", false},
        {"2026-13-01 12:00:00", false},
        {"2026-00-10 12:00:00", false},
        {"2026-01-00 12:00:00", false},
        {"0000-12-31 23:59:59", false},  // there was no year 0
        {"2026-01-15 24:00:00", false},
        {"2026-01-15 23:60:00", false},
        {"2026-01-15 23:59:60", false},
        {"", false},
        {"2026-1-15 08:30:00", false},
        {"2026-01-15T08:30:00", false},
        {"2026-01-15 08:30:0x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::tm> clock = app::ParseClock(c.text);
        ASSERT_EQ(clock.has_value(), c.real);
        if (!clock) continue;
        char printed[32];
        ASSERT_GT(
            std::snprintf(printed, sizeof printed, "%04d-%02d-%02d %02d:%02d:%02d", clock->tm_year + 1900,
                          clock->tm_mon + 1, clock->tm_mday, clock->tm_hour, clock->tm_min, clock->tm_sec),
            0);
        EXPECT_STREQ(printed, c.text) << "the fields are kept as given, not normalised";
        EXPECT_EQ(clock->tm_isdst, -1) << "a local time whose daylight saving the system decides";
    }
}

}  // namespace
