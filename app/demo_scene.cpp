/*
 * Fills a scene with a camera, a sun, a floor, four larger shapes, a field of small random props
 * and a canvas of UI. BuildDemoScene runs once and wires things together; after that the motion
 * comes from small components that the scene updates each frame, and the click count changes only
 * when the button's signal fires. The props draw their kind, colour and placement from the scene's
 * own random generator, so the order of those draws is part of the result. Input has to exist
 * before the UI system, so the UI step checks for it first.
 */
#include "app/demo_scene.h"

#include <array>
#include <cmath>
#include <memory>

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

using engine::BlobShadow;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

/// Turns its object about the world's up axis.
class Spinner : public engine::Component {
public:
    explicit Spinner(float degreesPerSecond = 30.0f) : degreesPerSecond(degreesPerSecond) {}
    // The sign gives the direction: the cylinder below turns the other way at -20, and 0 leaves an
    // object still.
    float degreesPerSecond;

protected:
    void Update() override {
        // Scaled by the frame's length so the speed does not depend on the frame rate: 30 degrees
        // a second over a 0.5 s frame turns 15 degrees.
        const float angle = glm::radians(degreesPerSecond * time().deltaTime());
        // The new turn is multiplied on the left, so it applies after the present rotation and a
        // tilted object keeps its tilt. On the right it would turn about the object's own axis.
        transform().SetRotation(glm::angleAxis(angle, Vector3(0, 1, 0)) * transform().rotation());
    }
};

/// Sweeps its image's radial fill round once every `period` seconds.
class FillSweep : public engine::Component {
public:
    // Must be above zero, since the fill is divided by it.
    float period = 3.0f;

protected:
    // The fill is worked out from the scene's time rather than added up, so no error builds up.
    // With a period of 3, time 4.5 leaves 1.5 and fills half; at 6 it drops back to 0.
    void Update() override {
        if (auto* image = GetComponent<engine::Image>())
            image->fillAmount = static_cast<float>(std::fmod(time().time(), period) / period);
    }
};

/// The button's listener: plays the click and counts the clicks on a label.
class ClickCounter : public engine::Component {
public:
    // Looked up again on each click; when it yields null the click is still counted and heard.
    engine::Ref<engine::Text> label;
    int clicks = 0;

    // Counts before writing, so the label shows the click just made. The source is searched for on
    // this same object, and without one the click is silent.
    void Click() {
        ++clicks;
        if (engine::Text* text = label.get()) text->text = fmt::format("Clicks: {}", clicks);
        if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(click_);
    }

private:
    // Made once with the component and shared by every click.
    std::shared_ptr<const engine::AudioClip> click_ = engine::MakeClickSound();
};

// Callers fill this with unnamed braces, and three neighbouring fields have the same type, so
// reordering them would compile and silently misplace the UI.
struct Place {
    Vector2 anchor;
    Vector2 pivot;
    Vector2 position;
    Vector2 size;
};

engine::RectTransform& AddUi(engine::Scene& scene, const char* name, engine::Transform& parent,
                             const Place& place) {
    engine::RectTransform& rect = engine::CreateUiObject(scene, name, &parent);
    // Both anchors are the same point, so the rect does not stretch with its parent and the size
    // delta is its whole size.
    rect.SetAnchors(place.anchor, place.anchor);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return rect;
}

engine::Text& AddText(engine::Scene& scene, const char* name, engine::Transform& parent, const Place& place,
                      std::string text, int size, const Vector4& color) {
    auto& label = AddUi(scene, name, parent, place).gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    return label;
}

void AddUserInterface(engine::Scene& scene, int propCount) {
    // A scene from RunGame already has an Input, and this keeps it; a bare scene gets its own.
    if (!engine::Input::Find(scene))
        scene.AddService<engine::Input>(scene);  // before the UI takes the pointer
    engine::UiSystem::Of(scene);
    // The renderer draws the canvases over the 3D frame; it knows nothing of the UI.
    engine::Renderer::Of(scene).SetOverlay([&scene](engine::QuadSink& sink) {
        // The service is looked up at each draw, so without one the overlay draws nothing. The
        // scene is captured by reference and must outlive this callback.
        if (auto* ui = scene.GetService<engine::UiSystem>()) ui->Draw(sink);
    });

    engine::RectTransform& canvasRect = engine::CreateUiObject(scene, "Canvas");
    canvasRect.gameObject().AddComponent<engine::Canvas>();
    engine::Transform& canvas = canvasRect.transform();
    const Vector4 ink{0.12f, 0.16f, 0.30f, 1.0f};
    // Each serves as anchor and pivot alike, so offsets run from the screen's edge to the
    // element's near edge. The title starts 36 down and is 64 high, ending at 100, just where the
    // info line starts.
    const Vector2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
    AddText(scene, "Title", canvas, {top, top, {0, -36}, {520, 64}}, "posedrop engine", 44, ink);
    AddText(scene, "Info", canvas, {top, top, {0, -100}, {520, 40}},
            fmt::format("{} props, drawn instanced", propCount), 24, ink);

    // The radially filled image: a faint full disc with the sweep over it.
    const Place sweepPlace{{1, 1}, {1, 1}, {-28, -150}, {110, 110}};
    auto disc = engine::MakeCircleTexture(128);
    auto& backdrop =
        AddUi(scene, "SweepBackdrop", canvas, sweepPlace).gameObject().AddComponent<engine::Image>();
    backdrop.sprite = engine::Sprite::Whole(disc);
    backdrop.color = {1.0f, 1.0f, 1.0f, 0.45f};
    // Decoration only: neither this disc nor the sweep should catch the pointer.
    backdrop.raycastTarget = false;
    GameObject& sweepObject = AddUi(scene, "Sweep", canvas, sweepPlace).gameObject();
    auto& sweep = sweepObject.AddComponent<engine::Image>();
    sweep.sprite = engine::Sprite::Whole(disc);
    sweep.color = {0.36f, 0.42f, 0.95f, 1.0f};
    sweep.fillMethod = engine::FillMethod::Radial360;
    sweep.raycastTarget = false;
    sweepObject.AddComponent<FillSweep>();

    // The button: a rounded image with a label; each click plays the click sound and counts.
    engine::Text& clicks =
        AddText(scene, "Clicks", canvas, {bottom, bottom, {0, 205}, {400, 44}}, "Clicks: 0", 30, ink);
    // Spans 80 to 190 above the bottom edge, which leaves 15 below the click count at 205.
    engine::RectTransform& buttonRect = AddUi(scene, "Button", canvas, {bottom, bottom, {0, 80}, {320, 110}});
    GameObject& buttonObject = buttonRect.gameObject();
    auto& image = buttonObject.AddComponent<engine::Image>();
    // Drawn at the button's own size, so the rounded corners are not stretched; change both
    // together.
    image.sprite = engine::Sprite::Whole(engine::MakeRoundedRectTexture(320, 110, 32));
    image.color = DemoLook::kButtonColor;
    auto& button = buttonObject.AddComponent<engine::Button>();
    auto& source = buttonObject.AddComponent<engine::AudioSource>();
    source.SetPlayOnAwake(false);
    // Has to sit on the object that holds the AudioSource, where Click looks for it.
    auto& counter = buttonObject.AddComponent<ClickCounter>();
    counter.label = clicks;
    counter.Connect(button.onClick, &ClickCounter::Click);
    engine::RectTransform& labelRect = engine::CreateUiObject(scene, "Label", &buttonRect.transform());
    // Anchored to opposite corners with no extra size, the label covers the whole button.
    labelRect.SetAnchors({0, 0}, {1, 1});
    labelRect.SetSizeDelta({0, 0});
    labelRect.SetAnchoredPosition({0, 0});  // a new rect starts where its transform is: the parent's pivot
    auto& label = labelRect.gameObject().AddComponent<engine::Text>();
    label.text = "Click me";
    label.fontSize = 40;
    label.color = {1, 1, 1, 1};
}

/// Soft two-tone floor tiles, 32 a side.
std::shared_ptr<engine::Texture> MakeFloorTexture() {
    constexpr int kSize = 512, kTile = 16;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Neighbouring tiles differ in parity: pixel (20, 5) is in tile (1, 0), sum 1, dark;
            // (20, 20) is in tile (1, 1), sum 2, light.
            const bool dark = ((x / kTile) + (y / kTile)) % 2 == 1;
            texture->SetPixel(x, y, dark ? 196 : 210, dark ? 214 : 224, dark ? 190 : 200, 255);
        }
    return texture;
}

GameObject& AddShape(engine::Scene& scene, const char* name, std::shared_ptr<engine::Mesh> mesh,
                     const Vector4& color, const Vector3& position, float spin) {
    GameObject& object = scene.CreateObject(name);
    object.transform().SetPosition(position);
    object.AddComponent<MeshRenderer>(std::move(mesh), Material{color});
    object.AddComponent<BlobShadow>();
    object.AddComponent<Spinner>(spin);
    return object;
}

void AddProps(engine::Scene& scene, int count) {
    // With nothing to place, not even the parent object is made.
    if (count <= 0) return;
    GameObject& parent = scene.CreateObject("PropParent");
    // A few low-poly kinds; every prop of a kind shares its mesh, so each kind is one instanced draw.
    const std::array<std::shared_ptr<engine::Mesh>, 3> kinds = {engine::MakeBox(Vector3(0.2f)),
                                                                engine::MakeSphere(0.12f, 6, 4),
                                                                engine::MakeCylinder(0.1f, 0.22f, 6)};
    const std::array<Vector4, 6> palette = {Vector4{1.00f, 0.76f, 0.28f, 1}, Vector4{0.45f, 0.85f, 0.55f, 1},
                                            Vector4{0.96f, 0.52f, 0.70f, 1}, Vector4{0.52f, 0.62f, 0.98f, 1},
                                            Vector4{0.99f, 0.60f, 0.36f, 1}, Vector4{0.60f, 0.90f, 0.92f, 1}};
    // A field behind the shapes, twice as wide as deep, 0.3 m apart with some jitter; its far end
    // lies outside the view, where culling leaves it out.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 2.0))));
    constexpr float kSpacing = 0.3f;
    engine::Random& random = scene.random();
    for (int i = 0; i < count; ++i) {
        // Fills row by row. For 2520 props the square root of 5040 rounds up to 71 columns, giving
        // 36 rows, the last with 35 props.
        const int column = i % columns, row = i / columns;
        GameObject& prop = scene.CreateObject("Prop", &parent.transform());
        prop.SetTag("Prop");
        // Indexing is in bounds because the integer range leaves out its upper end.
        const auto& mesh = kinds[static_cast<size_t>(random.Range(0, static_cast<int>(kinds.size())))];
        const Vector4& color =
            palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
        // Centres the row on x = 0: with 71 columns the first lies at -10.5 and the last at 10.5.
        const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * kSpacing;
        const float z = -4.0f - static_cast<float>(row) * kSpacing;
        const auto [low, high] = mesh->Bounds();
        // Raising by -low.y stands the mesh on the floor at y = 0: a lowest point of -0.1 puts the
        // origin at 0.1.
        prop.transform().SetPosition(
            {x + random.Range(-0.05f, 0.05f), -low.y, z + random.Range(-0.05f, 0.05f)});
        // Turned about the vertical only, so the height set above still holds.
        prop.transform().SetEulerAngles({0.0f, random.Range(0.0f, 360.0f), 0.0f});
        prop.AddComponent<MeshRenderer>(mesh, Material{color});
        prop.AddComponent<BlobShadow>().opacity = 0.4f;
        (void)high;
    }
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
    BuildDemoScene(scene, DemoOptions{});
}

void BuildDemoScene(engine::Scene& scene, const DemoOptions& options) {
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.backgroundColor = {0.70f, 0.86f, 0.97f, 1.0f};
    cameraObject.transform().SetPosition({0.0f, 9.0f, 12.0f});
    // Looks down along negative z: from 9 up and 12 back, the middle of the view meets the floor
    // near z = -2.4, between the shapes and the field.
    cameraObject.transform().SetEulerAngles({-32.0f, 0.0f, 0.0f});

    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({-55.0f, -35.0f, 0.0f});
    sun.AddComponent<engine::DirectionalLight>();

    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<MeshRenderer>(engine::MakePlane({120.0f, 120.0f}),
                                     Material{Vector4(1.0f), MakeFloorTexture()});

    // Each shape's y is half its height, so it rests on the floor: 0.7 for this box of 1.4.
    AddShape(scene, "Box", engine::MakeBox(Vector3(1.4f)), DemoLook::kBoxColor, {-2.4f, 0.7f, 2.0f}, 25.0f);
    AddShape(scene, "Sphere", engine::MakeSphere(0.8f, 20, 12), DemoLook::kSphereColor, {-1.0f, 0.8f, -2.5f},
             0.0f);
    AddShape(scene, "Capsule", engine::MakeCapsule(0.5f, 2.0f, 16, 4), {1.0f, 0.84f, 0.30f, 1.0f},
             {0.9f, 1.0f, 2.2f}, 0.0f);
    AddShape(scene, "Cylinder", engine::MakeCylinder(0.6f, 1.6f, 20), {0.42f, 0.86f, 0.66f, 1.0f},
             {2.6f, 0.8f, 0.2f}, -20.0f);

    AddProps(scene, options.propCount);
    // Clamped for the info line, so a negative count reads as 0 props, matching the empty field.
    AddUserInterface(scene, std::max(options.propCount, 0));
}

}  // namespace app
