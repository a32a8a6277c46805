#include "engine/host/headless_host.h"

namespace engine {

int64_t RunHeadless(Scene& scene, const HeadlessOptions& options) {
    FrameLoop* loop = FrameLoop::Of(scene);
    if (!loop) loop = &scene.AddService<FrameLoop>(scene, options.limits);
    scene.time().SetMaximumDeltaTime(
        options.dt > scene.time().maximumDeltaTime() ? options.dt : scene.time().maximumDeltaTime());
    const int64_t first = scene.time().frameCount();
    while (!loop->finished()) loop->Step(options.dt);
    return scene.time().frameCount() - first;
}

}  // namespace engine
