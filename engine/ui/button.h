#pragma once
// Button: runs its click listeners when it is pressed and released over it (a click), in the frame's
// Input phase. A button that is not interactable (its own flag, or a canvas group above it that
// forbids it) takes the press so that it does not reach the world, but does nothing, and its target
// graphic is tinted with the disabled colour (greyed); while pressed the target is tinted with the
// pressed colour. An exception out of a listener is logged with the button's object and the other
// listeners still run. Listeners hold their connections (engine/core/signal.h); a copy of a button
// (Instantiate) starts without listeners.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_pointer_receiver.h"

namespace engine {

/// Tints, multiplied with the target graphic's colour.
struct ColorBlock {
    Vector4 normalColor{1.0f};
    Vector4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vector4 disabledColor{0.55f, 0.55f, 0.55f, 0.6f};
};

class Button : public Component, public UiPointerReceiver {
public:
    bool interactable = true;
    /// The graphic that shows the state; when unset, the first graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    Signal<> onClick;

    /// interactable, and no enabled canvas group above (or on) it says otherwise.
    [[nodiscard]] bool IsInteractable() const;
    /// Pressed and not yet released.
    [[nodiscard]] bool isPressed() const { return pressed_; }
    /// The tint the target graphic shows now; canvases call this before drawing.
    void RefreshTint();

    void OnUiPointerDown(const Vector2& screen) override;
    void OnUiPointerUp(const Vector2& screen) override;
    void OnUiPointerClick(const Vector2& screen) override;

protected:
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    [[nodiscard]] Graphic* Target() const;

    bool pressed_ = false;
    bool armed_ = false;  // the press came while interactable
};

}  // namespace engine
