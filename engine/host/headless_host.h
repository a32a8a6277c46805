#pragma once
// The headless host: no window, no audio device, a fixed time step, as fast as the machine goes.
// Deterministic for a seed: the same scene, seed, dt and input give the same run.
#include "engine/core/scene.h"
#include "engine/host/frame_loop.h"
#include "engine/host/frame_stats.h"

namespace engine {

struct HeadlessOptions {
    float dt = 1.0f / 60.0f;
    RunLimits limits;
    /// When set, every frame's time goes here (all of it simulation: nothing is drawn headless).
    FrameStats* stats = nullptr;
};

/// Runs frames of `options.dt` until the limits are reached or Quit is requested; without any limit
/// it runs until Quit. Returns the number of frames run.
int64_t RunHeadless(Scene& scene, const HeadlessOptions& options);

}  // namespace engine
