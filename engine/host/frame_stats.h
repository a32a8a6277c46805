#pragma once
// FrameStats: how long a run's frames took, split into simulation (the frame without its drawing:
// events, physics, updates, tweens, animation) and drawing (the Render phase and, in a window, the wait
// for the GPU's last frame and the swap), for the summary that `--stats` prints when the run ends:
// the number of frames, the median, 95th and 99th percentile and worst time of each, in a window the
// time from the program's start to its first frame on the screen, and the process's peak resident
// memory. Every frame's two times are kept (16 bytes a frame) while stats are
// asked for; hosts record nothing without them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace engine {

class FrameStats {
public:
    /// Order statistics of one series of frame times, in seconds (all 0 without frames).
    struct Summary {
        double median = 0.0;
        double p95 = 0.0;
        double p99 = 0.0;
        double worst = 0.0;
    };

    void Add(double simulationSeconds, double drawingSeconds);
    [[nodiscard]] size_t frames() const { return simulation_.size(); }
    [[nodiscard]] Summary simulation() const;
    [[nodiscard]] Summary drawing() const;
    /// Of the frames' sums, not the sum of the two summaries.
    [[nodiscard]] Summary total() const;

    /// The process's peak resident memory so far, in bytes; 0 where the system does not say.
    [[nodiscard]] static int64_t PeakResidentBytes();
    /// Seconds since the program started (since its static objects were made, once the dynamic
    /// loader was done: what comes before is the same for any program of the same libraries).
    [[nodiscard]] static double SecondsSinceStart();

    /// When the first frame was on the screen, in SecondsSinceStart's time (a window host sets it).
    void SetFirstFrame(double secondsSinceStart) { firstFrame_ = secondsSinceStart; }
    [[nodiscard]] std::optional<double> firstFrame() const { return firstFrame_; }

    /// The summary as the game prints it:
    ///   frames: 660
    ///   frame time (ms)     median      p95      p99    worst
    ///     simulation         0.081    0.120    0.301    1.204
    ///     drawing            ...
    ///     total              ...
    ///   first frame: 143.2 ms after start      (when set)
    ///   peak memory: 121.4 MB
    void Print(std::ostream& out) const;

private:
    std::vector<double> simulation_;
    std::vector<double> drawing_;
    std::optional<double> firstFrame_;
};

/// The nearest-rank percentiles of `seconds` (reordered in place).
[[nodiscard]] FrameStats::Summary Summarize(std::vector<double>& seconds);

}  // namespace engine
