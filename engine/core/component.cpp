/*
 * Carries out the parts of a component that need its object and scene: reaching scene services
 * through the owner, calls by name, reference remapping for copies, and the destroy step. Invoke
 * and InvokeRepeating check the name against methods_ and queue the call in the scene's invoke
 * queue, which later comes back through CallMethod. Most accessors dereference owner_, which is
 * null until GameObject attaches the component, so a constructor must not use them.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace engine {

// The declared references can be copied because they hold member pointers and take the component
// as an argument. Owner, lifecycle flags and destroy actions start fresh.
Component::Component(const Component& other)
    : methods_(other.methods_), references_(other.references_), enabled_(other.enabled_) {}

// Declared fields go first, so an override of RemapReferences already sees them pointing at the
// copies.
void Component::RemapAllReferences(const CloneMap& map) {
    for (const auto& reference : references_) reference.remap(*this, map);
    RemapReferences(map);
}

std::vector<const GameObject*> Component::ReferencedObjects() const {
    std::vector<const GameObject*> objects;
    for (const auto& reference : references_) reference.collect(*this, objects);
    return objects;
}

// An empty reference yields null instead of being dropped, which keeps one entry per element.
const GameObject* Component::ObjectOf(const Transform* target) {
    return target ? &target->gameObject() : nullptr;
}
const GameObject* Component::ObjectOf(const Component* target) {
    return target ? &target->gameObject() : nullptr;
}

void Component::RunDestroyStep() {
    // Each part has its own guard, so a throwing OnDestroy still lets the cleanup actions run.
    Guard(this, "OnDestroy", [this] { OnDestroy(); });
    std::vector<std::function<void()>> actions;
    // Runs from a local list, so an action that calls AtDestroy cannot invalidate the iterators.
    actions.swap(atDestroy_);
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) Guard(this, "OnDestroy", *it);
    Guard(this, "OnDestroy", [this] { OnDestroyed(); });
}

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
Time& Component::time() const {
    return owner_->scene().time();
}
Random& Component::random() const {
    return owner_->scene().random();
}
const std::string& Component::name() const {
    return owner_->name();
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Strip namespaces (but not inside template arguments).
    const size_t templateStart = full.find('<');
    // Searching backwards from the '<' turns engine::Foo<engine::Bar> into Foo<engine::Bar>;
    // without a '<' the whole name is searched.
    const size_t lastColon = full.rfind("::", templateStart);
    return lastColon == std::string::npos ? full : full.substr(lastColon + 2);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already set when the scene hears of it; before attachment only the flag changes.
    if (owner_) owner_->scene().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyed_;
}

void Component::Invoke(std::string_view method, float delay) {
    if (!FindMethod(method)) {
        Log::Error("{}.Invoke: '{}' is not a method that can be called by name", TypeName(), method);
        return;
    }
    Scene& s = scene();
    // The due time is absolute: a delay of 0.5 at game time 10 is due at 10.5.
    s.invokes().Schedule(*this, method, s.time().time() + static_cast<double>(delay));
}

void Component::InvokeRepeating(std::string_view method, float time, float repeatRate) {
    if (!FindMethod(method)) {
        Log::Error("{}.InvokeRepeating: '{}' is not a method that can be called by name", TypeName(), method);
        return;
    }
    Scene& s = scene();
    // The queue treats a negative rate as a one-time call, so it is raised to 0, which repeats on
    // every run of the queue.
    s.invokes().Schedule(*this, method, s.time().time() + static_cast<double>(time),
                         repeatRate < 0.0f ? 0.0f : repeatRate);
}

void Component::CancelInvoke(std::string_view method) {
    scene().invokes().Cancel(*this, method);
}
void Component::CancelInvoke() {
    scene().invokes().CancelAll(*this);
}
bool Component::IsInvoking(std::string_view method) const {
    return scene().invokes().IsScheduled(*this, method);
}
bool Component::IsInvoking() const {
    return scene().invokes().IsScheduled(*this);
}

// The pointer leads into methods_ and is good only until another method is declared. With
// duplicate names the first declared wins.
const Component::NamedMethod* Component::FindMethod(std::string_view name) const {
    for (const NamedMethod& m : methods_)
        if (m.name == name) return &m;
    return nullptr;
}

bool Component::HasMethod(std::string_view method) const {
    return FindMethod(method) != nullptr;
}

bool Component::CallMethod(std::string_view method) {
    const NamedMethod* m = FindMethod(method);
    if (!m) {
        Log::Error("{} has no method '{}' that can be called by name", TypeName(), method);
        return false;
    }
    const auto call = m->call;  // the method may declare more methods and move the list
    call(*this);
    return true;
}

void ReportStepFailure(const Component* component, std::string_view step, std::string_view what) {
    if (!component) {
        Log::Error("exception in {}: {}", step, what);
    } else if (!component->owner_) {
        // Without an owner, name() would dereference null, so the object is left out.
        Log::Error("exception in {}.{}: {}", component->TypeName(), step, what);
    } else {
        Log::Error("exception in {}.{} on '{}': {}", component->TypeName(), step, component->name(), what);
    }
}

}  // namespace engine
