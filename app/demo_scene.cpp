#include "app/demo_scene.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"

namespace app {
namespace {

using engine::BlobShadow;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using engine::Vector3;
using engine::Vector4;

/// Turns its object about the world's up axis.
class Spinner : public engine::Component {
public:
    explicit Spinner(float degreesPerSecond = 30.0f) : degreesPerSecond(degreesPerSecond) {}
    float degreesPerSecond;

protected:
    void Update() override {
        const float angle = glm::radians(degreesPerSecond * time().deltaTime());
        transform().SetRotation(glm::angleAxis(angle, Vector3(0, 1, 0)) * transform().rotation());
    }
};

/// Soft two-tone floor tiles, 32 a side.
std::shared_ptr<engine::Texture> MakeFloorTexture() {
    constexpr int kSize = 512, kTile = 16;
    auto texture = std::make_shared<engine::Texture>(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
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
    if (count <= 0) return;
    GameObject& parent = scene.CreateObject("PropParent");
    // A few low-poly kinds; every prop of a kind shares its mesh, so each kind is one instanced draw.
    const std::array<std::shared_ptr<engine::Mesh>, 3> kinds = {engine::MakeBox(Vector3(0.2f)),
                                                                engine::MakeSphere(0.12f, 8, 5),
                                                                engine::MakeCylinder(0.1f, 0.22f, 8)};
    const std::array<Vector4, 6> palette = {Vector4{1.00f, 0.76f, 0.28f, 1}, Vector4{0.45f, 0.85f, 0.55f, 1},
                                            Vector4{0.96f, 0.52f, 0.70f, 1}, Vector4{0.52f, 0.62f, 0.98f, 1},
                                            Vector4{0.99f, 0.60f, 0.36f, 1}, Vector4{0.60f, 0.90f, 0.92f, 1}};
    // A field behind the shapes, twice as wide as deep, 0.3 m apart with some jitter; its far end
    // lies outside the view, where culling leaves it out.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 2.0))));
    constexpr float kSpacing = 0.3f;
    engine::Random& random = scene.random();
    for (int i = 0; i < count; ++i) {
        const int column = i % columns, row = i / columns;
        GameObject& prop = scene.CreateObject("Prop", &parent.transform());
        prop.SetTag("Prop");
        const auto& mesh = kinds[static_cast<size_t>(random.Range(0, static_cast<int>(kinds.size())))];
        const Vector4& color =
            palette[static_cast<size_t>(random.Range(0, static_cast<int>(palette.size())))];
        const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * kSpacing;
        const float z = -4.0f - static_cast<float>(row) * kSpacing;
        const auto [low, high] = mesh->Bounds();
        prop.transform().SetPosition(
            {x + random.Range(-0.05f, 0.05f), -low.y, z + random.Range(-0.05f, 0.05f)});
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
    cameraObject.transform().SetEulerAngles({-32.0f, 0.0f, 0.0f});

    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({-55.0f, -35.0f, 0.0f});
    sun.AddComponent<engine::DirectionalLight>();

    GameObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<MeshRenderer>(engine::MakePlane({120.0f, 120.0f}),
                                     Material{Vector4(1.0f), MakeFloorTexture()});

    AddShape(scene, "Box", engine::MakeBox(Vector3(1.4f)), DemoLook::kBoxColor, {-2.4f, 0.7f, 2.0f}, 25.0f);
    AddShape(scene, "Sphere", engine::MakeSphere(0.8f, 20, 12), DemoLook::kSphereColor, {-1.0f, 0.8f, -2.5f},
             0.0f);
    AddShape(scene, "Capsule", engine::MakeCapsule(0.5f, 2.0f, 16, 4), {1.0f, 0.84f, 0.30f, 1.0f},
             {0.9f, 1.0f, 2.2f}, 0.0f);
    AddShape(scene, "Cylinder", engine::MakeCylinder(0.6f, 1.6f, 20), {0.42f, 0.86f, 0.66f, 1.0f},
             {2.6f, 0.8f, 0.2f}, -20.0f);

    AddProps(scene, options.propCount);
}

}  // namespace app
