#pragma once
// Image: a sprite (or plain colour) stretched over its rectangle, tinted by its colour. With the radial
// fill it shows only fillAmount of a full turn, clockwise from the top centre (a count-down's sweep):
// 1 shows all of it, 0 nothing. That is the one fill the renderer offers.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class FillMethod { None, Radial360 };

class Image : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    /// The shown part of the turn with FillMethod::Radial360, 0 to 1 (clamped when drawn).
    float fillAmount = 1.0f;

    void Draw(QuadSink& sink, float groupAlpha) override;
};

}  // namespace engine
