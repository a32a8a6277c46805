/*
 * Turns a pointer's press, drags and release into a deflection of length at most 1 and moves the
 * handle to match. Press and drag both go through Follow, which sets direction_; release and
 * disabling both go through Release, which clears it. Horizontal() reads that state and turns to
 * the arrow keys only while nothing is pressed.
 */
#include "engine/ui/on_screen_joystick.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace engine {

float OnScreenJoystick::Horizontal() const {
    if (!isActiveAndEnabled()) return 0.0f;
    // A held press wins even inside the dead zone: the result is then 0 and the keys stay ignored.
    if (pressed_) return direction_.x;
    if (!arrowKeys) return 0.0f;
    const Input* input = Input::Find(scene());
    if (!input) return 0.0f;
    float axis = 0.0f;
    if (input->GetKey(Key::Left)) axis -= 1.0f;
    if (input->GetKey(Key::Right)) axis += 1.0f;
    return axis;
}

void OnScreenJoystick::OnUiPointerDown(const Vector2& screen) {
    if (!isActiveAndEnabled()) return;
    pressed_ = true;
    Follow(screen);
}

void OnScreenJoystick::OnUiPointerDrag(const Vector2& screen) {
    // Drags without an accepted press do nothing, such as those that go on after OnDisable has
    // ended the press.
    if (pressed_) Follow(screen);
}

void OnScreenJoystick::OnUiPointerUp(const Vector2& /*screen*/) {
    Release();
}

void OnScreenJoystick::OnDisable() {
    Release();
}

void OnScreenJoystick::RemapReferences(const CloneMap& map) {
    handle.Remap(map);
}

RectTransform* OnScreenJoystick::Handle() const {
    if (RectTransform* set = handle.get()) return set;
    const Transform* first = transform().GetChild(0);
    return first ? first->gameObject().GetComponent<RectTransform>() : nullptr;
}

void OnScreenJoystick::Follow(const Vector2& screen) {
    const RectTransform* base = GetComponent<RectTransform>();
    if (!base) {
        direction_ = Vector2(0.0f);
        return;
    }
    // In the base's own space, so that its scale (a pop tween) and rotation are taken into account.
    const std::optional<Vector2> local = base->ScreenPointToLocal(screen);
    const UiRect rect = base->rect();
    const float radius = std::min(rect.width(), rect.height()) * 0.5f;
    if (!local || radius <= 0.0f) {  // scaled to nothing: no deflection can be read
        direction_ = Vector2(0.0f);
        return;
    }
    // A 200 by 100 base has radius 50, so a point (60, 80) from the centre gives (1.2, 1.6),
    // length 2, cut back to (0.6, 0.8).
    Vector2 offset = (*local - rect.center()) / radius;
    const float length = glm::length(offset);
    if (length > 1.0f) offset /= length;
    if (RectTransform* knob = Handle()) knob->SetAnchoredPosition(offset * radius);
    // Tested after the handle has moved, so a small offset still shows on the handle while it
    // reads 0.
    direction_ = length < std::clamp(deadZone, 0.0f, 1.0f) ? Vector2(0.0f) : offset;
}

void OnScreenJoystick::Release() {
    pressed_ = false;
    direction_ = Vector2(0.0f);
    if (RectTransform* knob = Handle()) knob->SetAnchoredPosition(Vector2(0.0f));
}

OnScreenJoystick& CreateOnScreenJoystick(Scene& scene, std::string name, Transform& parent, float diameter) {
    RectTransform& base = CreateUiObject(scene, std::move(name), &parent);
    base.SetSizeDelta(Vector2(diameter));
    Image& baseImage = base.gameObject().AddComponent<Image>();
    baseImage.sprite = Sprite::Whole(MakeCircleTexture(128), "JoystickBase");
    baseImage.color = Vector4(1.0f, 1.0f, 1.0f, 0.35f);
    RectTransform& knob = CreateUiObject(scene, "Handle", &base.transform());
    knob.SetSizeDelta(Vector2(diameter * 0.4f));
    Image& knobImage = knob.gameObject().AddComponent<Image>();
    knobImage.sprite = Sprite::Whole(MakeCircleTexture(64), "JoystickHandle");
    knobImage.color = Vector4(1.0f, 1.0f, 1.0f, 0.85f);
    OnScreenJoystick& joystick = base.gameObject().AddComponent<OnScreenJoystick>();
    // Set explicitly, so children added or reordered later do not change which one moves.
    joystick.handle = &knob;
    return joystick;
}

}  // namespace engine
