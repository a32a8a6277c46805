#pragma once
// FrameTimeOverlay: the window's frame-time graph, shown over everything while F3 has toggled it on.
// In the top-left corner, on a dark panel: the last 120 frames as bars from the bottom, simulation
// (blue) under drawing (orange), with marks at 1/60 s and 1/30 s, and a line of text with the mean of
// the last 30 frames, e.g. "frame 4.21 ms (sim 0.35 + draw 3.86) 238 fps". Its size follows the
// screen's height (a 1200-pixel screen gives a 300 x 110 panel). It keeps the last frames in a ring
// whether shown or not (a few kilobytes), so it has a full graph the moment it shows.
#include <array>
#include <cstddef>
#include <memory>

#include "engine/render/quad_2d.h"
#include "engine/render/texture.h"

namespace engine {

class FrameTimeOverlay {
public:
    static constexpr size_t kFrames = 120;

    void Toggle() { visible_ = !visible_; }
    [[nodiscard]] bool visible() const { return visible_; }

    /// One finished frame's simulation and drawing, in seconds.
    void Add(double simulationSeconds, double drawingSeconds);
    /// The panel over a screen of `width` x `height` pixels; nothing while hidden.
    void Draw(QuadSink& sink, int width, int height);

private:
    struct Frame {
        float simulation = 0.0f;
        float drawing = 0.0f;
    };
    [[nodiscard]] const Frame& Recent(size_t age) const;  // 0 is the newest

    std::array<Frame, kFrames> frames_{};
    size_t next_ = 0;
    size_t count_ = 0;
    bool visible_ = false;
    std::shared_ptr<const Texture> label_;
    int labelPixelSize_ = 0;
    size_t framesSinceLabel_ = 0;
};

}  // namespace engine
