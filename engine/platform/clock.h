#pragma once
// The local date and time as the game sees it: the machine's clock, or, when a run is given a start
// time (--clock), that time advanced by the run's unscaled time, so that time-dependent behaviour
// can be replayed exactly.
#include <ctime>
#include <optional>

#include "engine/core/scene.h"

namespace engine {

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

private:
    static std::tm MachineLocalTime(time_t seconds) {
        std::tm local{};
        localtime_r(&seconds, &local);
        return local;
    }

    Scene& scene_;
    std::optional<time_t> start_;
};

}  // namespace engine
