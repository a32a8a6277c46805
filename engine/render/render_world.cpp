/*
 * Keeps the lists that the renderer reads, as plain pointers to components that add and remove
 * themselves. Drawables, shadows and billboard sets store their own position in a slot, which
 * makes removal quick but changes the order; lights are searched for instead, so that their order
 * holds. Adding twice or removing something unlisted does nothing.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/billboard_set.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/render/drawable.h"

namespace engine {
namespace {

// Unordered lists with O(1) removal: the last entry moves into the freed place.
template <typename T>
void AddTo(std::vector<T*>& list, T& item, ListSlot& slot) {
    if (slot.index != ListSlot::kNone) return;
    slot.index = list.size();
    list.push_back(&item);
}

template <typename T>
void RemoveFrom(std::vector<T*>& list, T& item, ListSlot& slot, ListSlot& (*slotOf)(T&)) {
    // Checking the entry itself keeps a stale slot from removing another component.
    if (slot.index == ListSlot::kNone || slot.index >= list.size() || list[slot.index] != &item) return;
    T* last = list.back();
    list[slot.index] = last;
    // The moved entry must learn its new place: removing A from A, B, C leaves C, B with C at 0.
    // If the item is itself the last, the reset below still wins.
    slotOf(*last).index = slot.index;
    list.pop_back();
    slot.index = ListSlot::kNone;
}

}  // namespace

RenderWorld& RenderWorld::Of(Scene& scene) {
    if (RenderWorld* existing = scene.GetService<RenderWorld>()) return *existing;
    return scene.AddService<RenderWorld>();
}

void RenderWorld::Add(Drawable& drawable) {
    AddTo(drawables_, drawable, drawable.slot_);
}
void RenderWorld::Remove(Drawable& drawable) {
    // The type is spelled out because it cannot be deduced from a lambda.
    RemoveFrom<Drawable>(drawables_, drawable, drawable.slot_,
                         [](Drawable& d) -> ListSlot& { return d.slot_; });
}
void RenderWorld::Add(BlobShadow& shadow) {
    AddTo(shadows_, shadow, shadow.slot_);
}
void RenderWorld::Remove(BlobShadow& shadow) {
    RemoveFrom<BlobShadow>(shadows_, shadow, shadow.slot_,
                           [](BlobShadow& s) -> ListSlot& { return s.slot_; });
}
void RenderWorld::Add(BillboardSet& set) {
    AddTo(billboards_, set, set.slot_);
}
void RenderWorld::Remove(BillboardSet& set) {
    RemoveFrom<BillboardSet>(billboards_, set, set.slot_,
                             [](BillboardSet& b) -> ListSlot& { return b.slot_; });
}
// Lights keep their order: the first enabled one is the sun.
void RenderWorld::Add(DirectionalLight& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}
void RenderWorld::Remove(DirectionalLight& light) {
    std::erase(lights_, &light);
}

}  // namespace engine
