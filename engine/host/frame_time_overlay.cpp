/*
 * Keeps the latest frame times in a ring and draws them as stacked bars under a line of averaged
 * text. Add fills the ring whether or not the panel is visible, and Draw reads it back by age
 * through Recent, so bars and text share one source. The text's texture is kept between draws and
 * made again only when Draw finds it stale, by a frame count that Add advances and Draw resets.
 * Coordinates are pixels with y growing upwards.
 */
#include "engine/host/frame_time_overlay.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {
namespace {

constexpr float kScaleMs = 40.0f;   // the graph's height in milliseconds
constexpr size_t kMeanFrames = 30;  // frames the text averages
constexpr size_t kLabelEvery = 15;  // frames between new texts
const Vector4 kPanel(0.0f, 0.0f, 0.0f, 0.6f);
const Vector4 kSimulation(0.25f, 0.55f, 1.0f, 0.9f);
const Vector4 kDrawing(1.0f, 0.55f, 0.15f, 0.9f);
const Vector4 kMark(1.0f, 1.0f, 1.0f, 0.35f);

void Rect(QuadSink& sink, float x0, float y0, float x1, float y1, const Vector4& color) {
    Quad2D quad;
    quad.corners[0] = {x0, y0};
    quad.corners[1] = {x1, y0};
    quad.corners[2] = {x1, y1};
    quad.corners[3] = {x0, y1};
    quad.color = color;
    sink.Draw(quad);
}

}  // namespace

void FrameTimeOverlay::Add(double simulationSeconds, double drawingSeconds) {
    frames_[next_] = {static_cast<float>(simulationSeconds * 1e3), static_cast<float>(drawingSeconds * 1e3)};
    next_ = (next_ + 1) % kFrames;
    count_ = std::min(count_ + 1, kFrames);
    ++framesSinceLabel_;
}

// Adding kFrames before subtracting keeps the unsigned sum from wrapping below zero: with next_ 0
// and age 0 it gives 119, the slot written last. Ages must stay below count_, or a slot not yet
// filled is returned.
const FrameTimeOverlay::Frame& FrameTimeOverlay::Recent(size_t age) const {
    return frames_[(next_ + kFrames - 1 - age) % kFrames];
}

void FrameTimeOverlay::Draw(QuadSink& sink, int width, int height) {
    if (!visible_ || width <= 0 || height <= 0) return;
    const float unit = static_cast<float>(height) / 1200.0f;
    const float margin = 10.0f * unit, pad = 6.0f * unit;
    // On a narrow screen the panel shrinks to keep a margin on both sides.
    const float panelW = std::min(300.0f * unit, static_cast<float>(width) - 2.0f * margin);
    const float panelH = 110.0f * unit, textH = 24.0f * unit;
    const float top = static_cast<float>(height) - margin, left = margin;
    Rect(sink, left, top - panelH, left + panelW, top, kPanel);

    // The graph, newest frame on the right.
    const float graphX0 = left + pad, graphX1 = left + panelW - pad;
    const float graphY0 = top - panelH + pad, graphY1 = top - textH - pad;
    // At a height of 1200 the graph is 110 - 24 - 12 = 74 pixels high, so a millisecond takes 1.85
    // pixels.
    const float perMs = (graphY1 - graphY0) / kScaleMs;
    const float barW = (graphX1 - graphX0) / static_cast<float>(kFrames);
    for (size_t age = 0; age < count_; ++age) {
        const Frame& f = Recent(age);
        const float x1 = graphX1 - static_cast<float>(age) * barW, x0 = x1 - barW;
        // Both tops are clamped to the graph: 30 ms of simulation and 20 ms of drawing reach 55.5
        // and then 74 pixels, not 92.5.
        const float simTop = std::min(graphY0 + f.simulation * perMs, graphY1);
        const float drawTop = std::min(simTop + f.drawing * perMs, graphY1);
        if (simTop > graphY0) Rect(sink, x0, graphY0, x1, simTop, kSimulation);
        if (drawTop > simTop) Rect(sink, x0, simTop, x1, drawTop, kDrawing);
    }
    for (const float ms : {1000.0f / 60.0f, 1000.0f / 30.0f}) {
        const float y = graphY0 + ms * perMs;
        Rect(sink, graphX0, y, graphX1, y + std::max(1.0f, unit), kMark);
    }

    // The text, made anew a few times a second (or when the screen's size changes).
    const int pixelSize = std::max(8, static_cast<int>(std::lround(16.0f * unit)));
    // Requiring a frame here keeps the divisor n below from being zero.
    if (count_ > 0 && (!label_ || framesSinceLabel_ >= kLabelEvery || pixelSize != labelPixelSize_)) {
        double simulation = 0.0, drawing = 0.0;
        const size_t n = std::min(count_, kMeanFrames);
        for (size_t age = 0; age < n; ++age) {
            simulation += Recent(age).simulation;
            drawing += Recent(age).drawing;
        }
        simulation /= static_cast<double>(n);
        drawing /= static_cast<double>(n);
        const double frame = simulation + drawing;
        // The rate comes from the mean frame time, so 4 ms reads as 250 fps.
        const std::string text = fmt::format("frame {:.2f} ms (sim {:.2f} + draw {:.2f}) {:.0f} fps", frame,
                                             simulation, drawing, frame > 0.0 ? 1000.0 / frame : 0.0);
        label_ = Fonts::Render(pixelSize, text, 0, HorizontalAlign::Left);
        labelPixelSize_ = pixelSize;
        framesSinceLabel_ = 0;
    }
    if (label_) {
        const float w = static_cast<float>(label_->width()), h = static_cast<float>(label_->height());
        // The quad takes the texture's own size, so the text is not stretched.
        const float x0 = left + pad, y1 = top - pad * 0.5f;
        Quad2D quad;
        quad.corners[0] = {x0, y1 - h};
        quad.corners[1] = {x0 + w, y1 - h};
        quad.corners[2] = {x0 + w, y1};
        quad.corners[3] = {x0, y1};
        quad.texture = label_;
        sink.Draw(quad);
    }
}

}  // namespace engine
