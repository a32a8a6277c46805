/*
 * Runs the scene's animators, IK solvers and spring bones from a hook on the animation phase, one
 * kind after another. Each kind has a roster sorted by creation stamp; components add and remove
 * themselves, and the constructor gathers those already enabled. Entries keep their places while a
 * roster is walked: a removal blanks its slot, an addition waits in a second list, and both are
 * settled when the walk ends.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/spring_bone.h"
#include "engine/core/guard.h"

namespace engine {

// Counts from 1, which leaves 0 free to mean "no stamp yet"; the constructor below relies on that.
uint64_t NextAnimationCreationStamp() {
    static uint64_t next = 0;
    return ++next;
}

template <typename T>
void AnimationSystem::Roster<T>::Insert(const Entry& entry) {
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.stamp,
                                     [](uint64_t stamp, const Entry& e) { return stamp < e.stamp; });
    entries_.insert(at, entry);
}

template <typename T>
void AnimationSystem::Roster<T>::Add(T* item, uint64_t stamp) {
    // A blanked slot holds null and does not match, so a component disabled and enabled again
    // during a walk is queued once more.
    const auto same = [item](const Entry& e) { return e.item == item; };
    if (std::any_of(entries_.begin(), entries_.end(), same) ||
        std::any_of(pending_.begin(), pending_.end(), same))
        return;
    // Inserting before the walk's index would shift entries up and run one of them twice.
    if (walking_)
        pending_.push_back({stamp, item});
    else
        Insert({stamp, item});
}

template <typename T>
void AnimationSystem::Roster<T>::Remove(T* item) {
    std::erase_if(pending_, [item](const Entry& e) { return e.item == item; });
    if (walking_) {
        // Erasing here would make the walk skip a member: with slot 1 erased while i is 1, the old
        // slot 2 moves to 1 and the loop goes on to 2.
        for (Entry& e : entries_)
            if (e.item == item) {
                e.item = nullptr;
                holes_ = true;
            }
    } else {
        std::erase_if(entries_, [item](const Entry& e) { return e.item == item; });
    }
}

template <typename T>
template <typename F>
void AnimationSystem::Roster<T>::Walk(F&& step) {
    walking_ = true;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (T* item = entries_[i].item) step(*item);
    walking_ = false;
    if (holes_) {
        std::erase_if(entries_, [](const Entry& e) { return e.item == nullptr; });
        holes_ = false;
    }
    if (!pending_.empty()) {
        // Placed by stamp, not appended, so a component created early but enabled late still gets
        // its creation place.
        for (const Entry& e : pending_) Insert(e);
        pending_.clear();
    }
}

template <typename T>
int AnimationSystem::Roster<T>::count() const {
    const auto live = std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.item; });
    return static_cast<int>(live + static_cast<std::ptrdiff_t>(pending_.size()));
}

AnimationSystem::AnimationSystem(Scene& scene) : scene_(&scene) {
    // Components enabled before the service came join now, in creation order.
    scene.ForEachObject([this](GameObject& object) {
        for (const auto& c : object.components()) {
            if (!c->isActiveAndEnabled()) continue;  // a stamp of 0: not created yet, joins when enabled
            if (auto* animator = dynamic_cast<Animator*>(c.get()); animator && animator->stamp_)
                animators_.Add(animator, animator->stamp_);
            if (auto* ik = dynamic_cast<FullBodyBipedIK*>(c.get()); ik && ik->stamp_)
                iks_.Add(ik, ik->stamp_);
            if (auto* spring = dynamic_cast<SpringBone*>(c.get()); spring && spring->stamp_)
                springs_.Add(spring, spring->stamp_);
        }
    });
    scene.AddPhaseHook(FramePhase::Animation, "AnimationSystem",
                       [this] { Step(scene_->time().deltaTime()); });
}

void AnimationSystem::Add(Animator& animator, uint64_t stamp) {
    animators_.Add(&animator, stamp);
}
void AnimationSystem::Remove(Animator& animator) {
    animators_.Remove(&animator);
}
void AnimationSystem::Add(FullBodyBipedIK& ik, uint64_t stamp) {
    iks_.Add(&ik, stamp);
}
void AnimationSystem::Remove(FullBodyBipedIK& ik) {
    iks_.Remove(&ik);
}
void AnimationSystem::Add(SpringBone& spring, uint64_t stamp) {
    springs_.Add(&spring, stamp);
}
void AnimationSystem::Remove(SpringBone& spring) {
    springs_.Remove(&spring);
}
int AnimationSystem::animatorCount() const {
    return animators_.count();
}
int AnimationSystem::ikCount() const {
    return iks_.count();
}
int AnimationSystem::springBoneCount() const {
    return springs_.count();
}

void AnimationSystem::Step(float deltaTime) {
    // Only the roster being walked defers additions. An IK component enabled by an animator's step
    // goes straight into its own roster and is solved in this same pass.
    animators_.Walk([deltaTime](Animator& a) { Guard(&a, "Step", [&] { a.Step(deltaTime); }); });
    iks_.Walk([](FullBodyBipedIK& ik) { Guard(&ik, "Solve", [&] { ik.Solve(); }); });
    springs_.Walk([deltaTime](SpringBone& s) { Guard(&s, "Step", [&] { s.Step(deltaTime); }); });
}

}  // namespace engine
