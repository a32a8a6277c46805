#pragma once
// UiPointerReceiver: implemented by components that react to the pointer on the UI (Button does).
// A press goes to the topmost graphic under the pointer that takes it; from that graphic's object
// upwards, the first object with an enabled receiver component handles the press: all its enabled
// receivers get the press, a drag every frame while the pointer is held, the release (wherever it
// happens), and then the click when the release is over the same object. All of it runs in the
// frame's Input phase; an exception out of a receiver is logged and goes no further.
#include "engine/math/math.h"

namespace engine {

class UiPointerReceiver {
public:
    virtual ~UiPointerReceiver() = default;
    virtual void OnUiPointerDown(const Vector2& /*screen*/) {}
    virtual void OnUiPointerDrag(const Vector2& /*screen*/) {}
    virtual void OnUiPointerUp(const Vector2& /*screen*/) {}
    virtual void OnUiPointerClick(const Vector2& /*screen*/) {}
};

}  // namespace engine
