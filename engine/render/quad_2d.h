#pragma once
// Quad2D: one textured, tinted quad over the screen, in pixels (origin bottom-left). The UI turns its
// canvas into quads each frame and hands them, back to front, to a QuadSink: the renderer draws them
// over the 3D frame; tests record them.
#include <memory>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Quad2D {
    /// Corners: bottom-left, bottom-right, top-right, top-left (any rotation or scale).
    Vector2 corners[4];
    /// Linear RGBA multiplied with the texture; alpha blends.
    Vector4 color{1.0f};
    /// nullptr draws plain colour.
    std::shared_ptr<const Texture> texture;
    /// Texture coordinates of the bottom-left and top-right corners (v = 0 at the texture's top row).
    Vector2 uvMin{0.0f, 1.0f};
    Vector2 uvMax{1.0f, 0.0f};
    /// Radial fill: the part of a full turn shown, clockwise from the top centre; 1 shows everything.
    float radialFill = 1.0f;
};

class QuadSink {
public:
    virtual ~QuadSink() = default;
    virtual void Draw(const Quad2D& quad) = 0;
};

}  // namespace engine
