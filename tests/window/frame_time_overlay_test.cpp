// The frame-time overlay: nothing while hidden; shown, a panel in the top-left corner with one bar a
// frame (simulation under drawing, in proportion, cut at the graph's top) and a line of text.
#include "engine/host/frame_time_overlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Recorder : QuadSink {
    std::vector<Quad2D> quads;
    void Draw(const Quad2D& quad) override { quads.push_back(quad); }
};

float Height(const Quad2D& q) {
    return q.corners[2].y - q.corners[0].y;
}

TEST(FrameTimeOverlay, HiddenItDrawsNothingShownItDrawsThePanelBarsAndText) {
    FrameTimeOverlay overlay;
    overlay.Add(0.001, 0.002);
    overlay.Add(0.002, 0.004);
    Recorder hidden;
    overlay.Draw(hidden, 540, 1200);
    EXPECT_TRUE(hidden.quads.empty());

    overlay.Toggle();
    Recorder shown;
    overlay.Draw(shown, 540, 1200);
    // Panel, two bars of two parts, two marks, and the text when a font is installed.
    ASSERT_GE(shown.quads.size(), 7u);
    const Quad2D& panel = shown.quads[0];
    EXPECT_EQ(panel.corners[3], Vector2(10.0f, 1190.0f)) << "the top-left corner, 10 pixels in";
    EXPECT_EQ(panel.corners[1], Vector2(310.0f, 1080.0f));
    // The newest frame first: 2 ms simulation under 4 ms drawing, then the older 1 + 2 ms.
    const Quad2D &newSim = shown.quads[1], &newDraw = shown.quads[2], &oldSim = shown.quads[3];
    EXPECT_NEAR(Height(newDraw), 2.0f * Height(newSim), 1e-3f);
    EXPECT_NEAR(Height(newSim), 2.0f * Height(oldSim), 1e-3f);
    EXPECT_EQ(newDraw.corners[0].y, newSim.corners[2].y) << "drawing stacks on simulation";
    EXPECT_GT(newSim.corners[0].x, oldSim.corners[0].x) << "the newest bar is on the right";
    if (shown.quads.size() > 7) {
        EXPECT_NE(shown.quads.back().texture, nullptr) << "the text comes last";
    }
}

TEST(FrameTimeOverlay, ASlowFrameIsCutAtTheGraphsTopAndOldFramesLeaveTheRing) {
    FrameTimeOverlay overlay;
    overlay.Toggle();
    overlay.Add(1.0, 1.0);  // a second-long frame, far above the graph's 40 ms
    Recorder one;
    overlay.Draw(one, 540, 1200);
    ASSERT_GE(one.quads.size(), 3u);
    const float simTop = one.quads[1].corners[2].y;
    EXPECT_EQ(one.quads.size() - (one.quads.back().texture ? 1u : 0u), 4u)
        << "panel, the simulation bar cut at the top, no room left for drawing, two marks";
    EXPECT_LT(simTop, one.quads[0].corners[2].y) << "inside the panel";

    for (size_t i = 0; i < FrameTimeOverlay::kFrames; ++i) overlay.Add(0.001, 0.001);
    Recorder full;
    overlay.Draw(full, 540, 1200);
    const size_t bars = full.quads.size() - 1 - 2 - (full.quads.back().texture ? 1u : 0u);
    EXPECT_EQ(bars, 2 * FrameTimeOverlay::kFrames) << "the slow frame has left the ring";
}

}  // namespace
}  // namespace engine
