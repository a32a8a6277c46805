#pragma once
// The local date and time as the game sees it: the machine's clock, or, when a run is given a start
// time (--clock), that time advanced by the run's unscaled time, so that time-dependent behaviour
// can be replayed exactly. LocalNowExact adds the microseconds past the second.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <optional>

#include "engine/core/scene.h"

namespace engine {

/// A local date and time to the microsecond: the calendar fields and the microseconds past their second.
struct LocalMoment {
    std::tm fields{};
    int32_t microseconds = 0;  // 0 to 999 999
};

class Clock : public SceneService {
public:
    Clock(Scene& scene, std::optional<std::tm> fixedStart) : scene_(scene) {
        if (fixedStart) {
            std::tm start = *fixedStart;
            start.tm_isdst = -1;
            start_ = std::mktime(&start);
        }
    }

    /// The scene's clock; a scene without one reads the machine's clock.
    static std::tm LocalNow(Scene& scene) {
        if (const Clock* clock = scene.GetService<Clock>()) return clock->LocalNow();
        return MachineLocalTime(std::time(nullptr));
    }

    [[nodiscard]] std::tm LocalNow() const {
        if (!start_) return MachineLocalTime(std::time(nullptr));
        return MachineLocalTime(*start_ + static_cast<time_t>(scene_.time().unscaledTime()));
    }

    /// LocalNow with the microseconds past its second; a scene without a clock reads the machine's.
    static LocalMoment LocalNowExact(Scene& scene) {
        if (const Clock* clock = scene.GetService<Clock>()) return clock->LocalNowExact();
        return MachineLocalMoment();
    }

    [[nodiscard]] LocalMoment LocalNowExact() const {
        if (!start_) return MachineLocalMoment();
        const double elapsed = scene_.time().unscaledTime();
        const double whole = std::floor(elapsed);
        auto micros = static_cast<int32_t>((elapsed - whole) * 1e6);
        if (micros > 999'999) micros = 999'999;
        return {MachineLocalTime(*start_ + static_cast<time_t>(whole)), micros};
    }

private:
    static std::tm MachineLocalTime(time_t seconds) {
        std::tm local{};
        localtime_r(&seconds, &local);
        return local;
    }

    static LocalMoment MachineLocalMoment() {
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(since - seconds);
        return {MachineLocalTime(static_cast<time_t>(seconds.count())), static_cast<int32_t>(micros.count())};
    }

    Scene& scene_;
    std::optional<time_t> start_;
};

}  // namespace engine
