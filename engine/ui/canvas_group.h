#pragma once
// CanvasGroup: settings for a whole subtree of a canvas. Alphas of nested groups multiply into the
// alpha of every graphic below; interactable = false makes every button below non-interactable;
// blocksRaycasts = false lets the pointer pass through the graphics below. A disabled group has no
// effect.
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    /// 0 to 1; values outside are clamped when drawing.
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
