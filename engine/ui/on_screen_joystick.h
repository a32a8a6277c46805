#pragma once
// OnScreenJoystick: the phone's on-screen joystick, as a UI control. It sits on a UI object with a
// RectTransform whose round base image takes the pointer; the handle image is a child of it (the
// first child, unless `handle` is set), anchored at the base's centre.
//
// - Horizontal() is −1 at full left, 1 at full right and 0 when released. A press that starts on the
//   base (the UI takes it, so it never reaches the world behind) and the drags that follow set the
//   deflection: the offset from the base's centre divided by the base's radius (half its shorter
//   side), held within the radius; an offset inside the dead zone reads 0. The handle follows the
//   finger within the radius and goes back to the centre on release.
// - On desktop the arrow keys steer too: Left held gives −1, Right held +1, both or neither 0. A
//   drag in progress wins over the keys.
// - Nothing reads from a control that is not active and enabled: it gives 0, takes no press, and
//   a press in progress ends when it is switched off.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui_pointer_receiver.h"

namespace engine {

class RectTransform;
class Scene;
class Transform;

class OnScreenJoystick : public Component, public UiPointerReceiver {
public:
    /// The handle that follows the finger; when unset, the first child's RectTransform.
    Ref<RectTransform> handle;
    /// Deflections below this fraction of the radius read 0 (0 to 1).
    float deadZone = 0.1f;
    /// Whether the arrow keys steer (the desktop stand-in for a thumb).
    bool arrowKeys = true;

    /// The horizontal axis, −1 to 1; 0 when released or switched off.
    [[nodiscard]] float Horizontal() const;
    /// The deflection of the drag in progress (x and y, length at most 1); zero when none.
    [[nodiscard]] Vector2 dragDirection() const { return direction_; }
    [[nodiscard]] bool isPressed() const { return pressed_; }
    /// Whether the control is on: enabled, on an object active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const { return isActiveAndEnabled(); }

    void OnUiPointerDown(const Vector2& screen) override;
    void OnUiPointerDrag(const Vector2& screen) override;
    void OnUiPointerUp(const Vector2& screen) override;

protected:
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    [[nodiscard]] RectTransform* Handle() const;
    void Follow(const Vector2& screen);
    void Release();

    Vector2 direction_{0.0f};
    bool pressed_ = false;
};

/// A joystick ready to use: a UI object named `name` under `parent` (a canvas or a UI object below
/// one), `diameter` pixels wide, with a round translucent base and a round handle 0.4 of its size as
/// its child. Place it with its RectTransform.
OnScreenJoystick& CreateOnScreenJoystick(Scene& scene, std::string name, Transform& parent, float diameter);

}  // namespace engine
