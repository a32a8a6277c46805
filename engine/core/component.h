#pragma once
// Component: a behaviour attached to a GameObject. The scene calls its lifecycle steps with exactly
// the meaning written in docs/architecture.md ("The lifecycle"):
//   Awake      once, when its object is first active in the hierarchy (at load, or first activation);
//   OnEnable   each time it becomes enabled on an active object (right after Awake the first time);
//   Start      once, at the beginning of the first frame after it was first enabled;
//   Update, LateUpdate   every frame while enabled on an active object;
//   OnDisable  on the way back; OnDestroy  once, at the end of the frame Destroy was called in.
// Named delayed calls (Invoke) run on scaled game time and keep running while the component is
// disabled or its object inactive; they are dropped when it is destroyed.
// An exception out of any step is caught by the engine at that step, logged, and the frame goes on.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/signal.h"

namespace engine {

class CloneMap;
class GameObject;
class Random;
class Scene;
class Time;
class Transform;

class Component {
public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Time& time() const;
    [[nodiscard]] Random& random() const;
    /// The owning object's name.
    [[nodiscard]] const std::string& name() const;
    /// The class name without namespaces, e.g. "DragToMove".
    [[nodiscard]] std::string TypeName() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <typename T>
    [[nodiscard]] T* GetComponent() const;

    /// Runs the declared method `method` once, `delay` seconds of game time from now.
    void Invoke(std::string_view method, float delay);
    /// Runs `method` after `time` seconds, then every `repeatRate` seconds.
    void InvokeRepeating(std::string_view method, float time, float repeatRate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    [[nodiscard]] bool IsInvoking(std::string_view method) const;
    [[nodiscard]] bool IsInvoking() const;
    /// Calls a declared method now; false (and an error line) when none has that name.
    bool CallMethod(std::string_view method);
    [[nodiscard]] bool HasMethod(std::string_view method) const;

    /// The objects the declared references (DeclareReference) point at, in declaration order (an
    /// array or vector field gives one entry per element); a reference to a transform or a component
    /// gives its object, an empty or dead one null.
    [[nodiscard]] std::vector<const GameObject*> ReferencedObjects() const;

    /// Calls `operation` of this component on every emission of `signal` until the component's destroy
    /// step (a component never woken lets go when it is freed). A copy made by Instantiate is not
    /// connected: it connects in its own creation step, or its builder connects it.
    template <typename T, typename... Params, typename... Args>
    requires std::is_base_of_v<Component, T>
    void Connect(Signal<Args...>& signal, void (T::*operation)(Params...)) {
        Hold(signal.Connect(static_cast<T*>(this), operation));
    }
    /// Calls `slot` on every emission of `signal` until this component's destroy step.
    template <typename... Args, typename F>
    requires std::is_invocable_v<F&, Args...>
    void Connect(Signal<Args...>& signal, F&& slot) { Hold(signal.Connect(std::forward<F>(slot))); }

    [[nodiscard]] const LifeToken& lifeToken() const { return life_; }
    [[nodiscard]] bool isDestroyed() const { return destroyRequested_; }

protected:
    Component() = default;
    /// A copy (for Instantiate) takes the fields and the declared methods; it belongs to no object
    /// and has run no lifecycle step yet.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// After Instantiate, once the declared references are remapped: point any other references into
    /// the copied tree at the copies (Ref::Remap). Most components declare their reference fields
    /// instead (DeclareReference) and write nothing here.
    virtual void RemapReferences(const CloneMap& /*map*/) {}
    /// The last word of the destroy step, after OnDestroy and the AtDestroy actions; for base classes
    /// that release what every one of their kind holds.
    virtual void OnDestroyed() {}

    /// Runs `action` in the destroy step, after OnDestroy; actions run in reverse order of
    /// registration. They belong to this component: a copy made by Instantiate starts with none and
    /// registers its own in its own creation step.
    void AtDestroy(std::function<void()> action) { atDestroy_.push_back(std::move(action)); }
    /// Keeps `connection` (one an API returned, such as a switch's BindEvent) until the destroy step.
    void Hold(Connection connection) {
        auto held = std::make_shared<Connection>(std::move(connection));
        AtDestroy([held] { held->Disconnect(); });
    }

    /// Declares a reference field (a Ref, or an array or vector of Refs) of this component, in its
    /// constructor: a copy made by Instantiate takes the field's value and points it at the copy of
    /// its target when the target was copied along, or leaves it where it was otherwise. The file
    /// that calls it includes engine/core/clone_map.h (Ref::Remap lives there).
    template <typename T, typename Field>
    requires std::is_base_of_v<Component, T>
    void DeclareReference(Field T::*field) {
        references_.push_back(
            {[field](Component& self, const CloneMap& map) { RemapField(static_cast<T&>(self).*field, map); },
             [field](const Component& self, std::vector<const GameObject*>& out) {
                 CollectField(static_cast<const T&>(self).*field, out);
             }});
    }

    /// Makes `method` callable by name (Invoke, InvokeRepeating, CallMethod).
    template <typename T>
    void DeclareMethod(std::string name, void (T::*method)()) {
        methods_.push_back(
            {std::move(name), [method](Component& self) { (static_cast<T&>(self).*method)(); }});
    }

private:
    friend class Scene;
    friend class GameObject;
    friend void ReportStepFailure(const Component*, std::string_view, std::string_view);
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    struct NamedMethod {
        std::string name;
        std::function<void(Component&)> call;
    };
    [[nodiscard]] const NamedMethod* FindMethod(std::string_view name) const;
    struct DeclaredReference {
        std::function<void(Component&, const CloneMap&)> remap;
        std::function<void(const Component&, std::vector<const GameObject*>&)> collect;
    };
    template <typename T>
    static void RemapField(Ref<T>& reference, const CloneMap& map) {
        reference.Remap(map);
    }
    template <typename Range>
    requires requires(Range& range) { range.begin()->Remap(std::declval<const CloneMap&>()); }
    static void RemapField(Range& range, const CloneMap& map) {
        for (auto& reference : range) reference.Remap(map);
    }
    template <typename T>
    static void CollectField(const Ref<T>& reference, std::vector<const GameObject*>& out) {
        out.push_back(ObjectOf(reference.get()));
    }
    template <typename Range>
    requires requires(const Range& range) { range.begin()->get(); }
    static void CollectField(const Range& range, std::vector<const GameObject*>& out) {
        for (const auto& reference : range) out.push_back(ObjectOf(reference.get()));
    }
    static const GameObject* ObjectOf(const GameObject* target) { return target; }
    static const GameObject* ObjectOf(const Transform* target);
    static const GameObject* ObjectOf(const Component* target);
    /// The declared references, then RemapReferences (Scene::Instantiate).
    void RemapAllReferences(const CloneMap& map);
    /// OnDestroy, the AtDestroy actions in reverse, then OnDestroyed; each step guarded on its own.
    void RunDestroyStep();

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    std::vector<NamedMethod> methods_;
    std::vector<DeclaredReference> references_;
    std::vector<std::function<void()>> atDestroy_;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;  // OnEnable delivered without its OnDisable yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    size_t liveIndex_ = 0;  // its slot in the scene's list of components
};

/// dynamic_cast<T*>(component), remembered per most-derived type. A component of one most-derived
/// type always casts to T the same way (or never does), with the same pointer adjustment, so after the
/// first cast of each type the answer is one look-up in a short table instead of a walk of the type
/// hierarchy (which compares type names). What GetComponent and the UI's layout use every frame.
/// Main thread only, like the scene.
template <typename T>
[[nodiscard]] T* ComponentCast(Component* component) {
    using Target = std::remove_cv_t<T>;
    if (!component) return nullptr;
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t offset;  // kNotA: no T
    };
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    static std::vector<Known> known;
    const std::type_info* type = &typeid(*component);
    char* base = reinterpret_cast<char*>(component);
    for (size_t i = 0; i < known.size(); ++i) {
        if (known[i].type != type) continue;
        const std::ptrdiff_t offset = known[i].offset;
        if (i > 0) std::swap(known[i], known[i - 1]);  // the types asked for most drift to the front
        return offset == kNotA ? nullptr : reinterpret_cast<Target*>(base + offset);
    }
    Target* cast = dynamic_cast<Target*>(component);
    known.push_back({type, cast ? reinterpret_cast<char*>(cast) - base : kNotA});
    return cast;
}
template <typename T>
[[nodiscard]] const T* ComponentCast(const Component* component) {
    return ComponentCast<T>(const_cast<Component*>(component));
}

}  // namespace engine
