#pragma once
// BillboardSet: squares that something (the particle effects) fills each frame and the renderer draws.
// In the world layer they face the camera and are drawn by each camera, one instanced call a set, after
// the transparent meshes: blended, tested against depth but not writing it. In the overlay layer their
// positions are screen pixels (origin bottom-left; z is ignored) and sizes pixels, and they are drawn
// over the UI, as its canvases' objects are placed: feedback on a button. The set is listed in the
// scene's RenderWorld while its owner wants it drawn. It needs no GPU.
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/frustum.h"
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
    Overlay,  // in screen pixels, over the UI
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

}  // namespace engine
