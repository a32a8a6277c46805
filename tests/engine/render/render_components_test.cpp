// The GPU-free half of rendering: primitive meshes, frustum culling, the render world's lists, blob
// shadows, the character's look swap, PNG files, and what the renderer makes of a context before it
// draws.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/bitmap.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/frustum.h"
#include "engine/render/gl_functions.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// --- primitives ---

struct PrimitiveCase {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected extent of the bounds
    bool closed;   // a solid whose triangles must all face away from its centre
};

// gtest finds this by argument lookup and prints the case's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name;
}

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreValidSizedAndFaceOutward) {
    const PrimitiveCase& c = GetParam();
    const std::shared_ptr<Mesh> mesh = c.make();
    ASSERT_TRUE(mesh->IsValid());
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_GT(mesh->triangleCount(), 0u);
    const auto [lo, hi] = mesh->Bounds();
    EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-4f);
    EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-4f);
    EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-4f);
    for (const Vector3& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    // The middle of the bounds stands in for the inside of the solid. This works because the
    // closed shapes tested here are convex and centred in their bounds closely enough for each
    // face to point away from it.
    const Vector3 centre = (lo + hi) * 0.5f;
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const Vector3& a = mesh->positions[mesh->indices[t]];
        const Vector3& b = mesh->positions[mesh->indices[t + 1]];
        const Vector3& d = mesh->positions[mesh->indices[t + 2]];
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise, and its length is twice the triangle's area. One value therefore
        // serves both the degenerate check and the facing check.
        const Vector3 face = glm::cross(b - a, d - a);
        ASSERT_GT(glm::length(face), 1e-9f) << "degenerate triangle " << t / 3;
        // For a solid, the line from the centre to the middle of the triangle gives the outward
        // side. A plane is flat and its centre lies in its own surface, so that line would be at
        // right angles to the face and the dot product zero; up is used instead.
        const Vector3 outward = c.closed ? (a + b + d) / 3.0f - centre : Vector3(0, 1, 0);
        EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << t / 3 << " faces inward";
        // The vertex normals agree with the winding (so lighting and culling see the same side).
        EXPECT_GT(glm::dot(face, mesh->normals[mesh->indices[t]]), 0.0f) << "triangle " << t / 3;
    }
}

// The sizes show how small arguments are treated. A sphere asked for with 1 and 1 still comes out
// as a solid: three corners around the axis at 0, 120 and 240 degrees span 1 + 0.5 = 1.5 one way
// and 2 x sin 120 = 1.732 the other. A capsule's height includes its caps, so 2.0 stays 2, while
// 0.2 with radius 0.5 gives 1, the two caps alone.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(
        PrimitiveCase{"Box",
                      [] {
                          return MakeBox({1, 2, 3});
                      },
                      {1, 2, 3},
                      true},
        PrimitiveCase{"Sphere", [] { return MakeSphere(0.5f, 12, 8); }, {1, 1, 1}, true},
        PrimitiveCase{
            "CoarsestSphere", [] { return MakeSphere(1.0f, 1, 1); }, {1.5f, 2, std::sqrt(3.0f)}, true},
        PrimitiveCase{"Capsule", [] { return MakeCapsule(0.5f, 2.0f); }, {1, 2, 1}, true},
        PrimitiveCase{
            "CapsuleShorterThanItsCaps", [] { return MakeCapsule(0.5f, 0.2f, 8, 2); }, {1, 1, 1}, true},
        PrimitiveCase{"Cylinder", [] { return MakeCylinder(0.5f, 2.0f, 12); }, {1, 2, 1}, true},
        PrimitiveCase{"Plane",
                      [] {
                          return MakePlane({4, 6}, 3);
                      },
                      {4, 0, 6},
                      false}),
    [](const auto& info) { return info.param.name; });

// --- frustum ---

TEST(Frustum, KeepsWhatIsInFrontAndCullsWhatIsWhollyOutside) {
    // A camera at the origin looking down -z, 90 degrees, square, near 1, far 100.
    const Matrix4 projection = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    // The camera sits at the origin unturned, so its view matrix is the identity and the
    // projection alone will do. At 90 degrees the side planes lie as far out as the depth: at z =
    // -10 the left one is at x = -10. The box at -12 ends at -11.5 and is culled; the one at -10.4
    // reaches -9.9 and is kept. The box at z = -0.2 ends at -0.7, short of the near plane at -1.
    const Frustum frustum = Frustum::FromViewProjection(projection);
    const Vector3 half(0.5f);
    struct Case {
        const char* what;
        Vector3 centre;
        bool visible;
    } cases[] = {
        {"in front", {0, 0, -10}, true},
        {"behind", {0, 0, 10}, false},
        {"beyond the far plane", {0, 0, -102}, false},
        {"straddling the far plane", {0, 0, -100.2f}, true},
        {"left, outside the side plane", {-12, 0, -10}, false},
        {"left, straddling the side plane", {-10.4f, 0, -10}, true},
        {"above", {0, 15, -10}, false},
        {"before the near plane", {0, 0, -0.2f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.Intersects({c.centre - half, c.centre + half}), c.visible) << c.what;
}

TEST(Frustum, MovedBoxesGrowToHoldTheirRotatedCorners) {
    const Aabb unit{Vector3(-1), Vector3(1)};
    const Matrix4 turned = ComposeTrs({5, 0, 0}, EulerToQuaternion({0, 45, 0}), Vector3(2));
    const Aabb moved = TransformAabb(unit, turned);
    // Scaled by 2 the cube reaches 2 along each axis. Turned 45 degrees about y, its corners point
    // along x and z at 2 x 1.414 = 2.828, while its height stays 2. With the move to x = 5, the
    // lowest x is 2.172.
    const float reach = 2.0f * std::sqrt(2.0f);
    EXPECT_NEAR(moved.min.x, 5.0f - reach, 1e-4f);
    EXPECT_NEAR(moved.max.z, reach, 1e-4f);
    EXPECT_NEAR(moved.max.y, 2.0f, 1e-4f);
}

// --- the render world's lists ---

struct RenderWorldFixture : ::testing::Test {
    Scene scene;
    // One mesh is shared by all the renderers of a test. A test may change its points freely,
    // since the next test has a fixture and a box of its own.
    std::shared_ptr<Mesh> box = MakeBox();
    MeshRenderer& Add(const char* name, Transform* parent = nullptr) {
        return scene.CreateObject(name, parent).AddComponent<MeshRenderer>(box, Material(Vector4(1)));
    }
    [[nodiscard]] std::string Listed() {
        std::vector<std::string> names;
        for (const Drawable* d : RenderWorld::Of(scene).drawables()) names.push_back(d->name());
        // Sorting keeps the tests free of the order in which the world holds its drawables, which
        // they make no promise about. A drawable listed twice would still show, as its name would
        // appear twice.
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& n : names) joined += (joined.empty() ? "" : " ") + n;
        return joined;
    }
};

TEST_F(RenderWorldFixture, ListsEnabledDrawablesOnActiveObjectsOnly) {
    GameObject& group = scene.CreateObject("Group");
    Add("A");
    MeshRenderer& b = Add("B", &group.transform());
    MeshRenderer& c = Add("C");
    Add("D");
    EXPECT_EQ(Listed(), "") << "nothing is listed before the scene loads";
    scene.Load();
    EXPECT_EQ(Listed(), "A B C D");
    // B goes because its parent is switched off, C because its own component is. Both must come
    // back later by the matching switch, so the two ways off are tested side by side.
    group.SetActive(false);
    c.SetEnabled(false);
    EXPECT_EQ(Listed(), "A D");
    scene.Destroy(*scene.Find("A"));
    // The list is looked at after a whole frame, so what is pinned is that a destroyed object is
    // gone by then, not that it goes at the Destroy call.
    scene.Frame(0.016f);
    EXPECT_EQ(Listed(), "D");
    group.SetActive(true);
    c.SetEnabled(true);
    EXPECT_EQ(Listed(), "B C D");
    EXPECT_EQ(b.drawnMesh(), box);
}

TEST_F(RenderWorldFixture, KeepsEveryOtherEntryWhenOneGoesFromTheMiddle) {
    scene.Load();
    std::vector<MeshRenderer*> renderers;
    // These are added after the scene has loaded, so they must enter the list on their own rather
    // than by the load.
    for (const char* name : {"A", "B", "C", "D", "E"}) renderers.push_back(&Add(name));
    // B leaves from the middle, then A from the front, so entries around them may have to move.
    // Switching B off again must then find it absent and not take out whatever now stands in its
    // old place.
    renderers[1]->SetEnabled(false);
    renderers[0]->SetEnabled(false);
    renderers[1]->SetEnabled(false);  // twice: no harm
    EXPECT_EQ(Listed(), "C D E");
    renderers[3]->SetEnabled(false);
    renderers[1]->SetEnabled(true);
    renderers[1]->SetEnabled(true);  // twice: listed once
    EXPECT_EQ(Listed(), "B C E");
    EXPECT_EQ(RenderWorld::Of(scene).drawables().size(), 3u);
}

TEST_F(RenderWorldFixture, AnInstantiatedCopyIsListedOnItsOwn) {
    MeshRenderer& original = Add("Prop");
    scene.Load();
    // The copy is made in a scene already loaded and is expected in the list at once, with no
    // frame in between.
    GameObject& copy = scene.Instantiate(original.gameObject());
    copy.SetName("Copy");
    EXPECT_EQ(Listed(), "Copy Prop");
    original.SetEnabled(false);
    EXPECT_EQ(Listed(), "Copy");
    EXPECT_EQ(copy.GetComponent<MeshRenderer>()->drawnMesh(), box) << "the copy shares the mesh";
}

TEST_F(RenderWorldFixture, BoundsFollowTheMeshWhenItChanges) {
    MeshRenderer& renderer = Add("Shape");
    renderer.transform().SetPosition({10, 0, 0});
    EXPECT_NEAR(renderer.worldBounds().max.x, 10.5f, 1e-5f);
    // The points are changed behind the renderer's back. The box reaches 0.5 from its middle at x
    // = 10, giving 10.5; four times larger it reaches 2, giving 12, but that shows only after
    // MarkChanged. Code that edits positions directly must call it or culling goes by the old
    // bounds.
    for (Vector3& p : box->positions) p *= 4.0f;
    EXPECT_NEAR(renderer.worldBounds().max.x, 10.5f, 1e-5f) << "kept until the mesh says it changed";
    box->MarkChanged();
    EXPECT_NEAR(renderer.worldBounds().max.x, 12.0f, 1e-5f);
    renderer.mesh = MakeSphere(3.0f);
    EXPECT_NEAR(renderer.worldBounds().max.x, 13.0f, 1e-5f) << "another mesh has its own bounds";
}

TEST(SkinnedMeshRenderer, TakesTheMeshAndMaterialsOfAnotherLook) {
    Scene scene;
    auto& body = scene.CreateObject("Player").AddComponent<SkinnedMeshRenderer>(
        MakeCapsule(), std::vector<Material>{Material(Vector4(1, 0, 0, 1))});
    // This renderer belongs to no object and is never listed; it merely carries a mesh and
    // materials to be copied over.
    const SkinnedMeshRenderer look(MakeBox(), {Material(Vector4(0, 0, 1, 1)), Material(Vector4(0, 1, 0, 1))});
    scene.Load();
    body.sharedMesh = look.sharedMesh;
    body.materials = look.materials;
    EXPECT_EQ(body.drawnMesh(), look.sharedMesh);
    ASSERT_NE(body.drawnMaterial(), nullptr);
    EXPECT_EQ(body.drawnMaterial()->color, Vector4(0, 0, 1, 1)) << "the first material colours the mesh";
    body.materials.clear();
    EXPECT_EQ(body.drawnMaterial(), nullptr) << "no material: nothing drawn";
    // The body stays listed even with no material, so whoever walks the list must be ready for
    // drawnMaterial to give null.
    EXPECT_EQ(RenderWorld::Of(scene).drawables().size(), 1u);
}

// --- blob shadows ---

TEST(BlobShadow, LiesUnderItsObjectAndFadesAsItRises) {
    Scene scene;
    GameObject& ball = scene.CreateObject("Ball");
    ball.AddComponent<MeshRenderer>(MakeSphere(0.5f), Material(Vector4(1)));
    auto& shadow = ball.AddComponent<BlobShadow>();
    shadow.opacity = 0.8f;
    shadow.fadeHeight = 4.0f;
    shadow.groundHeight = 1.0f;
    scene.Load();
    struct Case {
        // Height is measured from the ground at 1 to the ball's lowest point. At bottom 3 that is
        // 2 of the 4 units of fadeHeight, or half: opacity 0.8 x 0.5 = 0.4, and radius 0.75 x (1 +
        // 0.6 x 0.5) = 0.975.
        float bottom;  // height of the ball's lowest point
        float opacity;
        float radius;
    } cases[] = {
        {1.0f, 0.8f, 0.75f},         // resting: the full disc, 1.5 x its half width
        {3.0f, 0.4f, 0.75f * 1.3f},  // halfway to fadeHeight: half as dark, wider
        {5.0f, 0.0f, 0.75f * 1.6f},  // at fadeHeight: gone
        {0.5f, 0.0f, 0.0f},          // sunk below the ground: none
    };
    for (const Case& c : cases) {
        // The transform holds the ball's middle, which is its radius of 0.5 above the lowest
        // point.
        ball.transform().SetPosition({2.0f, c.bottom + 0.5f, -3.0f});
        const BlobShadow::Disc disc = shadow.ComputeDisc();
        EXPECT_NEAR(disc.opacity, c.opacity, 1e-4f) << "bottom at " << c.bottom;
        // The radius is compared only where something would be drawn. The centre below is checked
        // in each case and stays at ground height, however high or low the ball is.
        if (c.opacity > 0.0f) {
            EXPECT_NEAR(disc.radius, c.radius, 1e-4f) << "bottom at " << c.bottom;
        }
        EXPECT_EQ(disc.center, Vector3(2.0f, 1.0f, -3.0f));
    }
    shadow.radius = 2.0f;
    // At 1.5 the ball rests on the ground again, so no widening with height mixes into the radius
    // of 2.
    ball.transform().SetPosition({0.0f, 1.5f, 0.0f});
    EXPECT_NEAR(shadow.ComputeDisc().radius, 2.0f, 1e-5f) << "a radius given wins over the bounds";
    EXPECT_EQ(RenderWorld::Of(scene).blobShadows().size(), 1u);
}

// --- PNG files ---

// --- textures drawn by a painter ---

// What becomes of a texture's pixels once the renderer has uploaded them and lets go of what it can.
struct ReleaseCase {
    const char* name;
    bool painter;         // drawn by a painter rather than filled in
    bool changedAfter;    // a pixel set and MarkChanged after the painting
    bool released;        // the pixels went, to be painted again when asked for
    uint8_t redAtOrigin;  // what the pixel (0, 0) holds when asked for afterwards
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class TextureRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(TextureRelease, OnlyAPaintersUnchangedPixelsGoAndTheyComeBackTheSame) {
    const ReleaseCase& c = GetParam();
    int paintings = 0;
    // The count tells a second painting from pixels that were simply kept. Green runs 0, 60, 120,
    // 180 across the four columns, so columns swapped on repainting would show as well.
    auto paint = [&paintings](Texture& t) {
        ++paintings;
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x) t.SetPixel(x, y, 40, static_cast<uint8_t>(x * 60), 0, 255);
    };
    Texture texture = c.painter ? Texture(4, 2, paint) : Texture(4, 2);
    // Calling the same function by hand gives the same pixels, but the texture then has no painter
    // to ask again, so letting go would lose them for good.
    if (!c.painter) paint(texture);
    // This is a copy, since the texture's own storage may be given up below.
    const std::vector<uint8_t> first = texture.pixels();
    if (c.changedAfter) {
        // Now the painter could no longer reproduce the pixels: repainting would bring back 40
        // where 200 was set. That is why a changed texture has to keep them.
        texture.SetPixel(0, 0, 200, 0, 0, 255);
        texture.MarkChanged();
    }
    // Taken after MarkChanged, so that the comparison at the end covers the release and the
    // repainting alone.
    const uint64_t version = texture.version();
    texture.ReleasePaintedPixels();
    // painted() has to be asked before pixels(), because asking for the pixels paints them again
    // and would hide that they had gone.
    EXPECT_EQ(texture.painted(), !c.released);
    EXPECT_EQ(texture.pixels()[0], c.redAtOrigin);
    EXPECT_EQ(texture.pixels().size(), 4u * 2u * 4u);
    if (!c.changedAfter) {
        EXPECT_EQ(texture.pixels(), first);
    }
    // Two paintings are the first one and the one brought on by pixels() after the release. A
    // single one means nothing was thrown away.
    EXPECT_EQ(paintings, c.released ? 2 : 1);
    // An unchanged version keeps the repainted pixels from looking like new content.
    EXPECT_EQ(texture.version(), version) << "painting again is no change to upload";
}

INSTANTIATE_TEST_SUITE_P(Textures, TextureRelease,
                         ::testing::Values(ReleaseCase{"Painted", true, false, true, 40},
                                           ReleaseCase{"PaintedThenChanged", true, true, false, 200},
                                           ReleaseCase{"FilledIn", false, false, false, 40}),
                         [](const ::testing::TestParamInfo<ReleaseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PngFile, WritesAndReadsBackTheSamePixelsTopRowFirst) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("posedrop-render-test-" + std::to_string(::getpid())) / "nested" / "rgb.png";
    // Two steps up from the file is the folder named after the process id. It is removed first, so
    // WritePng has to make both missing folders, and a leftover from an earlier run cannot pass
    // for the result.
    std::filesystem::remove_all(path.parent_path().parent_path());
    Bitmap image{3, 2, {}};
    for (int i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(),
                          {static_cast<uint8_t>(i * 40), 7, static_cast<uint8_t>(255 - i), 255});
    ASSERT_TRUE(WritePng(path, image)) << "the folder is made";
    const std::optional<Bitmap> back = ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->rgba, image.rgba);
    // Row 1 starts at pixel 3, whose red is 3 x 40 = 120. Had the rows been turned over, this
    // would read 0.
    EXPECT_EQ(back->At(0, 1)[0], 120) << "row 1 is the bottom row";
    // Column 3 is just past a width of 3. An unchecked index would land on the first pixel of row
    // 1, whose alpha is 255, so the 0 shows that the range is tested.
    EXPECT_EQ(back->At(3, 0)[3], 0) << "outside the image";
    std::filesystem::remove_all(path.parent_path().parent_path());
}

TEST(PngFile, BadFilesAndPathsGiveAnErrorLineAndNoCrash) {
    Log::Capture log;
    const auto dir =
        std::filesystem::temp_directory_path() / ("posedrop-render-bad-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before it is read.
    std::ofstream(dir / "junk.png") << "not a picture";
    EXPECT_FALSE(ReadPng(dir / "junk.png"));
    EXPECT_FALSE(ReadPng(dir / "missing.png"));
    EXPECT_FALSE(WritePng(dir / "empty.png", Bitmap{}));
    // The parent of this path is an ordinary file, so no folder can be made there.
    EXPECT_FALSE(WritePng(dir / "junk.png" / "under-a-file.png", Bitmap{1, 1, {0, 0, 0, 255}}));
    // A 2 x 2 image needs 16 bytes and has 4. Writing it by its stated size would read past the
    // end of the data.
    EXPECT_FALSE(WritePng(dir / "short.png", Bitmap{2, 2, {0, 0, 0, 255}}))
        << "fewer pixels than the size says";
    int errors = 0;
    // rfind from position 0 matches at the very start of the line only. Five failing calls must
    // give five error lines, one for each.
    for (const std::string& line : log.lines()) errors += line.rfind("error: ", 0) == 0;
    EXPECT_EQ(errors, 5);
    std::filesystem::remove_all(dir);
}

TEST(PngFile, AWriteThatDoesNotReachTheFileIsAFailureWithItsCause) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("posedrop-render-dest-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "a-folder");
    const Bitmap image{2, 1, {1, 2, 3, 255, 4, 5, 6, 255}};
    struct Case {
        std::filesystem::path path;
        std::string cause;
    };
    // Each path fails for a reason of the system's own, and the wording expected is the one the C
    // library gives for it. A name of 5000 characters is far beyond the 255 a file name may have
    // on Linux.
    std::vector<Case> cases = {
        {dir / "a-folder", "Is a directory"},
        {dir / std::string(5000, 'n'), "too long"},
    };
    // A full disk: the open succeeds and the bytes are lost at the write or the close.
    if (std::filesystem::exists("/dev/full")) cases.push_back({"/dev/full", "No space left on device"});
    for (const Case& c : cases) {
        // A new capture per case keeps the last line from being one left by the case before.
        Log::Capture log;
        EXPECT_FALSE(WritePng(c.path, image)) << c.path.string().substr(0, 80);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find(c.cause), std::string::npos) << log.lines().back().substr(0, 200);
    }
    // The failed write must not have replaced the folder that stood at its path.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a-folder"));
    std::filesystem::remove_all(dir);
}

// --- the context ---

TEST(GlesVersion, ReadsTheVersionOfAnOpenGlEsStringOnly) {
    // The version is ten times the major number plus the minor, so 3.2 gives 32. Zero stands for
    // anything that cannot be read as an OpenGL ES version, including a number too large for an
    // int.
    const struct {
        const char* text;
        int version;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", 32},
        {"OpenGL ES 3.0", 30},
        {"OpenGL ES 2.0 (ANGLE 2.1)", 20},
        {"OpenGL ES-CM 1.1", 0},                  // the fixed-function profile
        {"4.6 (Compatibility Profile) Mesa", 0},  // a desktop context
        {"OpenGL ES 3", 0},
        {"OpenGL ES .2", 0},
        {"OpenGL ES 3.10", 0},  // no minor version past 9: not read as 3.1, nor as 40
        {"OpenGL ES 99999999999999999999.0", 0},
        {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GlesVersion(c.text), c.version) << '"' << c.text << '"';
}

// Without a window no context was made, so no GL function was looked up: the renderer says so
// instead of calling through a null pointer.
TEST(Renderer, RefusesTheGpuWhenNoContextHasGivenItsFunctions) {
    // The table of functions is shared by the whole process, so this test holds only while nothing
    // run before it has loaded the table. It stops here if something has.
    ASSERT_FALSE(GlFunctionsLoaded());
    Scene scene(1);
    Log::Capture log;
    EXPECT_FALSE(Renderer::Of(scene).AttachGpu({}));
    EXPECT_FALSE(Renderer::Of(scene).gpuAttached());
    EXPECT_TRUE(log.Contains("the renderer has no OpenGL ES functions"));
}

// A look-up that finds no context (here: no video at all) names what it missed and leaves the table
// unloaded, so that the renderer still refuses the GPU rather than call a null pointer.
TEST(Renderer, AFailedLookUpOfTheGlFunctionsKeepsTheGpuRefused) {
    // The result is a comma-separated list of the names not found. Finding glViewport after a
    // comma as well as glActiveTexture shows that the look-up goes on past its first miss and
    // reports them together.
    const std::string missing = LoadGlFunctions();
    EXPECT_NE(missing.find("glActiveTexture"), std::string::npos) << missing;
    EXPECT_NE(missing.find(", glViewport"), std::string::npos) << missing;
    EXPECT_FALSE(GlFunctionsLoaded());
    Scene scene(1);
    Log::Capture log;
    EXPECT_FALSE(Renderer::Of(scene).AttachGpu({}));
    EXPECT_TRUE(log.Contains("the renderer has no OpenGL ES functions"));
}

}  // namespace
}  // namespace engine
