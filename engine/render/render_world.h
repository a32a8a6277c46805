#pragma once
// RenderWorld: what there is to draw — the enabled drawables, blob shadows and lights of a scene —
// and the scene-wide look (ambient light, shadow tint). Components list themselves here while they
// are enabled on active objects, so the renderer never walks the object tree. It needs no GPU: a
// headless run keeps the same lists.
#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/math.h"

namespace engine {

class BillboardSet;
class BlobShadow;
class DirectionalLight;
class Drawable;

/// A component's place in one of the lists; a copy of the component starts unlisted.
class ListSlot {
public:
    static constexpr size_t kNone = std::numeric_limits<size_t>::max();
    ListSlot() = default;
    ListSlot(const ListSlot& /*other*/) {}
    ListSlot& operator=(const ListSlot& /*other*/) { return *this; }
    size_t index = kNone;
};

class RenderWorld : public SceneService {
public:
    /// The scene's render world; made on first use.
    static RenderWorld& Of(Scene& scene);

    /// Ambient light from above and from below; a surface gets the mix its normal faces (RGB 0..1).
    Vector3 ambientSkyColor{0.44f, 0.47f, 0.55f};
    Vector3 ambientGroundColor{0.30f, 0.28f, 0.27f};
    /// The colour blob shadows darken towards.
    Vector3 shadowColor{0.10f, 0.11f, 0.20f};

    [[nodiscard]] const std::vector<Drawable*>& drawables() const { return drawables_; }
    [[nodiscard]] const std::vector<BlobShadow*>& blobShadows() const { return shadows_; }
    [[nodiscard]] const std::vector<BillboardSet*>& billboardSets() const { return billboards_; }
    /// The first enabled light, or nullptr.
    [[nodiscard]] DirectionalLight* light() const { return lights_.empty() ? nullptr : lights_.front(); }

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    void Add(BlobShadow& shadow);
    void Remove(BlobShadow& shadow);
    void Add(BillboardSet& set);
    void Remove(BillboardSet& set);
    void Add(DirectionalLight& light);
    void Remove(DirectionalLight& light);

private:
    std::vector<Drawable*> drawables_;
    std::vector<BlobShadow*> shadows_;
    std::vector<BillboardSet*> billboards_;
    std::vector<DirectionalLight*> lights_;
};

}  // namespace engine
