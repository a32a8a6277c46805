#include "engine/host/frame_loop.h"

namespace engine {

void FrameLoop::Step(float unscaledSeconds) {
    scene_.Frame(unscaledSeconds);
}

bool FrameLoop::finished() const {
    if (quit_) return true;
    const Time& time = scene_.time();
    if (limits_.frames && time.frameCount() >= *limits_.frames) return true;
    // Half a microsecond of slack: the clock is a sum of float steps.
    if (limits_.seconds && time.unscaledTime() + 5e-7 >= *limits_.seconds) return true;
    return false;
}

}  // namespace engine
