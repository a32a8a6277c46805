#pragma once
// Pick colliders: flat circles in their object's local x-y plane that the pointer can press. The
// press goes to the nearest enabled pick collider under the pointer (through the main camera), unless
// the UI took it first; the components of its object that implement PointerReceiver then get the
// press, a drag every frame while the pointer is held, and the release — on the object pressed,
// wherever the pointer is released. A collider disabled (or its object deactivated) while pressed
// gets nothing more for that press.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/input.h"
#include "engine/math/math.h"

namespace engine {

class Camera;

/// Implemented by components that react to the pointer on their object's pick collider.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
};

class PickCollider : public Component {
public:
    /// Centre in the object's local x-y plane, and radius in local units (scaled by the larger of
    /// the object's world x and y scale).
    Vector2 offset{0.0f};
    float radius = 0.5f;

    [[nodiscard]] Vector3 worldCenter() const;
    [[nodiscard]] float worldRadius() const;
    /// Distance along the ray to where it meets the circle, if it does.
    [[nodiscard]] std::optional<float> Raycast(const Vector3& origin, const Vector3& direction) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// Routes presses to pick colliders; the scene has one (PickColliders::Of adds it on first use).
class PickColliders : public SceneService, public PointerConsumer {
public:
    explicit PickColliders(Scene& scene);
    ~PickColliders() override;
    static PickColliders& Of(Scene& scene);

    void Register(PickCollider& collider);
    void Unregister(PickCollider& collider);
    /// The nearest enabled collider under a screen point, seen through `camera`.
    [[nodiscard]] PickCollider* Pick(const Camera& camera, const Vector2& screen) const;

    bool OnPointerDown(const Vector2& screen) override;
    void OnPointerDrag(const Vector2& screen) override;
    void OnPointerUp(const Vector2& screen) override;

private:
    template <typename F>
    void Deliver(const char* step, F&& call);

    Scene& scene_;
    std::vector<PickCollider*> colliders_;
    Ref<PickCollider> pressed_;
};

}  // namespace engine
