/*
 * Collects frame times and reduces them to nearest-rank percentiles for the printed summary. Add
 * appends to two parallel series, so one index means the same frame in both, which total() relies
 * on. Summaries are computed from a copy or a new vector because Summarize sorts its argument in
 * place.
 */
#include "engine/host/frame_stats.h"

#include <sys/resource.h>

#include <fmt/format.h>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

// The value below which `fraction` of the sorted `values` lie: rank ceil(fraction × n), from 1.
double Rank(const std::vector<double>& sorted, double fraction) {
    const auto n = static_cast<double>(sorted.size());
    // Ten values at 0.95 give ceil(9.5) = rank 10, index 9. The list must not be empty, or the
    // subtraction below would wrap; Summarize returns early for that.
    const auto rank = static_cast<size_t>(
        std::max(1.0, std::ceil(fraction * n - 1e-9)));  // 0.95 × 20 is rank 19, however it rounds
    return sorted[std::min(rank, sorted.size()) - 1];
}

// Made with the program's other static objects, before main.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

}  // namespace

FrameStats::Summary Summarize(std::vector<double>& seconds) {
    FrameStats::Summary summary;
    if (seconds.empty()) return summary;
    std::sort(seconds.begin(), seconds.end());
    summary.median = Rank(seconds, 0.50);
    summary.p95 = Rank(seconds, 0.95);
    summary.p99 = Rank(seconds, 0.99);
    summary.worst = seconds.back();
    return summary;
}

void FrameStats::Add(double simulationSeconds, double drawingSeconds) {
    // A time obtained by subtracting clock readings can come out slightly negative, so it is held
    // at 0.
    simulation_.push_back(std::max(simulationSeconds, 0.0));
    drawing_.push_back(std::max(drawingSeconds, 0.0));
}

FrameStats::Summary FrameStats::simulation() const {
    std::vector<double> copy = simulation_;
    return Summarize(copy);
}

FrameStats::Summary FrameStats::drawing() const {
    std::vector<double> copy = drawing_;
    return Summarize(copy);
}

FrameStats::Summary FrameStats::total() const {
    std::vector<double> sums(simulation_.size());
    // Summed frame by frame because the worst cases may fall on different frames: (1, 5) and (4,
    // 1) have a worst total of 6, not 4 + 5 = 9.
    for (size_t i = 0; i < sums.size(); ++i) sums[i] = simulation_[i] + drawing_[i];
    return Summarize(sums);
}

int64_t FrameStats::PeakResidentBytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    // Widened before multiplying, so the product is formed in 64 bits.
    return static_cast<int64_t>(usage.ru_maxrss) * 1024;  // Linux counts kilobytes
}

double FrameStats::SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count();
}

void FrameStats::Print(std::ostream& out) const {
    // Two spaces and a 16-wide name match the header's 18-wide first column.
    auto row = [&out](const char* name, const Summary& s) {
        out << fmt::format("  {:<16}{:>9.3f}{:>9.3f}{:>9.3f}{:>9.3f}\n", name, s.median * 1e3, s.p95 * 1e3,
                           s.p99 * 1e3, s.worst * 1e3);
    };
    out << "frames: " << frames() << "\n";
    out << fmt::format("{:<18}{:>9}{:>9}{:>9}{:>9}\n", "frame time (ms)", "median", "p95", "p99", "worst");
    row("simulation", simulation());
    row("drawing", drawing());
    row("total", total());
    if (firstFrame_) out << fmt::format("first frame: {:.1f} ms after start\n", *firstFrame_ * 1e3);
    out << fmt::format("peak memory: {:.1f} MB\n",
                       static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0));
}

}  // namespace engine
