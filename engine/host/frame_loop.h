#pragma once
// The frame loop that both hosts share: it advances the scene one frame at a time and tells when a
// run is over (a frame or time limit reached, or Quit requested by the game or the window).
#include <cstdint>
#include <optional>

#include "engine/core/scene.h"

namespace engine {

/// When a run stops: after `seconds` of unscaled time since the start, or after `frames` frames.
struct RunLimits {
    std::optional<double> seconds;
    std::optional<int64_t> frames;
};

class FrameLoop : public SceneService {
public:
    FrameLoop(Scene& scene, RunLimits limits) : scene_(scene), limits_(limits) {}
    /// The scene's loop, or nullptr when it has none.
    static FrameLoop* Find(const Scene& scene) { return scene.GetService<FrameLoop>(); }

    /// Runs one frame of `unscaledSeconds`.
    void Step(float unscaledSeconds);
    [[nodiscard]] bool finished() const;
    /// Ends the run after the current frame.
    void Quit() { quit_ = true; }
    [[nodiscard]] bool quitRequested() const { return quit_; }
    [[nodiscard]] const RunLimits& limits() const { return limits_; }

private:
    Scene& scene_;
    RunLimits limits_;
    bool quit_ = false;
};

}  // namespace engine
