// An overlay effect on a canvas: its particles drawn as quads in screen pixels, in the canvas's order,
// with the canvas groups' alpha, and nothing of a world effect.
#include "engine/particles/particle_graphic.h"

#include <gtest/gtest.h>

#include "engine/particles/particle_effect.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::Placement;

struct OverlayBurst : testing::UiFixture, ::testing::Test {
    // `count` still particles of 10 px at the centre of a 40 px rect, centred at (100, 200).
    ParticleEffect& AddBurst(const char* name, int count, Transform* parent = nullptr) {
        Placement p;
        p.anchorMin = p.anchorMax = Vector2(0.0f);
        p.sizeDelta = Vector2(40.0f);
        p.anchoredPosition = {100.0f, 200.0f};
        GameObject& object = Add(name, p, parent).gameObject();
        auto& fx = object.AddComponent<ParticleEffect>();
        fx.layer = BillboardLayer::Overlay;
        fx.rateOverTime = 0.0f;
        fx.bursts = {{0.0f, count}};
        fx.startSpeed = {0.0f, 0.0f};
        fx.startSize = {10.0f, 10.0f};
        fx.startColor = {1.0f, 0.5f, 0.0f, 1.0f};
        fx.startLifetime = {5.0f, 5.0f};
        object.AddComponent<ParticleGraphic>();
        return fx;
    }
};

TEST_F(OverlayBurst, DrawsEachParticleAsAQuadInPixelsInTheCanvasOrder) {
    Image& under = AddImage("Under", {});
    AddBurst("Burst", 3);
    Image& over = AddImage("Over", {});
    Frame();
    const std::vector<Quad2D> quads = Draw();
    ASSERT_EQ(quads.size(), 5u);  // the image under, three particles, the image over
    EXPECT_EQ(quads[0].color, under.color);
    EXPECT_EQ(quads[4].color, over.color);
    for (size_t i = 1; i <= 3; ++i) {
        testing::ExpectNear(quads[i].corners[0], {95.0f, 195.0f}, "bottom left");
        testing::ExpectNear(quads[i].corners[2], {105.0f, 205.0f}, "top right");
        EXPECT_EQ(quads[i].color, Vector4(1.0f, 0.5f, 0.0f, 1.0f));
        EXPECT_EQ(quads[i].texture, SoftDotTexture());
    }
    EXPECT_EQ(ui.Raycast({100.0f, 200.0f}), nullptr) << "the particles take no pointer";
}

TEST_F(OverlayBurst, TakesTheAlphaOfTheCanvasGroupsAboveAndHidesWithTheCanvas) {
    GameObject& group = Add("Group", {}).gameObject();
    group.AddComponent<CanvasGroup>().alpha = 0.5f;
    AddBurst("Burst", 2, &group.transform());
    Frame();
    std::vector<Quad2D> quads = Draw();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    canvas.SetEnabled(false);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(OverlayBurst, LeavesAWorldEffectToTheCameras) {
    AddBurst("Burst", 2).layer = BillboardLayer::World;
    Frame();
    EXPECT_TRUE(Draw().empty());
}

}  // namespace
}  // namespace engine
