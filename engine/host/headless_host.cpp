/*
 * Steps the scene by a fixed dt until its FrameLoop is finished; a loop the scene already has
 * keeps its own limits.
 */
#include "engine/host/headless_host.h"

#include <chrono>

namespace engine {

int64_t RunHeadless(Scene& scene, const HeadlessOptions& options) {
    FrameLoop* loop = FrameLoop::Find(scene);
    if (!loop) loop = &scene.AddService<FrameLoop>(scene, options.limits);
    // Time::Advance cuts longer frames, so a dt of 0.5 needs the default maximum of 1/3 raised.
    scene.time().SetMaximumDeltaTime(
        options.dt > scene.time().maximumDeltaTime() ? options.dt : scene.time().maximumDeltaTime());
    const int64_t first = scene.time().frameCount();
    using Clock = std::chrono::steady_clock;
    while (!loop->finished()) {
        const Clock::time_point start = options.stats ? Clock::now() : Clock::time_point{};
        loop->Step(options.dt);
        if (options.stats)
            options.stats->Add(std::chrono::duration<double>(Clock::now() - start).count(), 0.0);
    }
    return scene.time().frameCount() - first;
}

}  // namespace engine
