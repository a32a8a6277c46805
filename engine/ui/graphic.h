#pragma once
// Graphic: what a canvas draws on a RectTransform (Image, Text). Colours are linear RGBA, alpha blends.
// The drawn colour is color × the tint of a button that targets it × the alpha of canvas groups above.
// A graphic gives its object a RectTransform when it is created, if it has none.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/quad_2d.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Vector4 color{1.0f};
    /// Whether the graphic takes the pointer (the press then does not reach what is behind it).
    bool raycastTarget = true;

    [[nodiscard]] RectTransform* rectTransform() const;
    /// The colour multiplier a button puts on its target graphic; white when no button tints it.
    [[nodiscard]] const Vector4& tint() const { return tint_; }
    void SetTint(const Vector4& tint) { tint_ = tint; }
    /// color × tint, with alpha multiplied by `groupAlpha` (clamped to 0–1).
    [[nodiscard]] Vector4 DrawnColor(float groupAlpha) const;

    /// Hands this graphic's quads to `sink`; the rect transform is laid out already.
    /// `groupAlpha` is the product of the canvas groups above.
    virtual void Draw(QuadSink& sink, float groupAlpha) = 0;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    void Awake() override;

private:
    Vector4 tint_{1.0f};
};

}  // namespace engine
