/*
 * Keeps a tree of objects and drives their components through Awake, OnEnable, Start, the updates,
 * OnDisable and the destroy step. Objects sit in dense storage (objects_), while roots_ and the
 * transforms' child lists give the tree order. Turning a component on queues its Start, which
 * RunStarts runs later; Destroy only queues, and FlushDestroys frees at the end of Frame or in
 * Shutdown. A step may call back into the scene, so flags are set before the step runs, and loops
 * use indices, copied lists or Refs.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/clone_map.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Parents come before their children in `out`; DestroyNow walks the result backwards to free
// children first.
void CollectDepthFirst(Transform& t, std::vector<GameObject*>& out) {
    out.push_back(&t.gameObject());
    for (Transform* child : t.children()) CollectDepthFirst(*child, out);
}

// Returns the first match in the order of CollectDepthFirst, without building the list. Inactive
// objects and those waiting for destruction are found too.
template <typename Predicate>
GameObject* FindDepthFirst(const std::vector<Transform*>& nodes, Predicate& matches) {
    for (Transform* t : nodes) {
        if (matches(t->gameObject())) return &t->gameObject();
        if (GameObject* found = FindDepthFirst(t->children(), matches)) return found;
    }
    return nullptr;
}

}  // namespace

Scene::Scene(uint32_t seed) : random_(seed) {}

// Shutdown runs here while the members still exist, because destroy steps use them. After an
// earlier Shutdown it finds nothing left to do.
Scene::~Scene() {
    Shutdown();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& result = *object;
    // Must equal the object's position in objects_; DestroyNow relies on it to find the object
    // without a search.
    result.storageIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) {
        parent->AttachChild(result.transform_);
        // A new object has activeSelf_ true, so its state in the tree is simply its parent's. It
        // has no components yet, so no steps are due.
        result.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        roots_.push_back(&result.transform_);
    }
    return result;
}

void Scene::Load() {
    if (loaded_) return;
    // Set before any Awake, so that components attached and objects switched on by those steps get
    // their own steps at once. Activate skips what has already run when this loop reaches them.
    loaded_ = true;
    std::vector<GameObject*> order;
    for (Transform* root : roots_) CollectDepthFirst(*root, order);
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (const Ref<GameObject>& object : refs)
        if (object && object->activeInHierarchy_) Activate(*object);
}

// The order is a contract for components: a component turned on after the second RunStarts gets
// its Start, and so its first Update, in the next frame. An object destroyed in any phase stays
// usable until FlushDestroys at the end.
void Scene::Frame(float unscaledDeltaTime) {
    time_.Advance(unscaledDeltaTime);
    RunStarts();
    RunHooks(FramePhase::FrameStart);
    RunHooks(FramePhase::Input);
    // What input switched on (a pressed button shows a panel) starts before its first contacts.
    RunStarts();
    RunHooks(FramePhase::Physics);
    RunUpdates(false);
    invokes_.RunDue(time_.time());
    RunHooks(FramePhase::Tweens);
    RunUpdates(true);
    RunHooks(FramePhase::Animation);
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    FlushDestroys();
}

void Scene::Shutdown() {
    // Destroy steps may create new root objects, so this repeats until a pass leaves none.
    while (!roots_.empty()) {
        std::vector<Transform*> roots = roots_;
        for (Transform* root : roots) Destroy(root->gameObject());
        FlushDestroys();
    }
    // Services go last and in reverse order: components may use them in their destroy steps, and a
    // service's destructor may still look up the ones added before it (never one already gone).
    while (!serviceOrder_.empty()) {
        std::unique_ptr<SceneService> service = std::move(serviceOrder_.back());
        serviceOrder_.pop_back();
        // After pop_back the size equals the index of the service just taken: with three services,
        // the last has index 2 and the size is now 2. Its entries go before its destructor runs,
        // so a lookup there cannot reach it.
        std::erase_if(services_, [&](const auto& entry) { return entry.second == serviceOrder_.size(); });
        service.reset();
    }
    hooks_.clear();
}

GameObject* Scene::Find(std::string_view name) const {
    auto matches = [&](const GameObject& o) { return o.name() == name; };
    return FindDepthFirst(roots_, matches);
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto matches = [&](const GameObject& o) { return o.CompareTag(tag); };
    return FindDepthFirst(roots_, matches);
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    ForEachObject([&](GameObject& o) {
        if (o.CompareTag(tag)) found.push_back(&o);
    });
    return found;
}

GameObject* Scene::FindByComponentType(std::string_view typeName) const {
    auto matches = [&](const GameObject& o) {
        return std::any_of(o.components().begin(), o.components().end(),
                           [&](const auto& c) { return !c->destroyed_ && c->TypeName() == typeName; });
    };
    return FindDepthFirst(roots_, matches);
}

// Visits a snapshot, so `visit` may change the tree: objects created meanwhile are not visited,
// and ones already freed are skipped.
void Scene::ForEachObject(const std::function<void(GameObject&)>& visit) const {
    std::vector<GameObject*> order;
    for (Transform* root : roots_) CollectDepthFirst(*root, order);
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (const Ref<GameObject>& object : refs)
        if (object) visit(*object);
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateCopy(original, parent, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    const std::pair<Vector3, Quaternion> pose{position, rotation};
    return InstantiateCopy(original, parent, &pose);
}

// A null worldPose keeps the original's local transform under the new parent. The copy is
// complete, placed and remapped before its first Awake.
GameObject& Scene::InstantiateCopy(const GameObject& original, Transform* parent,
                                   const std::pair<Vector3, Quaternion>* worldPose) {
    CloneMap map;
    // While this is set, the attach, activity and enable handlers return before running steps, so
    // no component wakes in a half-built copy.
    copying_ = true;
    GameObject& copy = CopyTree(original, parent, map);
    // Place the copy before its creation steps run, so that they see its final pose.
    if (worldPose) copy.transform_.SetPositionAndRotation(worldPose->first, worldPose->second);
    // Remapping waits for the whole tree, since a component may refer to an object copied after
    // it.
    std::vector<GameObject*> copied;
    CollectDepthFirst(copy.transform_, copied);
    for (GameObject* object : copied)
        for (const auto& component : object->components_)
            Guard(component.get(), "RemapReferences", [&] { component->RemapAllReferences(map); });
    // CopyTree copied activeSelf_ without updating the hierarchy flag: the copy of a switched-off
    // object still counts as active until this call. The list of changes is not needed, as the
    // loop below reads the flags.
    std::vector<GameObject*> changed;
    RefreshHierarchyFlags(copy, changed);
    copying_ = false;
    if (loaded_) {
        std::vector<Ref<GameObject>> refs(copied.begin(), copied.end());
        for (const Ref<GameObject>& object : refs)
            if (object && object->activeInHierarchy_) Activate(*object);
    }
    return copy;
}

GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject& copy = CreateObject(original.name_, parent);
    map.Add(original, copy);
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    copy.transform_.Changed();
    for (const auto& component : original.components_) {
        if (component->destroyed_) continue;
        // AddComponent sets a cloner only for copy-constructible types.
        if (!component->cloner_) {
            Log::Error("Instantiate: {} on '{}' cannot be copied; the copy goes without it",
                       component->TypeName(), original.name_);
            continue;
        }
        std::unique_ptr<Component> clone = component->cloner_(*component);
        // Passed on so that the copy can itself be instantiated.
        clone->cloner_ = component->cloner_;
        map.Add(*component, *clone);
        copy.Attach(std::move(clone));
    }
    // Copy the children listed now; a child added to the original meanwhile is not copied.
    const std::vector<Transform*> children = original.transform_.children();
    for (const Transform* child : children) CopyTree(child->gameObject(), &copy.transform_, map);
    return copy;
}

// The queue holds a Ref: if parent and child are both queued and the parent goes first, the child
// is freed with it and its own entry reads as null.
void Scene::Destroy(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyComponents_.emplace_back(&component);
}

void Scene::AddPhaseHook(FramePhase phase, std::string name, std::function<void()> hook) {
    hooks_.push_back({phase, std::move(name), std::move(hook)});
}

// A transform is listed either by its parent or in roots_, so it leaves the old list before it
// joins the new one. A new root goes to the end of the root order.
void Scene::Reparent(Transform& child, Transform* newParent) {
    if (Transform* old = child.parent_)
        old->DetachChild(child);
    else
        std::erase(roots_, &child);
    if (newParent)
        newParent->AttachChild(child);
    else
        roots_.push_back(&child);
}

int Scene::RootIndex(const Transform& root) const {
    const auto it = std::find(roots_.begin(), roots_.end(), &root);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

void Scene::OnComponentAttached(Component& component) {
    // The slot is taken even when the steps must wait; Load, InstantiateCopy or a later activation
    // then runs them.
    component.liveIndex_ = live_.size();
    live_.push_back(&component);
    GameObject& owner = *component.owner_;
    if (!loaded_ || copying_ || !owner.activeInHierarchy_) return;
    // Set before the call, so that an Awake that switches its object off and on again does not run
    // a second time through Activate.
    component.awoken_ = true;
    Guard(&component, "Awake", [&] { component.Awake(); });
    if (owner.activeInHierarchy_ && component.enabled_) TurnOn(component);
}

// A step may change activity again and re-enter here, so each nesting depth has its own lists,
// kept for reuse. They are held by pointer so that `lists` stays valid when a deeper call grows
// the outer vector.
void Scene::OnActiveChanged(GameObject& object) {
    if (activationDepth_ == activationLists_.size())
        activationLists_.push_back(std::make_unique<ActivationLists>());
    ActivationLists& lists = *activationLists_[activationDepth_];
    struct Nesting {
        size_t& depth;
        ActivationLists& lists;
        ~Nesting() {
            lists.changed.clear();
            lists.held.clear();
            --depth;
        }
    } nesting{++activationDepth_, lists};
    RefreshHierarchyFlags(object, lists.changed);
    if (!loaded_ || copying_) return;
    lists.held.assign(lists.changed.begin(), lists.changed.end());
    for (const Ref<GameObject>& o : lists.held) {
        if (!o) continue;
        // Reads the flag as it is now, not as it was when listed: if one object's OnEnable
        // switches off a later one, that one is not activated here.
        if (o->activeInHierarchy_)
            Activate(*o);
        else
            Deactivate(*o);
    }
}

void Scene::OnEnabledChanged(Component& component) {
    // Before Awake only the enabled flag counts; Activate reads it when the object first becomes
    // active.
    if (!loaded_ || copying_ || component.destroyed_) return;
    if (!component.owner_->activeInHierarchy_ || !component.awoken_) return;
    if (component.enabled_)
        TurnOn(component);
    else
        TurnOff(component);
}

// Works from the top down, since a child's result needs its parent's new flag. Only flags that
// flip are listed: under a parent switched off, a child with activeSelf_ false was already
// inactive and stays out.
void Scene::RefreshHierarchyFlags(GameObject& object, std::vector<GameObject*>& changed) {
    const Transform* parent = object.transform_.parent_;
    const bool active = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (active != object.activeInHierarchy_) {
        object.activeInHierarchy_ = active;
        changed.push_back(&object);
    }
    for (Transform* child : object.transform_.children_) RefreshHierarchyFlags(child->gameObject(), changed);
}

void Scene::Activate(GameObject& object) {
    // A step may deactivate the object (an Awake that hides its own object): stop there.
    for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            Guard(&c, "Awake", [&] { c.Awake(); });
            if (!object.activeInHierarchy_) break;
        }
        if (c.enabled_) TurnOn(c);
    }
}

void Scene::Deactivate(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) TurnOff(*object.components_[i]);
}

void Scene::TurnOn(Component& c) {
    if (c.on_ || c.destroyed_) return;
    // Set before OnEnable, so a nested call returns at once. startQueued_ keeps one queue entry
    // when a component goes on, off and on before its Start.
    c.on_ = true;
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    Guard(&c, "OnEnable", [&] { c.OnEnable(); });
}

void Scene::TurnOff(Component& c) {
    if (!c.on_) return;
    // Cleared first so that OnDisable cannot trigger itself. A queued Start stays queued, and
    // RunStarts drops it if the component is still off.
    c.on_ = false;
    Guard(&c, "OnDisable", [&] { c.OnDisable(); });
}

void Scene::RunHooks(FramePhase phase) {
    // The size is read anew, so a hook added during a phase for that same phase still runs in this
    // pass.
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase) continue;
        // Copy: a hook may add hooks (a service made on first use) and move the list.
        const Hook hook = hooks_[i];
        Guard(nullptr, hook.name, hook.run);
    }
}

void Scene::RunStarts() {
    if (startQueue_.empty()) return;
    std::vector<Component*> queue;
    // Components turned on by a Start go into the emptied member queue and wait for the next
    // RunStarts. In Frame that is the second call, or the next frame.
    queue.swap(startQueue_);
    for (Component* c : queue) {
        c->startQueued_ = false;
        // One disabled again before its first frame starts when it is next enabled.
        if (c->started_ || !c->on_ || c->destroyed_) continue;
        c->started_ = true;
        Guard(c, "Start", [c] { c->Start(); });
    }
}

void Scene::RunUpdates(bool late) {
    const size_t count = live_.size();  // components added during the pass wait for their Start
    // Runs in attach order, not tree order. Indexing is needed because an Update may attach
    // components and move live_; a null slot is a retired component.
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (!c || !c->started_ || !c->on_) continue;
        if (late)
            Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
        else
            Guard(c, "Update", [c] { c->Update(); });
    }
}

void Scene::FlushDestroys() {
    // Destroy steps may queue more, so batches are swapped out and run until both queues stay
    // empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Ref<Component>> components;
        std::vector<Ref<GameObject>> objects;
        components.swap(destroyComponents_);
        objects.swap(destroyObjects_);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            TurnOff(*c);
            if (c->awoken_) c->RunDestroyStep();
            GameObject& owner = *c->owner_;
            // Retiring comes before freeing, as live_, startQueue_ and invokes_ hold raw pointers
            // to the component.
            RetireComponent(*c);
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
        }
        for (const Ref<GameObject>& ref : objects)
            if (ref) DestroyNow(*ref);
    }
    if (retiredSlots_) {
        std::erase(live_, nullptr);
        // Closing gaps shifts the slots, so the stored indices are renewed: in [A, null, B], B
        // moves from 2 to 1. The order is kept.
        for (size_t i = 0; i < live_.size(); ++i) live_[i]->liveIndex_ = i;
        retiredSlots_ = false;
    }
}

// Finishes one stage for the whole subtree before the next: disable, destroy steps, retire,
// unlink, free. A destroy step can therefore still reach the other objects of the subtree.
void Scene::DestroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectDepthFirst(object.transform_, subtree);
    for (GameObject* o : subtree) {
        // Marks the descendants too, so a later Destroy on one of them queues nothing.
        o->destroyRequested_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) TurnOff(*o->components_[i]);
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.destroyed_) c.RunDestroyStep();
        }
    for (GameObject* o : subtree)
        for (const auto& c : o->components_) RetireComponent(*c);
    if (Transform* parent = object.transform_.parent_)
        parent->DetachChild(object.transform_);
    else
        std::erase(roots_, &object.transform_);
    // Free the subtree, children first; swap-remove keeps the storage dense.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        const size_t index = (*it)->storageIndex_;
        // With four objects and index 1 leaving, the object at 3 moves to 1, takes 1 as its index,
        // and the last slot is dropped.
        if (index != objects_.size() - 1) {
            std::swap(objects_[index], objects_.back());
            objects_[index]->storageIndex_ = index;
        }
        objects_.pop_back();
    }
}

// Removes the component from the update, start and invoke lists without running steps; callers
// have already called TurnOff. A second call does nothing.
void Scene::RetireComponent(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    c.on_ = false;
    invokes_.CancelAll(c);
    std::erase(startQueue_, &c);
    // Its slot holds until the flush's end closes the gaps (emptying a box retires thousands).
    if (c.liveIndex_ < live_.size() && live_[c.liveIndex_] == &c) {
        live_[c.liveIndex_] = nullptr;
        retiredSlots_ = true;
    }
}

}  // namespace engine
