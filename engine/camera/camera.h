#pragma once
// Camera: a perspective camera on its object's transform, looking along its local -z.
// Screen points are in pixels with the origin at the bottom left; their z is the distance in front
// of the camera along its view direction (negative behind it).
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
};

class Camera : public Component {
public:
    /// Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// What the frame is cleared to before drawing (linear RGBA).
    Vector4 backgroundColor{0.62f, 0.80f, 0.95f, 1.0f};
    /// Draw order among cameras; higher draws later.
    float depth = 0.0f;
    /// What the camera clears before it draws: colour and depth, depth only (it draws over the cameras
    /// before it), or nothing. The first camera of a frame always clears everything.
    enum class Clear { ColorAndDepth, DepthOnly, Nothing };
    Clear clearFlags = Clear::ColorAndDepth;

    /// The enabled camera on an active object tagged "MainCamera" (hierarchy order), else the first
    /// enabled camera; nullptr when the scene has none.
    static Camera* main(const Scene& scene);
    /// The cameras enabled on active objects, in the order they were enabled: each registers in its
    /// enable step and leaves in its disable step, so that whoever draws them every frame (the
    /// renderer) needs no walk of the object tree.
    static const std::vector<Camera*>& enabledCameras(const Scene& scene);

    [[nodiscard]] int pixelWidth() const;
    [[nodiscard]] int pixelHeight() const;
    [[nodiscard]] float aspect() const;
    [[nodiscard]] Matrix4 projectionMatrix() const;
    /// World to view space (the inverse of the camera's rigid pose; scale is ignored).
    [[nodiscard]] Matrix4 worldToCameraMatrix() const;

    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// The world point at pixel (x, y) and `screen.z` in front of the camera.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    [[nodiscard]] Ray ScreenPointToRay(const Vector2& screen) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
