#pragma once
// LocalDateTime: a local date and time as the offline earnings keep it: a wall-clock reading of the
// proleptic Gregorian calendar from year 1 to 9999, to the microsecond, with no time zone. Two
// readings subtract as wall clocks do (a summer-time shift between them is not counted), which is
// how the saved time and the clock at the next start are compared.
//
//     LocalDateTime::Now(scene).ToString()                      // "12/18/2024 09:07:05"
//     LocalDateTime::ParseExact("12/18/2024 9:7:5")           // the same moment
//     LocalDateTime::ParseExact("18/12/2024 09:07:05")        // nullopt: there is no month 18
//
// The text form is month/day/four-digit year, a space, and hour (00-23):minute:second, every field
// but the year with two digits. The parse takes the pattern "M/d/yyyy H:m:s": month, day, hour, minute
// and second with one or two digits, the year with exactly four, the separators exactly as written,
// nothing before or after; a date that does not exist (30 February) does not match.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace game {

class LocalDateTime {
public:
    static constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
    static constexpr int64_t kMicrosecondsPerMinute = 60 * kMicrosecondsPerSecond;

    /// The earliest reading: 1 January of year 1, 00:00:00.
    constexpr LocalDateTime() = default;

    /// The reading of these calendar fields, or nullopt when they name no moment (month 13, 31 April,
    /// 29 February of a common year, hour 24, a year outside 1-9999).
    [[nodiscard]] static std::optional<LocalDateTime> FromFields(int year, int month, int day, int hour,
                                                                 int minute, int second, int microsecond = 0);
    /// The scene's local clock now (engine::Clock: the machine's, or the run's --clock).
    [[nodiscard]] static LocalDateTime Now(engine::Scene& scene);
    /// `text` read with the pattern "M/d/yyyy H:m:s"; nullopt when it does not match.
    [[nodiscard]] static std::optional<LocalDateTime> ParseExact(std::string_view text);

    /// "MM/dd/yyyy HH:mm:ss" (the microseconds are not written).
    [[nodiscard]] std::string ToString() const;

    /// Microseconds since the earliest reading.
    [[nodiscard]] constexpr int64_t microseconds() const { return micros_; }
    [[nodiscard]] int year() const;

    friend constexpr bool operator==(LocalDateTime a, LocalDateTime b) = default;
    /// b - a in microseconds.
    friend constexpr int64_t MicrosecondsBetween(LocalDateTime a, LocalDateTime b) {
        return b.micros_ - a.micros_;
    }

private:
    explicit constexpr LocalDateTime(int64_t micros) : micros_(micros) {}

    int64_t micros_ = 0;
};

}  // namespace game
