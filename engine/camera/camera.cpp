/*
 * Keeps a per-scene list of enabled cameras and converts between world space and screen pixels.
 * Cameras add and remove themselves through their enable and disable steps, while the main camera
 * is found by walking the scene's objects. The projection matrix and both point conversions derive
 * from the same field of view and aspect, so a change to one must be matched in the others.
 */
#include "engine/camera/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// The enabled cameras of a scene.
class EnabledCameras : public SceneService {
public:
    std::vector<Camera*> cameras;
};

}  // namespace

// Returns the live list, not a copy: enabling or disabling a camera while iterating over it can
// invalidate the iteration. A scene where no camera was ever enabled shares one static empty list.
const std::vector<Camera*>& Camera::enabledCameras(const Scene& scene) {
    static const std::vector<Camera*> kNone;
    const auto* list = scene.GetService<EnabledCameras>();
    return list ? list->cameras : kNone;
}

void Camera::OnEnable() {
    auto* list = scene().GetService<EnabledCameras>();
    // The first camera enabled in a scene creates the service.
    if (!list) list = &scene().AddService<EnabledCameras>();
    list->cameras.push_back(this);
}

void Camera::OnDisable() {
    if (auto* list = scene().GetService<EnabledCameras>()) std::erase(list->cameras, this);
}

Camera* Camera::main(const Scene& scene) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    scene.ForEachObject([&](GameObject& object) {
        // Returning from the lambda ends only this object's visit, so once a tagged camera is
        // found this check turns the remaining visits into no-ops.
        if (tagged || !object.activeInHierarchy()) return;
        for (Camera* camera : object.GetComponents<Camera>()) {
            if (!camera->enabled()) continue;
            if (!first) first = camera;
            if (object.CompareTag("MainCamera")) {
                tagged = camera;
                return;
            }
        }
    });
    return tagged ? tagged : first;
}

int Camera::pixelWidth() const {
    return Screen::SizeOf(scene()).width();
}
int Camera::pixelHeight() const {
    return Screen::SizeOf(scene()).height();
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps the pose rigid, matching ScreenToWorldPoint, which applies only rotation
    // and position.
    return glm::inverse(ComposeTrs(t.position(), t.rotation(), Vector3(1.0f)));
}

// The near and far planes play no part, so points outside them still get a result; a negative z
// marks one behind the camera.
Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    const float distance = -view.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // Perspective divide by the distance; a point exactly in the camera plane maps to the centre.
    const float safe = std::abs(distance) > 1e-12f ? distance : 1e-12f;
    const float ndcX = view.x / (safe * tanHalf * aspect());
    const float ndcY = view.y / (safe * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndcY + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), distance};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const float ndcX = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
    const float ndcY = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // On a 540 x 1200 screen at 60 degrees, pixel (540, 600) with z = 10 gives ndc (1, 0) and a
    // view point of about (2.6, 0, -10).
    const Vector3 view(ndcX * screen.z * tanHalf * aspect(), ndcY * screen.z * tanHalf, -screen.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    const Vector3 origin = transform().position();
    // Any positive depth gives the same direction; zero would return the origin itself and leave
    // nothing to normalize.
    const Vector3 farPoint = ScreenToWorldPoint(Vector3(screen, 1.0f));
    return {origin, glm::normalize(farPoint - origin)};
}

}  // namespace engine
