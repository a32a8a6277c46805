// Particle effects drawn on a real OpenGL ES 3.0 context (SDL's offscreen driver on Mesa's software
// renderer): camera-facing dots where the particles are, blended and hidden behind what stands in
// front. Skipped where no such context can be made. The burst's frame is written to
// particle_burst.png in the test's temporary folder (or $PARTICLE_CAPTURE) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"
#include "engine/math/math.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_graphic.h"
#include "engine/particles/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/quad_2d.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

// The sanitizer's runtime looks this hook up by its plain C name, hence extern "C"; a build
// without the sanitizer never calls it.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";  // Mesa keeps a few allocations to the end of the process
}

namespace engine {
namespace {

constexpr int kSize = 160;

// The window is opened once, on the first call, and shared by the tests. A failure is kept too:
// later calls return the same nullptr without trying again. The driver variable is set before
// Window::Open because SDL reads it when its video part starts.
Window* Context() {
    static std::unique_ptr<Window> window = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = kSize;
        options.height = kSize;
        options.vsync = false;
        std::string error;
        auto opened = Window::Open(options, error);
        if (!opened) std::cerr << "no OpenGL ES context: " << error << "\n";
        return opened;
    }();
    return window.get();
}

struct ParticleWindow : ::testing::Test {
    std::unique_ptr<Scene> scene;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    // A skip here leaves scene and renderer null, which TearDown has to allow for, since it runs
    // all the same.
    void SetUp() override {
        if (!Context()) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
        scene = std::make_unique<Scene>();
        scene->AddService<Screen>(kSize, kSize);
        ParticleSystem::Of(*scene);
        renderer = &Renderer::Of(*scene);
        ASSERT_TRUE(renderer->AttachGpu());
        GameObject& eye = scene->CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
        // The camera is not turned, so it looks along -z: a larger z is nearer to it, and what
        // lies at z = -1 is behind what lies at z = 0.
        eye.transform().SetPosition({0, 0, 5});
    }
    // The renderer belongs to the scene, so it lets go of the GPU first; after the reset the
    // pointer would dangle.
    void TearDown() override {
        if (renderer) renderer->DetachGpu();
        scene.reset();
    }

    // Still particles (no speed) of `size`, all `count` of them at the emitter.
    ParticleEffect& Burst(const Vector3& at, int count, float size, const Vector4& color) {
        // Ranges with two equal ends leave nothing to chance. With no rate and one burst at time
        // 0, exactly `count` particles appear, and their 5 seconds of life outlast the few frames
        // a test draws. The effect is returned so that a test can change it before the first Draw.
        GameObject& object = scene->CreateObject("Burst");
        object.transform().SetPosition(at);
        auto& fx = object.AddComponent<ParticleEffect>();
        fx.rateOverTime = 0.0f;
        fx.bursts = {{0.0f, count}};
        fx.startSpeed = {0.0f, 0.0f};
        fx.startSize = {size, size};
        fx.startColor = color;
        fx.startLifetime = {5.0f, 5.0f};
        return fx;
    }
    // Loads the scene only on the first call, so a test can add its objects before it and draw
    // again later. Each frame advances the scene by 1/30 s.
    Bitmap Draw(int frames = 1) {
        if (!scene->loaded()) scene->Load();
        for (int i = 0; i < frames; ++i) scene->Frame(1.0f / 30.0f);
        std::optional<Bitmap> image = renderer->ReadFrame();
        EXPECT_TRUE(image);
        return image ? *image : Bitmap{};
    }
    [[nodiscard]] std::array<uint8_t, 4> AtWorld(const Bitmap& image, const Vector3& world) const {
        // Screen points count y from the bottom and bitmap rows from the top, so the row is height
        // - 1 - y: in this 160-pixel window, y = 40 is row 119.
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return image.At(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    }
};

TEST_F(ParticleWindow, ABurstDrawsRoundDotsInOneCallWhereTheParticlesAre) {
    ParticleEffect& fx = Burst({-1, 0, 0}, 3, 1.0f, {1, 0.5f, 0, 1});
    const Bitmap image = Draw();
    EXPECT_EQ(renderer->stats().billboards, 3);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    const auto centre = AtWorld(image, {-1, 0, 0});
    EXPECT_GT(centre[0], 240);
    // Half green is 0.5 * 255, about 128. The three particles lie on one spot, but being opaque
    // they do not add up.
    EXPECT_NEAR(centre[1], 128, 8);
    EXPECT_LT(centre[2], 8);
    // The square reaches 0.5 from its centre each way. This point is 0.48 off in x and in y, so
    // 0.68 from the centre: inside the square but beyond the dot's radius of 0.5.
    const auto corner = AtWorld(image, {-1.48f, 0.48f, 0});  // inside the square, outside the dot
    EXPECT_LT(corner[0], 8);
    const auto away = AtWorld(image, {1, 0, 0});
    EXPECT_LT(away[0], 8);

    fx.Stop();
    fx.Clear();
    const Bitmap cleared = Draw();
    EXPECT_EQ(renderer->stats().billboards, 0);
    EXPECT_LT(AtWorld(cleared, {-1, 0, 0})[0], 8);
}

TEST_F(ParticleWindow, BlendsByAlphaOrAddsAndHidesBehindWhatIsInFront) {
    GameObject& wall = scene->CreateObject("Wall");
    wall.transform().SetPosition({0, 0, 0});
    wall.AddComponent<MeshRenderer>(MakeBox({6, 1, 0.1f}), Material(Vector4(0, 0, 1, 1))).material.unlit =
        true;
    Burst({-1.5f, 0.0f, 0.5f}, 1, 0.6f, {1, 0, 0, 0.5f});  // half red over blue
    Burst({1.5f, 0.0f, 0.5f}, 1, 0.6f, {0, 1, 0, 0.5f}).blend = BillboardBlend::Additive;  // adds green
    Burst({0.0f, 0.0f, -1.0f}, 1, 0.6f, {1, 1, 1, 1});                                     // behind the wall
    const Bitmap image = Draw();
    const auto alpha = AtWorld(image, {-1.5f, 0, 0.5f});
    // Half red over blue gives 0.5 * 255 = 128 of red and leaves 128 of the blue. The additive
    // particle instead adds 128 of green and leaves the blue at 255.
    EXPECT_NEAR(alpha[0], 128, 6);
    EXPECT_NEAR(alpha[2], 128, 6);
    const auto added = AtWorld(image, {1.5f, 0, 0.5f});
    EXPECT_NEAR(added[1], 128, 6);
    EXPECT_GT(added[2], 248);
    // The wall is 0.1 deep, so 0.05 is its front face. The point is on the camera's axis, as is
    // the particle at z = -1, so both fall on the same pixel.
    const auto hidden = AtWorld(image, {0, 0, 0.05f});
    EXPECT_LT(hidden[0], 8) << "the wall hides the particle behind it";
    EXPECT_GT(hidden[2], 248);
}

// A button's feedback: an effect on a canvas, in screen pixels, over the panel before it and under a
// canvas sorted above, and not seen by the world's camera.
TEST_F(ParticleWindow, OverlayParticlesAreDrawnInPixelsInTheCanvasOrder) {
    UiSystem& ui = UiSystem::Of(*scene);
    renderer->SetOverlay([&ui](QuadSink& sink) { ui.Draw(sink); });
    // Both anchors sit at the parent's bottom-left corner, so the position and the size are plain
    // pixels counted from there.
    const auto place = [&](const char* name, Transform& parent, Vector2 centre, Vector2 size) -> GameObject& {
        RectTransform& rect = CreateUiObject(*scene, name, &parent);
        rect.SetAnchors(Vector2(0.0f), Vector2(0.0f));
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return rect.gameObject();
    };
    Canvas& below = CreateUiObject(*scene, "Canvas").gameObject().AddComponent<Canvas>();
    Canvas& above = CreateUiObject(*scene, "Cover").gameObject().AddComponent<Canvas>();
    above.sortingOrder = 1;
    place("Panel", below.transform(), {80, 40}, {160, 80}).AddComponent<Image>().color = {0, 0, 1, 1};
    // The lid covers x from 100 to 160 and y from 0 to 80, so of the two bursts below only the one
    // at x = 130 is under it.
    place("Lid", above.transform(), {130, 40}, {60, 80}).AddComponent<Image>().color = {0, 1, 0, 1};
    for (const float x : {40.0f, 130.0f}) {
        GameObject& object = place("Burst", below.transform(), {x, 40}, {10, 10});
        auto& fx = object.AddComponent<ParticleEffect>();
        fx.layer = BillboardLayer::Overlay;
        fx.rateOverTime = 0.0f;
        fx.bursts = {{0.0f, 2}};
        fx.startSpeed = {0.0f, 0.0f};
        fx.startSize = {24.0f, 24.0f};
        fx.startColor = {1, 0, 0, 1};
        object.AddComponent<ParticleGraphic>();
    }
    const Bitmap image = Draw();
    EXPECT_EQ(renderer->stats().billboards, 0) << "the cameras draw none of them";
    const auto dot = image.At(40, kSize - 1 - 40);
    EXPECT_GT(dot[0], 240);
    EXPECT_LT(dot[2], 16) << "over the panel";
    const auto covered = image.At(130, kSize - 1 - 40);
    EXPECT_LT(covered[0], 8) << "under the canvas above";
    EXPECT_GT(covered[1], 240);
    // The particle is 24 pixels wide, a radius of 12. 11 pixels off both ways is inside that
    // square, but 15.6 from the centre and so outside the dot; the panel's blue shows.
    const auto edge = image.At(40 + 11, kSize - 1 - 40 - 11);  // the square's corner: outside the dot
    EXPECT_LT(edge[0], 40);
    EXPECT_GT(edge[2], 200);
    // Row 20 from the top is y = 139, above the panel's top edge at 80, so only the world's black
    // background can be here.
    const auto sky = image.At(60, 20);
    EXPECT_LT(sky[0] + sky[1] + sky[2], 8) << "nothing of them in the world";
}

TEST_F(ParticleWindow, ABurstOfSparksIsCapturedAsItFlies) {
    GameObject& object = scene->CreateObject("Sparks");
    object.transform().SetPosition({0, -1.5f, 0});
    auto& fx = object.AddComponent<ParticleEffect>();
    fx.maxParticles = 200;
    fx.rateOverTime = 0.0f;
    fx.bursts = {{0.0f, 120}};
    fx.startLifetime = {1.0f, 1.4f};
    fx.startSpeed = {3.0f, 5.0f};
    fx.startSize = {0.15f, 0.3f};
    fx.coneAngle = 35.0f;
    fx.gravity = {0, -6, 0};
    fx.startColor = {1.0f, 0.85f, 0.3f, 1.0f};
    fx.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 0.3f, 0.1f, 0}}};
    fx.sizeOverLifetime.keys = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    fx.blend = BillboardBlend::Additive;
    // The shortest life is 1 second, so at 0.4 s all 120 sparks still live, and the limit of 200
    // cuts none off.
    const Bitmap image = Draw(12);  // 0.4 s into the flight
    EXPECT_EQ(renderer->stats().billboards, 120);
    int lit = 0;
    // Each comparison adds 0 or 1, so this counts the pixels whose red is above 60. Of the frame's
    // 25600 pixels, more than 512 and fewer than 12800 must be lit.
    for (size_t i = 0; i < image.rgba.size(); i += 4) lit += image.rgba[i] > 60;
    EXPECT_GT(lit, kSize * kSize / 50) << "the sparks cover a good part of the frame";
    EXPECT_LT(lit, kSize * kSize / 2);

    const char* env = std::getenv("PARTICLE_CAPTURE");
    const std::filesystem::path path =
        env ? std::filesystem::path(env) : std::filesystem::path(::testing::TempDir()) / "particle_burst.png";
    EXPECT_TRUE(WritePng(path, image));
    std::cout << "burst captured to " << path.string() << "\n";
}

}  // namespace
}  // namespace engine
