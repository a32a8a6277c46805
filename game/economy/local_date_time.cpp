/*
 * Turns calendar fields into one count of microseconds and back. Now and ParseExact both build
 * their value through FromFields, which does the range checks, while ToString and year() go the
 * other way through CivilFromDays. The day arithmetic counts from 1970; kFirstDay shifts it so
 * that day 0 is 1 January of year 1.
 */
#include "game/economy/local_date_time.h"

#include <fmt/format.h>

#include "engine/platform/clock.h"

namespace game {
namespace {

constexpr int64_t kSecondsPerDay = 86'400;

// Days from 1 January 1970 to the given date of the proleptic Gregorian calendar (H. Hinnant's
// days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, which puts the leap day at its very end; January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is moved down first: -1 gives era -400 /
    // 400 = -1 and yoe 399, keeping yoe within 0-399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + doe - 719'468;
}

struct Civil {
    int64_t year, month, day;
};

// The inverse of DaysFromCivil.
constexpr Civil CivilFromDays(int64_t z) {
    z += 719'468;
    const int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const int64_t doe = z - era * 146'097;
    // Takes the leap days out before dividing by 365. The last day of an era, doe 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 306 - 719468 = -719162, the day number of 1 January of year 1.
constexpr int64_t kFirstDay = DaysFromCivil(1, 1, 1);

constexpr bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads between `fewest` and `most` ASCII digits at `at`, advancing it.
std::optional<int> Digits(std::string_view text, size_t& at, size_t fewest, size_t most) {
    int value = 0;
    size_t read = 0;
    // Stops after `most` digits, so in "123/" the month reads 12 and the Literal call that follows
    // fails on the 3.
    while (read < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10 + (text[at] - '0');
        ++at;
        ++read;
    }
    if (read < fewest) return std::nullopt;
    return value;
}

bool Literal(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::FromFields(int year, int month, int day, int hour, int minute,
                                                       int second, int microsecond) {
    // The month is tested before DaysInMonth runs, because that function indexes its table with
    // month - 1 unchecked.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || microsecond < 0 ||
        microsecond >= kMicrosecondsPerSecond)
        return std::nullopt;
    const int64_t days = DaysFromCivil(year, month, day) - kFirstDay;
    const int64_t seconds = days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
    return LocalDateTime(seconds * kMicrosecondsPerSecond + microsecond);
}

LocalDateTime LocalDateTime::Now(engine::Scene& scene) {
    const engine::LocalMoment now = engine::Clock::LocalNowExact(scene);
    // std::tm counts years from 1900 and months from 0: 124 and 11 mean December 2024.
    const std::tm& t = now.fields;
    // A leap second (second 60) reads as the last microsecond of the minute before it.
    if (t.tm_sec > 59)
        return *FromFields(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, 59, 999'999);
    if (std::optional<LocalDateTime> reading = FromFields(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                                          t.tm_hour, t.tm_min, t.tm_sec, now.microseconds))
        return *reading;
    // A clock outside years 1-9999: the nearest end of the range.
    return t.tm_year + 1900 < 1 ? LocalDateTime() : *FromFields(9999, 12, 31, 23, 59, 59, 999'999);
}

std::optional<LocalDateTime> LocalDateTime::ParseExact(std::string_view text) {
    size_t at = 0;
    const std::optional<int> month = Digits(text, at, 1, 2);
    if (!month || !Literal(text, at, '/')) return std::nullopt;
    const std::optional<int> day = Digits(text, at, 1, 2);
    if (!day || !Literal(text, at, '/')) return std::nullopt;
    const std::optional<int> year = Digits(text, at, 4, 4);
    if (!year || !Literal(text, at, ' ')) return std::nullopt;
    const std::optional<int> hour = Digits(text, at, 1, 2);
    if (!hour || !Literal(text, at, ':')) return std::nullopt;
    const std::optional<int> minute = Digits(text, at, 1, 2);
    if (!minute || !Literal(text, at, ':')) return std::nullopt;
    const std::optional<int> second = Digits(text, at, 1, 2);
    if (!second || at != text.size()) return std::nullopt;
    // The steps above check only the shape of the text; impossible values such as month 13 are
    // turned away here.
    return FromFields(*year, *month, *day, *hour, *minute, *second);
}

std::string LocalDateTime::ToString() const {
    // micros_ is never negative, so these truncating divisions round down as the split into days
    // needs.
    const int64_t seconds = micros_ / kMicrosecondsPerSecond;
    const int64_t days = seconds / kSecondsPerDay;
    const int64_t inDay = seconds % kSecondsPerDay;
    const Civil date = CivilFromDays(days + kFirstDay);
    // For 09:07:05 inDay is 32825: 32825 / 3600 = 9, 547 % 60 = 7 and 32825 % 60 = 5.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", date.month, date.day, date.year, inDay / 3600,
                       inDay / 60 % 60, inDay % 60);
}

int LocalDateTime::year() const {
    return static_cast<int>(
        CivilFromDays(micros_ / kMicrosecondsPerSecond / kSecondsPerDay + kFirstDay).year);
}

}  // namespace game
