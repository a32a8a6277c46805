#pragma once
// Scene: owns the object tree and runs the frame. One frame, in order:
//   Start of components enabled since the last frame →
//   FrameStart hooks (the phone's services deliver their notifications) → Input hooks → Start of what input
//   switched on → Physics hooks (fixed steps, trigger enter/exit) → Update → delayed calls due → Tweens hooks
//   → LateUpdate → Animation hooks (animator, IK, spring bones) → Render hooks → EndOfFrame hooks (screen
//   capture) → deferred destroys.
// Engine modules plug into the frame through phase hooks and into the scene through services, so the
// core knows none of them. Nothing here is thread-safe: the scene lives on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/invoke_queue.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {

enum class FramePhase { FrameStart, Input, Physics, Tweens, Animation, Render, EndOfFrame };

/// Base of the scene's services (physics world, tween service, store, input, ...).
class SceneService {
public:
    virtual ~SceneService() = default;
};

class Scene {
public:
    explicit Scene(uint32_t seed = 5489u);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new active object, last child of `parent` (or last root).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Creation and enable steps of every object active at this moment, in hierarchy order. Objects
    /// made before Load wait for it; after it they start at once.
    void Load();
    [[nodiscard]] bool loaded() const { return loaded_; }

    /// Runs one frame of `unscaledDeltaTime` seconds.
    void Frame(float unscaledDeltaTime);
    /// Disable and destroy steps of everything, as when the game closes. The scene is empty afterwards.
    void Shutdown();

    // --- lookup, over the whole tree in hierarchy order, active or not ---
    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <typename T>
    [[nodiscard]] T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachObject([&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
        });
        return found;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> found;
        ForEachObject([&](GameObject& o) {
            for (T* c : o.GetComponents<T>()) found.push_back(c);
        });
        return found;
    }
    /// The first object (hierarchy order) with a component whose TypeName() is `typeName`.
    [[nodiscard]] GameObject* FindByComponentType(std::string_view typeName) const;
    /// Visits every object, depth first in hierarchy order; objects created meanwhile are not visited.
    void ForEachObject(const std::function<void(GameObject&)>& visit) const;
    [[nodiscard]] const std::vector<Transform*>& roots() const { return roots_; }
    [[nodiscard]] size_t objectCount() const { return objects_.size(); }

    // --- making and destroying ---
    /// A deep copy of `original` with its children and components, under `parent`, keeping the
    /// original's local pose. References inside the copied tree point at the copies. On an active
    /// parent the copy runs its creation and enable steps at once.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    /// Deferred to the end of the frame: disable steps, then destroy steps, children with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    // --- time, random, delayed calls ---
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] InvokeQueue& invokes() { return invokes_; }

    // --- extension points for engine modules ---
    /// `hook` runs in `phase` every frame, in the order added; a throw is logged and the frame goes on.
    void AddPhaseHook(FramePhase phase, std::string name, std::function<void()> hook);
    template <typename T, typename... Args>
    T& AddService(Args&&... args) {
        auto service = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *service;
        services_[std::type_index(typeid(T))] = serviceOrder_.size();
        serviceOrder_.push_back(std::move(service));
        return result;
    }
    /// The service of exactly type T, or nullptr.
    template <typename T>
    [[nodiscard]] T* GetService() const {
        const auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(serviceOrder_[it->second].get());
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    struct Hook {
        FramePhase phase;
        std::string name;
        std::function<void()> run;
    };

    void Reparent(Transform& child, Transform* newParent);
    [[nodiscard]] int RootIndex(const Transform& root) const;
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void TurnOn(Component& component);
    void TurnOff(Component& component);
    void RefreshHierarchyFlags(GameObject& object, std::vector<GameObject*>& changed);
    GameObject& InstantiateCopy(const GameObject& original, Transform* parent,
                                const std::pair<Vector3, Quaternion>* worldPose);
    GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map);
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void FlushDestroys();
    void DestroyNow(GameObject& object);
    void RetireComponent(Component& component);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Component*> live_;  // every component, in creation order; null slots are retired ones
    std::vector<Component*> startQueue_;
    // Held as Refs: a destroy step may free an object whose component is still queued here.
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Hook> hooks_;
    // The objects an activation switches, one pair of lists per nesting depth (an enable step may
    // switch other objects): kept and reused, so that switching pooled objects on and off allocates
    // nothing once the lists have grown.
    struct ActivationLists {
        std::vector<GameObject*> changed;
        std::vector<Ref<GameObject>> held;  // Refs: a step may destroy an object further down the list
    };
    std::vector<std::unique_ptr<ActivationLists>> activationLists_;
    size_t activationDepth_ = 0;
    std::unordered_map<std::type_index, size_t> services_;
    std::vector<std::unique_ptr<SceneService>> serviceOrder_;
    Time time_;
    Random random_;
    InvokeQueue invokes_;
    bool loaded_ = false;
    bool copying_ = false;
    bool retiredSlots_ = false;
};

}  // namespace engine
