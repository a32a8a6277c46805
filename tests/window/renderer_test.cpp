// The renderer on a real OpenGL ES 3.0 context (SDL's offscreen driver on Mesa's software renderer):
// what ends up in the pixels. Skipped where no such context can be made.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/host/window_host.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/render/gl_functions.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/window/gl_context.h"

// Mesa's software renderer keeps a few small allocations to the end of the process; LeakSanitizer
// would count them against these tests.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer's runtime calls this function by its exact C name at start-up, hence the
    // extern "C". In a build without the sanitizer it is an ordinary function that nothing calls.
    return "detect_leaks=0";
}

namespace engine {
namespace {

// Many tests below write positions as plain pixel numbers for a 64-pixel side, such as the quarter
// centres 16 and 48 or row 60 of a captured file. A change of the window's size means going over
// those numbers too.
constexpr int kSize = testing::kWindowSize;

// Alpha is left out. The capture test that checks it reads the bitmap's fourth byte directly.
struct Rgb {
    int r, g, b;
};

// Gives each test a fresh scene with one camera on the shared GL context. The scene owns what
// `renderer` and `camera` point to, so neither pointer may be used once the scene is reset. A test
// adds objects with Add, calls Draw to run one frame and read it back, then checks pixels through
// At or AtWorld and counts through the renderer's stats.
struct RendererFixture : ::testing::Test {
    std::unique_ptr<Scene> scene;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        // The skip returns before the scene exists, so `renderer` stays null. GoogleTest still
        // runs TearDown after a skip, which is why TearDown and the derived fixtures test for
        // that.
        if (!testing::GlContext::Get()) GTEST_SKIP() << "no OpenGL ES 3.0 context here";
        scene = std::make_unique<Scene>();
        scene->AddService<Screen>(kSize, kSize);
        renderer = &Renderer::Of(*scene);
        ASSERT_TRUE(renderer->AttachGpu());
        GameObject& eye = scene->CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        // Opaque black, so that whatever a test draws stands out, and half-transparent white over
        // it reads as 128.
        camera->backgroundColor = {0, 0, 0, 1};
        camera->fieldOfView = 60.0f;
        // The camera looks along -z. With a 60 degree view it sees about 2.9 units to each side at
        // z = 0 (5 * tan 30), which is why objects in view sit within a few units of the origin
        // and x = -40 is far outside.
        eye.transform().SetPosition({0, 0, 5});
    }
    void TearDown() override {
        // The GPU side goes first, while the scene and its renderer still exist. Some tests have
        // already detached by themselves, so this may be a second call and has to do no harm then.
        if (renderer) renderer->DetachGpu();
        scene.reset();
    }

    // Unlit by default, so the pixel can be compared with the colour given here, with no light in
    // the sum. Passing one mesh pointer to several calls makes the objects share the mesh, which
    // instancing depends on. The returned reference lets a test change the transform or add
    // components before drawing.
    MeshRenderer& Add(const char* name, std::shared_ptr<Mesh> mesh, const Vector4& color, const Vector3& at,
                      bool unlit = true) {
        GameObject& object = scene->CreateObject(name);
        object.transform().SetPosition(at);
        auto& renderer = object.AddComponent<MeshRenderer>(std::move(mesh), Material(color));
        renderer.material.unlit = unlit;
        return renderer;
    }
    // Runs exactly one frame and returns its pixels. A frame that can't be read is recorded as a
    // failure and gives an empty bitmap.
    Bitmap Draw() {
        // Loaded the first time only: tests call Draw repeatedly on the same scene, changing
        // colours, meshes or quads in between.
        if (!scene->loaded()) scene->Load();
        scene->Frame(1.0f / 60.0f);
        std::optional<Bitmap> image = renderer->ReadFrame();
        EXPECT_TRUE(image);
        return image ? *image : Bitmap{};
    }
    // The pixel under a world point, as the main camera sees it.
    static Rgb At(const Bitmap& image, int x, int yFromBottom) {
        // Bitmap rows count from the top, screen points from the bottom. In an image 64 high, row
        // 0 from the bottom is row 63 of the bitmap.
        const auto p = image.At(x, image.height - 1 - yFromBottom);
        return {p[0], p[1], p[2]};
    }
    // The point need not be on a surface: what is read is whatever the main camera shows in that
    // direction. Tests name points on the face nearest the camera, because perspective shifts
    // points at other depths to other pixels.
    Rgb AtWorld(const Bitmap& image, const Vector3& world) const {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        return At(image, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

// Compares channel by channel, so a failure names the channel's values. The default tolerance
// absorbs rounding to bytes; blended colours ask for 4, and pixels that must be untouched ask for
// 0.
void ExpectColor(const Rgb& got, const Rgb& want, const char* what, int tolerance = 3) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(RendererFixture, DrawsIdenticalMeshesInOneInstancedCallEachInItsOwnColour) {
    // One mesh object for the three boxes, so they differ in position and colour alone. That is
    // what lets a single call draw them, with the colour carried per instance.
    const std::shared_ptr<Mesh> box = MakeBox(Vector3(0.8f));
    Add("Red", box, {1, 0, 0, 1}, {-1.5f, 0, 0});
    Add("Green", box, {0, 1, 0, 1}, {0, 0, 0});
    Add("Blue", box, {0, 0, 1, 1}, {1.5f, 0, 0});
    const Bitmap image = Draw();
    // The boxes are 0.8 wide, so their front faces lie at z = 0.4.
    ExpectColor(AtWorld(image, {-1.5f, 0, 0.4f}), {255, 0, 0}, "red box");
    ExpectColor(AtWorld(image, {0, 0, 0.4f}), {0, 255, 0}, "green box");
    ExpectColor(AtWorld(image, {1.5f, 0, 0.4f}), {0, 0, 255}, "blue box");
    ExpectColor(AtWorld(image, {0, 1.5f, 0}), {0, 0, 0}, "background");
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().instances, 3);
}

// The camera stands at z = 5 facing -z, so z = 10 is behind it. The picture is not checked, just
// the counts: one instance drawn and two culled make up the three objects.
TEST_F(RendererFixture, LeavesOutWhatTheCameraCannotSee) {
    const std::shared_ptr<Mesh> box = MakeBox();
    Add("InView", box, {1, 1, 1, 1}, {0, 0, 0});
    Add("Behind", box, {1, 0, 0, 1}, {0, 0, 10});
    Add("FarLeft", box, {1, 0, 0, 1}, {-40, 0, 0});
    Draw();
    EXPECT_EQ(renderer->stats().instances, 1);
    EXPECT_EQ(renderer->stats().culled, 2);
}

TEST_F(RendererFixture, BlendsTransparentSurfacesOverOpaqueOnes) {
    Add("Wall", MakeBox({4, 4, 0.1f}), {1, 0, 0, 1}, {0, 0, -1});
    Add("Glass", MakeBox({1, 1, 0.1f}), {0, 0, 1, 0.5f}, {0, 0, 1});
    const Bitmap image = Draw();
    // Half of blue over the rest of red: 0.5 * 255 in both channels, about 128. Had the glass been
    // drawn first, or without blending, one of the two would be missing.
    ExpectColor(AtWorld(image, {0, 0, 1}), {128, 0, 128}, "half blue over red", 4);
    // The glass reaches 0.5 from the axis at z = 1, the wall 2 at z = -1, so this point is on the
    // wall and clear of the glass even with perspective.
    ExpectColor(AtWorld(image, {1.5f, 1.5f, -1}), {255, 0, 0}, "the wall beside the glass");
}

TEST_F(RendererFixture, LightsTheSideThatFacesTheSunBrighter) {
    GameObject& sun = scene->CreateObject("Sun");
    sun.transform().SetEulerAngles({0, -90, 0});  // shining along +x
    sun.AddComponent<DirectionalLight>().intensity = 1.0f;
    Add("Ball", MakeSphere(1.5f, 24, 16), {0.8f, 0.8f, 0.8f, 1}, {0, 0, 0}, /*unlit=*/false);
    const Bitmap image = Draw();
    // The light travels towards +x and so strikes the -x side. The two points mirror each other
    // about x = 0, which leaves the lighting as the only reason for them to differ.
    const Rgb lit = AtWorld(image, {-1.3f, 0, 0.5f});
    const Rgb shade = AtWorld(image, {1.3f, 0, 0.5f});
    EXPECT_GT(lit.r, shade.r + 60);
    EXPECT_GT(shade.r, 40) << "the ambient light keeps the shaded side from going black";
}

TEST_F(RendererFixture, MirroredObjectsKeepTheirFrontFaces) {
    MeshRenderer& box = Add("Mirrored", MakeBox(), {1, 1, 0, 1}, {0, 0, 0});
    // A negative scale on one axis reverses the winding of the triangles. Culling that goes by
    // winding would then take front faces for back faces unless the renderer allows for it. The
    // front face moves from 0.5 to 0.5 * 1.5 = 0.75.
    box.transform().SetLocalScale({-1.5f, 1.5f, 1.5f});
    const Bitmap image = Draw();
    ExpectColor(AtWorld(image, {0, 0, 0.75f}), {255, 255, 0}, "mirrored box");
}

TEST_F(RendererFixture, DrawsMeshesBuiltAtRunTimeAndTheirChanges) {
    // Six points and eight triangles, no normals: drawn flat-shaded.
    auto shape = std::make_shared<Mesh>();
    shape->positions = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
    // The triangles are wound counter-clockwise seen from outside. The first, 0-2-1, has the cross
    // product (1, 1, 1), pointing away from the centre.
    shape->indices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1};
    Add("Octahedron", shape, {0, 1, 1, 1}, {0, 0, 0});
    Bitmap image = Draw();
    ExpectColor(AtWorld(image, {0, 0, 1}), {0, 255, 255}, "built mesh");
    // The points are changed in place, behind the renderer's back; MarkChanged is what tells it
    // that its uploaded copy is out of date. The shape then spans x from 1 to 3, so the middle of
    // the screen becomes empty.
    for (Vector3& p : shape->positions) p.x += 2.0f;
    shape->MarkChanged();
    image = Draw();
    ExpectColor(AtWorld(image, {0, 0, 1}), {0, 0, 0}, "where it was");
    ExpectColor(AtWorld(image, {2, 0, 1}), {0, 255, 255}, "where it is now");

    // Started before the mesh is broken, so that it collects the lines of both frames drawn after
    // that.
    Log::Capture log;
    shape->indices.push_back(99);  // names no position
    shape->MarkChanged();
    image = Draw();
    // A second frame with the same broken mesh, to show that the warning is not repeated.
    Draw();
    ExpectColor(AtWorld(image, {2, 0, 1}), {0, 0, 0}, "a broken mesh draws nothing");
    int warnings = 0;
    for (const std::string& line : log.lines()) warnings += line.find("is not drawn") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "reported once, not every frame";
}

TEST_F(RendererFixture, PutsSoftShadowsUnderObjectsAboveTheGround) {
    camera->transform().SetPosition({0, 8, 0});
    // Pitched down by 90 degrees, the camera looks straight at the ground from 8 above it and sees
    // about 4.6 units to each side, so the open ground at x = 4 is still in the picture.
    camera->transform().SetEulerAngles({-90, 0, 0});
    Add("Ground", MakePlane({20, 20}), {1, 1, 1, 1}, {0, 0, 0});
    MeshRenderer& ball = Add("Ball", MakeSphere(0.5f), {1, 0, 0, 1}, {0, 1.0f, 0});
    auto& shadow = ball.gameObject().AddComponent<BlobShadow>();
    shadow.fadeHeight = 4.0f;
    shadow.radius = 2.0f;
    const Bitmap image = Draw();
    // On white ground the red channel measures the shadow alone. The point must be clear of the
    // ball itself, whose red is 255 and would read as unshaded ground. With a shadow radius of 2,
    // x = 0.8 is well inside, 1.7 near the rim and 4 outside.
    const Rgb nearBall = AtWorld(image, {0.8f, 0, 0});
    const Rgb rim = AtWorld(image, {1.7f, 0, 0});
    const Rgb open = AtWorld(image, {4, 0, 0});
    ExpectColor(open, {255, 255, 255}, "open ground");
    EXPECT_LT(nearBall.r, open.r - 40) << "dark near the middle";
    EXPECT_LT(nearBall.r, rim.r) << "lighter towards the rim";
    EXPECT_EQ(renderer->stats().shadows, 1);
}

TEST_F(RendererFixture, CamerasDrawByDepthAndClearAsTheySay) {
    GameObject& second = scene->CreateObject("Overlay Camera");
    Camera& overlay = second.AddComponent<Camera>();
    // Same place and direction as the main camera, so both put the box on the same pixels and the
    // background shows which camera cleared last.
    second.transform().SetPosition({0, 0, 5});
    Add("Box", MakeBox(), {0, 1, 0, 1}, {0, 0, 0});
    struct Case {
        float mainDepth, overlayDepth;
        Camera::Clear overlayClear;
        Rgb background;
    } cases[] = {
        {0, 1, Camera::Clear::ColorAndDepth, {0, 0, 255}},  // the later camera's clear wins
        {0, 1, Camera::Clear::DepthOnly, {255, 0, 0}},      // it draws over the first
        {1, 0, Camera::Clear::ColorAndDepth, {255, 0, 0}},  // depth, not hierarchy, sets the order
    };
    // The main camera's clear flags are left at their default. The cases rely on that default
    // clearing the colour: red shows in the second one because the overlay camera clears depth
    // alone.
    camera->backgroundColor = {1, 0, 0, 1};
    overlay.backgroundColor = {0, 0, 1, 1};
    for (const Case& c : cases) {
        camera->depth = c.mainDepth;
        overlay.depth = c.overlayDepth;
        overlay.clearFlags = c.overlayClear;
        const Bitmap image = Draw();
        ExpectColor(At(image, 2, 2), c.background, "background");
        ExpectColor(AtWorld(image, {0, 0, 0.5f}), {0, 255, 0}, "the box, seen by both");
        EXPECT_EQ(renderer->stats().cameras, 2);
    }
}

TEST_F(RendererFixture, ALaterCameraClearsTheDepthThatShadowsLeftBehind) {
    // The first camera sees a box right in front of it, with a blob shadow under it (the pass that
    // turns depth writes off); the second, far back, must still see its own box at the centre.
    camera->depth = 0;
    // The box's front is half a unit from the first camera, so it leaves very near depth values in
    // the middle of the screen. The ground height of -0.5 is the box's underside.
    Add("Near", MakeBox(), {1, 0, 0, 1}, {0, 0, 4}).gameObject().AddComponent<BlobShadow>().groundHeight =
        -0.5f;
    Add("Far", MakeBox(), {0, 1, 0, 1}, {0, 0, -40});
    GameObject& second = scene->CreateObject("Far Camera");
    Camera& far = second.AddComponent<Camera>();
    far.depth = 1;
    // In OpenGL a depth clear obeys the depth mask. If the mask were still off from the shadow
    // pass, the clear would do nothing, the near box's depth would stay, and the far box would
    // fail the depth test and leave blue in the centre.
    far.clearFlags = Camera::Clear::ColorAndDepth;
    far.backgroundColor = {0, 0, 1, 1};
    // From z = -30, facing -z, this camera has the near box behind it and the far box 9.5 units
    // ahead.
    second.transform().SetPosition({0, 0, -30});
    const Bitmap image = Draw();
    ExpectColor(At(image, kSize / 2, kSize / 2), {0, 255, 0}, "the far camera's box");
}

// Adds an overlay to the scene: whatever is in `quads` when a frame is drawn goes to the renderer
// in list order. The callback reads the list anew for each frame, so a test just changes `quads`
// between two calls of Draw.
class QuadFixture : public RendererFixture {
protected:
    std::vector<Quad2D> quads;
    void SetUp() override {
        RendererFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one carries on and
        // must not touch a null renderer.
        if (renderer)
            renderer->SetOverlay([this](QuadSink& sink) {
                for (const Quad2D& q : quads) sink.Draw(q);
            });
    }
    // Corners in pixels from the screen's bottom left, going counter-clockwise from the quad's own
    // bottom left. The order matters beyond the outline: radial fill takes the quad's top from it,
    // as the turned case further down shows.
    static Quad2D Rect(float x0, float y0, float x1, float y1, const Vector4& color) {
        Quad2D q;
        q.corners[0] = {x0, y0};
        q.corners[1] = {x1, y0};
        q.corners[2] = {x1, y1};
        q.corners[3] = {x0, y1};
        q.color = color;
        return q;
    }
};

TEST_F(QuadFixture, DrawsQuadsOverTheSceneInOrderWithTextureTintAndAlpha) {
    Add("Box", MakeBox({10, 10, 0.1f}), {0, 1, 0, 1}, {0, 0, 0});
    // Two texels over 32 pixels have their centres at x = 8 and 24. The samples at 2 and 29 lie
    // outside these, where a filter that blends between texels and clamps at the edges still gives
    // the pure colours.
    auto texture = std::make_shared<Texture>(2, 1);
    texture->SetPixel(0, 0, 255, 0, 0, 255);
    texture->SetPixel(1, 0, 0, 0, 255, 255);
    texture->MarkChanged();
    quads.push_back(Rect(0, 0, 32, 32, {1, 1, 1, 1}));
    quads.back().texture = texture;
    quads.push_back(Rect(8, 40, 56, 56, {1, 1, 1, 1}));
    quads.push_back(Rect(16, 44, 48, 52, {0, 0, 0, 0.5f}));  // drawn later: on top
    const Bitmap image = Draw();
    ExpectColor(At(image, 2, 16), {255, 0, 0}, "left half of the texture");
    ExpectColor(At(image, 29, 16), {0, 0, 255}, "right half of the texture");
    ExpectColor(At(image, 10, 42), {255, 255, 255}, "white quad");
    ExpectColor(At(image, 32, 48), {128, 128, 128}, "half-black over white", 4);
    ExpectColor(At(image, 48, 16), {0, 255, 0}, "the scene where no quad is");
    EXPECT_EQ(renderer->stats().quads, 3);
}

TEST_F(QuadFixture, PaintedTextureLetsGoOfItsPixelsOnceUploadedAndStillShows) {
    int paintings = 0;
    // A texture that can paint its own pixels on demand. Counting the calls shows when the pixels
    // were really made anew and when the copy on the GPU was used.
    auto texture = std::make_shared<Texture>(2, 2, [&paintings](Texture& t) {
        ++paintings;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t.SetPixel(x, y, 0, 0, 255, 255);
    });
    quads.push_back(Rect(0, 0, 32, 32, {1, 1, 1, 1}));
    quads.back().texture = texture;
    ExpectColor(At(Draw(), 16, 16), {0, 0, 255}, "first frame");
    EXPECT_FALSE(texture->painted()) << "the pixels live on the GPU only";
    ExpectColor(At(Draw(), 16, 16), {0, 0, 255}, "a later frame, from the GPU's copy");
    EXPECT_EQ(paintings, 1);
    texture->SetPixel(0, 0, 255, 0, 0, 255);  // painted again, then changed: uploaded and kept
    texture->MarkChanged();
    Draw();
    // These pixels must stay in memory: the painting function would only give plain blue again,
    // and the red texel would be lost.
    EXPECT_TRUE(texture->painted());
    EXPECT_EQ(paintings, 2);
}

TEST_F(QuadFixture, TexturesUploadedAheadAreLetGoBeforeTheFrameAndShowInIt) {
    int paintings = 0;
    auto texture = std::make_shared<Texture>(2, 2, [&paintings](Texture& t) {
        ++paintings;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) t.SetPixel(x, y, 255, 0, 0, 255);
    });
    (void)texture->pixels();  // painted ahead, as a window's start does on its building thread
    quads.push_back(Rect(0, 0, 32, 32, {1, 1, 1, 1}));
    quads.back().texture = texture;
    // The quad has to be in the list before this call, since the overlay is the renderer's only
    // way to this texture.
    renderer->UploadOverlayTextures();
    EXPECT_FALSE(texture->painted()) << "the GPU has the pixels before any frame is drawn";
    EXPECT_EQ(renderer->stats().quads, 0) << "nothing is drawn";
    ExpectColor(At(Draw(), 16, 16), {255, 0, 0}, "the first frame shows the uploaded copy");
    EXPECT_EQ(paintings, 1) << "not painted again for the frame";
}

TEST_F(QuadFixture, WhiteTextureShowsItsAlphaAndItsColoursOnceItHasSome) {
    auto texture = std::make_shared<Texture>(2, 1);  // white: opaque on the left, half on the right
    // The left texel is never set before the first frame, so the expectations also show that a new
    // texture starts opaque white.
    texture->SetPixel(1, 0, 255, 255, 255, 128);
    texture->MarkChanged();
    quads.push_back(Rect(0, 0, 32, 32, {1, 1, 1, 1}));
    quads.back().texture = texture;
    quads.push_back(Rect(32, 0, 64, 32, {1, 0.5f, 0, 1}));  // tinted
    quads.back().texture = texture;
    Bitmap image = Draw();
    ExpectColor(At(image, 2, 16), {255, 255, 255}, "opaque white");
    ExpectColor(At(image, 29, 16), {128, 128, 128}, "half white over black", 4);
    ExpectColor(At(image, 34, 16), {255, 128, 0}, "opaque, tinted", 4);
    // Takes the same texture from white alone to coloured and, further down, back again. At each
    // step the new content must reach the screen, and the texel that was not touched must keep its
    // alpha.
    texture->SetPixel(0, 0, 0, 0, 255, 255);
    texture->MarkChanged();
    image = Draw();
    ExpectColor(At(image, 2, 16), {0, 0, 255}, "blue now");
    ExpectColor(At(image, 29, 16), {128, 128, 128}, "the half white kept", 4);
    texture->SetPixel(0, 0, 255, 255, 255, 255);  // white all over again
    texture->MarkChanged();
    ExpectColor(At(Draw(), 2, 16), {255, 255, 255}, "white again");
}

TEST_F(QuadFixture, RadialFillShowsPartOfATurnClockwiseFromTheTop) {
    // Seen from the centre, the quarter centres lie at 0.125, 0.375, 0.625 and 0.875 of a turn,
    // clockwise from the top. A quarter shows when the fill is beyond its centre: 0.55 passes
    // 0.125 and 0.375 but not 0.625, so just the right half's two are shown.
    struct Case {
        float fill;
        bool topRight, bottomRight, bottomLeft, topLeft;  // quarter centres shown
    } cases[] = {
        {1.0f, true, true, true, true},     {0.3f, true, false, false, false},
        {0.55f, true, true, false, false},  {0.8f, true, true, true, false},
        {0.0f, false, false, false, false},
    };
    for (const Case& c : cases) {
        quads = {Rect(0, 0, 64, 64, {1, 1, 1, 1})};
        quads[0].radialFill = c.fill;
        const Bitmap image = Draw();
        auto shown = [&](int x, int y) { return At(image, x, y).r > 128; };
        EXPECT_EQ(shown(48, 48), c.topRight) << "fill " << c.fill;
        EXPECT_EQ(shown(48, 16), c.bottomRight) << "fill " << c.fill;
        EXPECT_EQ(shown(16, 16), c.bottomLeft) << "fill " << c.fill;
        EXPECT_EQ(shown(16, 48), c.topLeft) << "fill " << c.fill;
    }
}

// The turn is the quad's own: it starts at the top of the square its corners make, whatever part of
// a texture it shows, the way round it shows it, or a single texel; and it ends with the quad.
TEST_F(QuadFixture, RadialFillFollowsTheQuadWhateverItsTextureCoordinates) {
    // The texture coordinates vary while the shape stays the same. With a single texel they don't
    // change across the quad at all, so an angle worked out from them would have nothing to go by.
    struct Case {
        const char* name;
        Vector2 uvMin, uvMax;
        bool turned;  // corners a quarter turn anticlockwise: the quad's top is the screen's left
    } cases[] = {
        {"the whole texture", {0, 1}, {1, 0}, false},
        {"part of an atlas", {0.25f, 0.75f}, {0.5f, 0.5f}, false},
        {"mirrored", {1, 0}, {0, 1}, false},
        {"one texel", {0.5f, 0.5f}, {0.5f, 0.5f}, false},
        {"turned", {0, 1}, {1, 0}, true},
    };
    for (const Case& c : cases) {
        Quad2D filled = Rect(0, 0, 64, 64, {1, 1, 1, 1});
        if (c.turned) {
            // The last two corners, the quad's top edge, now lie along the screen's left side. The
            // fill starts there and still runs clockwise on screen, so 0.3 of a turn covers the
            // top left quarter centre instead of the top right one.
            filled.corners[0] = {64, 0};
            filled.corners[1] = {64, 64};
            filled.corners[2] = {0, 64};
            filled.corners[3] = {0, 0};
        }
        filled.uvMin = c.uvMin;
        filled.uvMax = c.uvMax;
        filled.radialFill = 0.3f;  // the first quarter from the top, clockwise
        // The blue quad sets no fill of its own. If the 0.3 carried over from the quad before it,
        // its lower left part, sampled at (2, 2), would be missing.
        quads = {filled, Rect(0, 0, 8, 8, {0, 0, 1, 1})};
        const Bitmap image = Draw();
        auto shown = [&](int x, int y) { return At(image, x, y).r > 128; };
        EXPECT_EQ(shown(16, 48), c.turned) << c.name << ": top left";
        EXPECT_EQ(shown(48, 48), !c.turned) << c.name << ": top right";
        EXPECT_FALSE(shown(48, 16)) << c.name << ": bottom right";
        EXPECT_FALSE(shown(24, 16)) << c.name << ": bottom left";
        const std::string whole = std::string(c.name) + ": the next quad is whole";
        ExpectColor(At(image, 2, 2), {0, 0, 255}, whole.c_str());
        ExpectColor(At(image, 6, 6), {0, 0, 255}, whole.c_str());
    }
}

TEST_F(QuadFixture, CapturesTheFrameAsAPngTopRowFirst) {
    quads = {Rect(0, 0, 64, 16, {1, 0, 0, 1})};  // along the bottom of the screen
    const auto path = std::filesystem::temp_directory_path() /
                      ("posedrop-capture-test-" + std::to_string(::getpid())) / "frame.png";
    // Removed with its folder, so the capture has to make the folder itself, and a file left by an
    // earlier run can't pass for this one.
    std::filesystem::remove_all(path.parent_path());
    // This only asks for the picture; the file is written as part of the frame that Draw runs
    // next.
    renderer->CaptureAtEndOfFrame(path);
    Log::Capture log;
    const Bitmap drawn = Draw();
    EXPECT_TRUE(log.Contains("screenshot written to"));
    const std::optional<Bitmap> file = ReadPng(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->width, kSize);
    EXPECT_EQ(file->height, kSize);
    // Row 60 from the top of 64 is row 3 from the bottom, inside the red strip 16 pixels high. Row
    // 3 from the top is background.
    EXPECT_EQ(file->At(5, 60)[0], 255) << "the bottom rows are the last in the file";
    EXPECT_EQ(file->At(5, 3)[0], 0);
    EXPECT_EQ(file->At(5, 3)[3], 255) << "opaque";
    EXPECT_EQ(file->rgba, drawn.rgba);
    // A second frame without a new request: nothing more may be written, not even under a numbered
    // name.
    Draw();
    EXPECT_FALSE(std::filesystem::exists(path.parent_path() / "frame (2).png"));
    std::filesystem::remove_all(path.parent_path());
}

TEST_F(QuadFixture, EveryCaptureAskedForInAFrameIsWrittenAndOneThatCannotBeIsCounted) {
    quads = {Rect(0, 0, 64, 16, {0, 1, 0, 1})};
    const auto folder =
        std::filesystem::temp_directory_path() / ("posedrop-captures-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto blocker = folder / "a file";  // a folder cannot be made where a file is
    { std::ofstream(blocker) << "x"; }
    renderer->CaptureAtEndOfFrame(folder / "one.png");
    // Placed between two requests that can succeed, to show that a failure does not stop the ones
    // after it.
    renderer->CaptureAtEndOfFrame(blocker / "never.png");
    renderer->CaptureAtEndOfFrame(folder / "deeper" / "two.png");
    Log::Capture log;
    const Bitmap drawn = Draw();
    for (const auto& path : {folder / "one.png", folder / "deeper" / "two.png"}) {
        const std::optional<Bitmap> file = ReadPng(path);
        ASSERT_TRUE(file) << path;
        EXPECT_EQ(file->rgba, drawn.rgba) << path << " is the frame drawn";
    }
    EXPECT_TRUE(log.Contains("cannot write " + (blocker / "never.png").string()));
    EXPECT_EQ(renderer->capturesFailed(), 1);
    // Taken away so that a second writing of the same request would show as the file coming back.
    std::filesystem::remove(folder / "one.png");
    Draw();
    EXPECT_FALSE(std::filesystem::exists(folder / "one.png")) << "a capture is taken once";
    // The count runs on over frames rather than starting again: it is still 1 after a frame
    // without captures.
    EXPECT_EQ(renderer->capturesFailed(), 1);
    std::filesystem::remove_all(folder);
}

// Uses no fixture and never attaches a GPU, so it also runs where no OpenGL context can be made.
// The request is accepted as usual, and the frame then answers it with an error line and a count.
TEST(RendererWithoutGpu, ACaptureSaysNothingIsDrawnAndCounts) {
    Scene scene;
    scene.AddService<Screen>(kSize, kSize);
    Renderer& renderer = Renderer::Of(scene);
    scene.Load();
    const auto path =
        std::filesystem::temp_directory_path() / ("posedrop-headless-" + std::to_string(::getpid()) + ".png");
    renderer.CaptureAtEndOfFrame(path);
    Log::Capture log;
    scene.Frame(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("cannot capture " + path.string() + ": nothing is drawn without a window"));
    EXPECT_EQ(renderer.capturesFailed(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RendererFixture, KeepsTheLastFrameForAfterTheWindowHasClosed) {
    Log::Capture log;
    // Asked before keeping is turned on and before any frame, so there is nothing to write.
    EXPECT_FALSE(renderer->WriteLastFrame("/tmp/never.png")) << "nothing kept yet";
    renderer->SetKeepLastFrame(true);
    camera->backgroundColor = {0, 0, 1, 1};
    Draw();
    // Two frames in different colours, blue then yellow, tell which one was kept: yellow has full
    // red and no blue.
    camera->backgroundColor = {1, 1, 0, 1};
    Draw();
    // After this the pixels can't be read back from the GPU, so the file written below must come
    // from a copy in memory.
    renderer->DetachGpu();
    const auto path = std::filesystem::temp_directory_path() /
                      ("posedrop-last-frame-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->WriteLastFrame(path));
    const std::optional<Bitmap> file = ReadPng(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->At(10, 10)[0], 255);
    EXPECT_EQ(file->At(10, 10)[2], 0) << "the last frame, not the first";
    // Removed before the next attempt, so that the check for no file really speaks of
    // CaptureToPng.
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->CaptureToPng(path)) << "no GPU: an error line, no file";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SoftwareRenderer, IsToldByItsRendererString) {
    struct Case {
        const char* renderer;
        bool software;
    };
    // The hardware entries include words that also occur in software ones: the AMD string names
    // LLVM, as the llvmpipe string does, and the Intel one names Mesa. Matching on either word
    // would slow real GPUs down to the software setting.
    for (const Case& c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                          Case{"Software Rasterizer", true}, Case{"Google SwiftShader", true},
                          Case{"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
                          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
                          Case{"Mali-G78", false}, Case{"", false}}) {
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
    }
}

TEST(RenderScale, AutoHoldsASoftwareRendererToItsPixelsAndLeavesAGpuAtFullResolution) {
    // The automatic limit goes by the number of pixels, not by a side. The default 540 x 1200 has
    // 648,000; 1080 x 2400 and 2160 x 1200 both have four times as many, so each side is scaled by
    // the root of a quarter, 0.5. Smaller screens are not scaled up, and scales above 1 or below 0
    // give full resolution.
    struct Case {
        const char* name;
        float asked;
        bool software;
        int width, height;
        float scale;
    } cases[] = {
        {"the default screen on a software renderer", kAutoRenderScale, true, 540, 1200, 1.0f},
        {"a smaller one", kAutoRenderScale, true, 320, 480, 1.0f},
        {"twice the default screen each way", kAutoRenderScale, true, 1080, 2400, 0.5f},
        {"a wide desktop window", kAutoRenderScale, true, 2160, 1200, 0.5f},
        {"a big screen on a GPU", kAutoRenderScale, false, 1080, 2400, 1.0f},
        {"a scale asked for, on a GPU too", 0.75f, false, 1080, 2400, 0.75f},
        {"full resolution asked for on a software renderer", 1.0f, true, 1080, 2400, 1.0f},
        {"more than full resolution", 1.5f, true, 1080, 2400, 1.0f},
        {"a negative scale", -0.5f, true, 1080, 2400, 1.0f},
        {"no screen yet", kAutoRenderScale, true, 0, 0, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ResolveRenderScale(c.asked, c.software, c.width, c.height), c.scale) << c.name;
    }
}

// A single-sampled buffer of the test screen's size, bound as the frame the renderer draws into (the
// shared test window may be multisampled, which draws its scene at full size).
class PlainFrame {
public:
    // Needs a current GL context and leaves its framebuffer bound, so the object has to live for
    // as long as the test draws.
    PlainFrame() {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(2, buffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
    }
    ~PlainFrame() {
        // The context is shared with later tests, so the window's own framebuffer is bound again
        // before this one goes.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, buffers_);
    }
    // A copy would hold the same GL names, and both destructors would delete them.
    PlainFrame(const PlainFrame&) = delete;
    PlainFrame& operator=(const PlainFrame&) = delete;

private:
    GLuint framebuffer_ = 0;
    GLuint buffers_[2] = {0, 0};
};

TEST_F(QuadFixture, AScenePassBelowFullResolutionIsStretchedUnderASharpOverlay) {
    // Made after the fixture has its context, and destroyed at the end of the test body, before
    // TearDown detaches the renderer.
    const PlainFrame frame;
    Add("Box", MakeBox({1.5f, 1.5f, 0.1f}), {0, 1, 0, 1}, {0, 0, 0});
    quads.push_back(Rect(10, 0, 11, kSize, {1, 1, 1, 1}));  // one pixel wide, over the whole height
    struct Case {
        float scale;
        int sceneSize;
    } cases[] = {{0.5f, kSize / 2}, {0.75f, kSize * 3 / 4}, {1.0f, kSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        renderer->SetRenderScale(c.scale);
        const Bitmap image = Draw();
        EXPECT_EQ(renderer->stats().sceneWidth, c.sceneSize);
        EXPECT_EQ(renderer->stats().sceneHeight, c.sceneSize);
        ExpectColor(AtWorld(image, {0, 0, 0.05f}), {0, 255, 0}, "the box, stretched to the screen");
        ExpectColor(At(image, 2, 2), {0, 0, 0}, "the background");
        ExpectColor(At(image, 10, 40), {255, 255, 255}, "the line, on its own pixel column");
        // Zero tolerance, because this is where a blurred overlay would show: if the line were
        // drawn at half size and stretched with the scene, some of its white would spread into the
        // neighbouring columns.
        ExpectColor(At(image, 9, 40), {0, 0, 0}, "left of the line", 0);
        ExpectColor(At(image, 11, 40), {0, 0, 0}, "right of the line", 0);
    }
}

TEST_F(QuadFixture, AnOpaquePanelOverTheWholeScreenHidesTheSceneAndTheQuadsBeneath) {
    Add("Box", MakeBox({10, 10, 0.1f}), {0, 1, 0, 1}, {0, 0, 0});
    const float s = static_cast<float>(kSize);
    struct Case {
        const char* name;
        Quad2D panel;
        bool covers;
    } cases[] = {
        {"opaque, edge to edge", Rect(0, 0, s, s, {0.2f, 0.2f, 0.6f, 1}), true},
        {"opaque, beyond the edges", Rect(-5, -5, s + 5, s + 5, {0.2f, 0.2f, 0.6f, 1}), true},
        {"nearly opaque", Rect(0, 0, s, s, {0.2f, 0.2f, 0.6f, 0.99f}), false},
        {"a pixel short of the top", Rect(0, 0, s, s - 1, {0.2f, 0.2f, 0.6f, 1}), false},
        {"textured (its pixels may let the scene through)", Rect(0, 0, s, s, {1, 1, 1, 1}), false},
    };
    // Rect takes no texture, so it is set here by position: the index must follow the textured
    // case if the list changes.
    cases[4].panel.texture = std::make_shared<Texture>(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One quad beneath the panel and one above it. When the panel covers the screen, no camera
        // is drawn and two quads remain, the panel and the one over it; otherwise all three are
        // drawn over the scene.
        quads = {Rect(0, 0, 8, 8, {1, 0, 0, 1}), c.panel, Rect(20, 20, 28, 28, {1, 1, 1, 1})};
        const Bitmap image = Draw();
        EXPECT_EQ(renderer->stats().covered, c.covers);
        EXPECT_EQ(renderer->stats().cameras, c.covers ? 0 : 1);
        EXPECT_EQ(renderer->stats().quads, c.covers ? 2 : 3) << "the quad beneath is left out when covered";
        ExpectColor(At(image, 24, 24), {255, 255, 255}, "the quad over the panel");
        if (c.covers) {
            // 0.2 * 255 is 51 and 0.6 * 255 is 153.
            ExpectColor(At(image, 40, 40), {51, 51, 153}, "the panel", 6);
            ExpectColor(At(image, 4, 4), {51, 51, 153}, "the panel over the red quad", 6);
        }
    }
}

// The covering panel is filled by a clear, not drawn: its pixels must be the ones the same panel drawn
// as a quad gets (else the ad's curtain would change colour with the screen it stands on), for the
// curtain's own colour, colours beyond 0..1, and colours that fall between two bytes, which a clear and
// a drawn pixel may round to neighbouring bytes (Mesa's software renderer draws 0.998 as 255 and
// clears it as 254).
TEST_F(QuadFixture, ACoveringPanelShowsTheColourItWouldBeDrawnIn) {
    const float s = static_cast<float>(kSize);
    const Vector4 colors[] = {
        {0.06f, 0.07f, 0.11f, 1}, {0.2f, 0.2f, 0.6f, 1}, {1.3f, -0.2f, 1, 1}, {0.502f, 0.498f, 0.998f, 1}};
    for (const Vector4& color : colors) {
        SCOPED_TRACE(::testing::Message() << color.r << " " << color.g << " " << color.b);
        quads = {Rect(0, 0, s, s, color)};
        const Bitmap cleared = Draw();
        // Both flags are asserted because the comparison means something only when one picture was
        // cleared and the other drawn.
        ASSERT_TRUE(renderer->stats().covered);
        quads = {Rect(0, 0, s, s - 1, color)};  // a pixel short of the top: drawn
        const Bitmap drawn = Draw();
        ASSERT_FALSE(renderer->stats().covered);
        // The drawn panel leaves out the top row, so the highest point compared is in row kSize -
        // 2, the last row it fills.
        for (const auto& [x, y] :
             {std::pair{0, 0}, std::pair{kSize / 2, kSize / 3}, std::pair{kSize - 1, kSize - 2}})
            ExpectColor(At(cleared, x, y), At(drawn, x, y), "the cleared panel against the drawn one", 1);
    }
}

TEST_F(RendererFixture, AFrameReadFromAMultisampledWindowHasTheSmoothEdgesTheDisplayShows) {
    if (testing::GlContext::Get()->multisamples() == 0) GTEST_SKIP() << "this display has no multisampling";
    // A white square turned on black: its slanted edges cover pixels in part. Read one sample a pixel,
    // they are all black or white; resolved, the part-covered ones are grey.
    MeshRenderer& square = Add("Square", MakeBox({2.0f, 2.0f, 0.1f}), {1, 1, 1, 1}, {0, 0, 0});
    // Turned by 30 degrees so that no edge runs along the pixel grid. An upright square could
    // cover its edge pixels wholly or not at all and give no grey even with multisampling.
    square.transform().SetLocalEulerAngles({0, 0, 30});
    const Bitmap image = Draw();
    int grey = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int level = image.At(x, y)[0];
            if (level > 24 && level < 231) ++grey;
        }
    EXPECT_GT(grey, 24) << "edge pixels blended (one sample a pixel blends none)";
    ExpectColor(AtWorld(image, {0, 0, 0.05f}), {255, 255, 255}, "inside");
    ExpectColor(At(image, 1, 1), {0, 0, 0}, "outside");
}

// --- the program cache ---

// What happens to the cache file between two starts, and what the second start makes of it: how many
// programs it takes from the file, and the warning it gives (none: the file is quietly renewed).
struct ProgramCacheCase {
    const char* name;
    std::function<void(std::string& bytes)> change;
    int loaded;
    const char* warning;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ProgramCacheCase& c, std::ostream* os) {
    *os << c.name;
}

// The first record: after the header line, the name's length (4 bytes), the name, then the key.
size_t FirstKeyAt(const std::string& bytes) {
    const size_t header = bytes.find('\n') + 1;
    uint32_t nameBytes = 0;
    // Copied rather than read through a pointer, as the length can start at any offset. With a
    // header line of 20 bytes and a name of 5, the key starts at 20 + 4 + 5 = 29.
    std::memcpy(&nameBytes, bytes.data() + header, sizeof nameBytes);
    return header + sizeof nameBytes + nameBytes;
}

// Runs several starts of the renderer against one cache file. The base SetUp attaches without a
// cache, so the fixture detaches at once and leaves attaching to Start.
class ProgramCacheFixture : public RendererFixture, public ::testing::WithParamInterface<ProgramCacheCase> {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        if (IsSkipped()) return;
        // The process id and the case's name keep runs and cases apart, so none finds another's
        // cache file.
        folder = std::filesystem::temp_directory_path() /
                 ("posedrop-programs-" + std::to_string(::getpid()) + "-" + GetParam().name);
        std::filesystem::create_directories(folder);
        renderer->DetachGpu();
    }
    void TearDown() override {
        RendererFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Attaches with the cache, checks the programs by drawing, and detaches.
    void Start(int expectLoaded) {
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(renderer->AttachGpu(file()));
        EXPECT_EQ(renderer->programsLoaded(), expectLoaded);
        // Each start adds another box at the same place to the same scene. They have the same
        // colour, so the expected pixel does not change.
        Add("Box", MakeBox(Vector3(1.0f)), {1, 0, 0, 1}, {0, 0, 0});
        const Bitmap image = Draw();
        ExpectColor(AtWorld(image, {0, 0, 0.5f}), {255, 0, 0}, "the box, drawn with the programs");
        renderer->DetachGpu();
    }
    [[nodiscard]] std::filesystem::path file() const { return folder / "programs.bin"; }

    std::filesystem::path folder;
};

// Three starts on one file. The first writes it, the second meets it after the case's change, and
// the third must find the full set of four programs, which proves that the second wrote the file
// anew.
TEST_P(ProgramCacheFixture, NextStartTakesWhatStillFitsAndRenewsTheRest) {
    const ProgramCacheCase& c = GetParam();
    Start(0);  // no file yet: everything compiled, the file written
    std::string bytes = Read(file());
    ASSERT_FALSE(bytes.empty());
    c.change(bytes);
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the next start reads them.
    std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;

    // Begins after the first start, so what that one logs has no part in the check for warnings.
    Log::Capture log;
    Start(c.loaded);
    if (c.warning) {
        EXPECT_TRUE(log.Contains(c.warning)) << "wanted a line with: " << c.warning;
    } else {
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.rfind("warning: ", 0), std::string::npos) << line;
    }
    Start(4);  // renewed: every program from the file
}

// Case names become part of test names and folder names, so they must be plain letters and digits.
// "Removed" leaves an empty file rather than none. Cutting the file in half gives up all of it,
// even records still whole, while a garbled binary or a key with one bit flipped costs just its
// own record: three of four still load.
INSTANTIATE_TEST_SUITE_P(
    Files, ProgramCacheFixture,
    ::testing::Values(
        ProgramCacheCase{"Untouched", [](std::string&) {}, 4, nullptr},
        ProgramCacheCase{"Removed", [](std::string& b) { b.clear(); }, 0, "is damaged (not a program cache)"},
        ProgramCacheCase{"NotACache", [](std::string& b) { b = "a picture, perhaps"; }, 0,
                         "is damaged (not a program cache)"},
        ProgramCacheCase{"CutShort", [](std::string& b) { b.resize(b.size() / 2); }, 0, "is damaged"},
        // The driver refuses a binary it does not recognise; a changed key is a shader or driver changed.
        ProgramCacheCase{"GarbledBinary",
                         [](std::string& b) {
                             // The last 64 bytes belong to the binary of the last record, so the
                             // file's structure stays readable and one program alone is affected.
                             for (size_t i = b.size() - 64; i < b.size(); ++i)
                                 b[i] = static_cast<char>(~b[i]);
                         },
                         3, nullptr},
        ProgramCacheCase{"OtherKey", [](std::string& b) { b[FirstKeyAt(b)] ^= 1; }, 3, nullptr}),
    [](const ::testing::TestParamInfo<ProgramCacheCase>& info) { return std::string(info.param.name); });

TEST_F(RendererFixture, ProgramCacheThatCannotBeWrittenOnlyWarns) {
    // SetUp has already attached without a cache; it is detached so that the renderer can start
    // again with a path.
    renderer->DetachGpu();
    const auto path = std::filesystem::temp_directory_path() /
                      ("posedrop-no-such-folder-" + std::to_string(::getpid())) / "programs.bin";
    Log::Capture log;
    // The folder is never made, so writing fails. Attaching must succeed all the same, because the
    // cache saves time and is not needed for drawing.
    ASSERT_TRUE(renderer->AttachGpu(path));
    EXPECT_TRUE(log.Contains("cannot write the program cache"));
    EXPECT_EQ(renderer->programsLoaded(), 0);
    Add("Box", MakeBox(Vector3(1.0f)), {0, 1, 0, 1}, {0, 0, 0});
    ExpectColor(AtWorld(Draw(), {0, 0, 0.5f}), {0, 255, 0}, "drawn all the same");
}

}  // namespace
}  // namespace engine
