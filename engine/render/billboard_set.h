#pragma once
// BillboardSet: squares that something (the particle effects) fills each frame for drawing.
// In the world layer they face the camera and are drawn by the renderer for each camera, one instanced
// call a set, after the transparent meshes: blended, tested against depth but not writing it; the set is
// listed in the scene's RenderWorld while its owner wants it drawn. In the overlay layer their positions
// are screen pixels (origin bottom-left; z is ignored) and their sizes pixels, and the cameras leave
// them alone: a canvas draws them among its graphics (DrawBillboardQuads). It needs no GPU.
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/frustum.h"
#include "engine/render/quad_2d.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"

namespace engine {

/// One square facing the camera: its centre in world space, its width in metres, its linear RGBA.
struct Billboard {
    Vector3 position{0.0f};
    float size = 0.0f;
    Vector4 color{1.0f};
};

enum class BillboardBlend {
    Alpha,     // over what is behind it by its alpha; a set is drawn back to front
    Additive,  // adds its colour times alpha (glows and sparks); order does not matter
};

enum class BillboardLayer {
    World,    // in the 3D world, seen by the cameras
    Overlay,  // in screen pixels, drawn by a canvas
};

class BillboardSet {
public:
    BillboardSet() = default;
    BillboardSet(const BillboardSet& other) = default;  // a copy starts unlisted (ListSlot)
    BillboardSet& operator=(const BillboardSet& other) = default;

    /// What to draw this frame.
    std::vector<Billboard> billboards;
    /// The world bounds of the squares (culling, and ordering the sets far to near).
    Aabb bounds;
    /// Sampled across each square (row 0 at its top); nullptr draws a soft round dot.
    std::shared_ptr<const Texture> texture;
    BillboardBlend blend = BillboardBlend::Alpha;
    BillboardLayer layer = BillboardLayer::World;

private:
    friend class RenderWorld;
    ListSlot slot_;
};

/// The soft round dot an untextured square shows (white, its alpha falling off from half its radius).
[[nodiscard]] const std::shared_ptr<const Texture>& SoftDotTexture();

/// Hands the squares of `set` to `sink` as screen quads, in the set's order, each colour times `tint`:
/// how a canvas draws an overlay set.
void DrawBillboardQuads(const BillboardSet& set, const Vector4& tint, QuadSink& sink);

}  // namespace engine
