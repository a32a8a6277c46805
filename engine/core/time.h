#pragma once
// Frame time. Game time is scaled by timeScale (0 freezes every tween and delayed call); unscaled
// time is what the host's clock says. All in seconds.
#include <cstdint>

namespace engine {

class Time {
public:
    [[nodiscard]] float deltaTime() const { return deltaTime_; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] float timeScale() const { return timeScale_; }
    /// Scaled seconds since the scene started.
    [[nodiscard]] double time() const { return time_; }
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    [[nodiscard]] int64_t frameCount() const { return frameCount_; }
    /// Frames per second the host aims at; -1 lets it run at the display's pace.
    [[nodiscard]] int targetFrameRate() const { return targetFrameRate_; }
    /// Seconds of game time per physics step.
    [[nodiscard]] float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// The longest frame the game is told about; a longer host frame (a stall) is cut to this.
    [[nodiscard]] float maximumDeltaTime() const { return maximumDeltaTime_; }

    /// Negative values are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps <= 0 ? -1 : fps; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }
    void SetMaximumDeltaTime(float seconds) {
        maximumDeltaTime_ = seconds > 0.0f ? seconds : maximumDeltaTime_;
    }

    /// Called by the scene at the start of each frame.
    void Advance(float unscaledSeconds) {
        if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
        if (unscaledSeconds > maximumDeltaTime_) unscaledSeconds = maximumDeltaTime_;
        unscaledDeltaTime_ = unscaledSeconds;
        deltaTime_ = unscaledSeconds * timeScale_;
        unscaledTime_ += unscaledSeconds;
        time_ += deltaTime_;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
};

}  // namespace engine
