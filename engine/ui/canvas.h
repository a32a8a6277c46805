#pragma once
// Canvas: the root of a user-interface tree, drawn over the screen. Its rectangle is the screen: the
// canvas places its own object at the screen's centre, unrotated, scaled by scaleFactor, so that every
// object below it has its world position in screen pixels (at scaleFactor 1). A canvas belongs on a
// root object; one under another canvas is part of that canvas (disabling it hides its subtree).
//
// Drawing order: canvases by sortingOrder (lower first), equal orders in hierarchy order; inside a
// canvas, depth first in hierarchy order (a parent before its children, later siblings over earlier
// ones), and on one object its graphics in component order. The pointer goes to the topmost graphic
// first. Inactive objects and disabled graphics draw nothing and take no pointer; a disabled canvas
// draws nothing at all. A canvas (like a graphic) gives its object a RectTransform when it has none.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/quad_2d.h"

namespace engine {

class Button;
class Graphic;
class RectTransform;

class Canvas : public Component {
public:
    /// Lower orders draw first (further back).
    int sortingOrder = 0;
    /// Screen pixels per canvas unit; a value of 0 or less counts as 1.
    float scaleFactor = 1.0f;

    [[nodiscard]] float effectiveScaleFactor() const { return scaleFactor > 0.0f ? scaleFactor : 1.0f; }
    /// True when no canvas is above this one: it is drawn on its own.
    [[nodiscard]] bool isRootCanvas() const;

    /// Lays the canvas out and hands its graphics' quads to `sink`, back to front.
    void Draw(QuadSink& sink);

    /// A graphic as the canvas will draw it: with the alpha of the canvas groups above it, and whether
    /// it can take the pointer.
    struct Element {
        Graphic* graphic;
        float alpha;
        bool raycast;
    };
    /// Lays the canvas out and lists its graphics back to front (buttons' tints refreshed).
    /// The list lives until the next call.
    const std::vector<Element>& Collect();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // `parentSize` and `parentPivot`: the frame `object` is laid out in (RectTransform::SyncIn).
    void Visit(GameObject& object, float alpha, bool raycast, Vector2 parentSize, Vector2 parentPivot);

    std::vector<Element> elements_;
    std::vector<Button*> buttons_;
};

}  // namespace engine
