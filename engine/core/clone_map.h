#pragma once
// CloneMap: during Instantiate, what each original object and component of the copied tree became.
// A copied component remaps its references with it; a reference to something outside the copied tree
// stays as it was.
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class CloneMap {
public:
    void Add(const GameObject& original, GameObject& copy) { objects_[&original] = &copy; }
    void Add(const Component& original, Component& copy) { components_[&original] = &copy; }

    [[nodiscard]] GameObject* Map(GameObject* original) const {
        const auto it = objects_.find(original);
        return it == objects_.end() ? original : it->second;
    }
    [[nodiscard]] Transform* Map(Transform* original) const {
        if (!original) return nullptr;
        return &Map(&original->gameObject())->transform();
    }
    [[nodiscard]] Component* Map(Component* original) const {
        const auto it = components_.find(original);
        return it == components_.end() ? original : it->second;
    }
    template <typename T>
    requires std::is_base_of_v<Component, T>
    [[nodiscard]] T* Map(T* original) const {
        return static_cast<T*>(Map(static_cast<Component*>(original)));
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

template <typename T>
void Ref<T>::Remap(const CloneMap& map) {
    if (T* current = get()) *this = Ref<T>(map.Map(current));
}

}  // namespace engine
