#pragma once
// AnimationSystem: the scene service that plays the character rigs. Added once per scene,
// `scene.AddService<AnimationSystem>(scene)`; it then runs, in the frame's animation phase (after the late
// updates), every enabled Animator, then every enabled FullBodyBipedIK, then every enabled SpringBone, each
// group in the order its components were created. Components join in their enable step and leave in
// their disable step; components already enabled when the service is added join at once. Without the
// service in the scene the components keep their settings but nothing moves.
// A throw out of one component's step is logged with that component and the others go on. A component
// enabled or disabled during the pass takes part from, or leaves at, the point the pass has reached
// (one added joins from the next pass). Nothing is allocated per frame.
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Animator;
class FullBodyBipedIK;
class SpringBone;

/// A stamp that orders components by creation; taken in their creation step.
uint64_t NextAnimationCreationStamp();

class AnimationSystem : public SceneService {
public:
    explicit AnimationSystem(Scene& scene);
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// One pass over the rigs with `deltaTime` seconds (the hook passes the frame's scaled time).
    void Step(float deltaTime);

    /// Joining and leaving, called by the components from their enable and disable steps. Adding twice
    /// is harmless; `stamp` places the component among the others (NextAnimationCreationStamp).
    void Add(Animator& animator, uint64_t stamp);
    void Remove(Animator& animator);
    void Add(FullBodyBipedIK& ik, uint64_t stamp);
    void Remove(FullBodyBipedIK& ik);
    void Add(SpringBone& spring, uint64_t stamp);
    void Remove(SpringBone& spring);

    /// How many of each take part now.
    [[nodiscard]] int animatorCount() const;
    [[nodiscard]] int ikCount() const;
    [[nodiscard]] int springBoneCount() const;

private:
    // Members sorted by creation stamp. While a pass walks it, removals empty their slot and additions
    // wait in `pending`; both are settled after the pass.
    template <typename T>
    class Roster {
    public:
        void Add(T* item, uint64_t stamp);
        void Remove(T* item);
        template <typename F>
        void Walk(F&& step);
        [[nodiscard]] int count() const;

    private:
        struct Entry {
            uint64_t stamp;
            T* item;
        };
        void Insert(const Entry& entry);
        std::vector<Entry> entries_;
        std::vector<Entry> pending_;
        bool walking_ = false;
        bool holes_ = false;
    };

    Scene* scene_;
    Roster<Animator> animators_;
    Roster<FullBodyBipedIK> iks_;
    Roster<SpringBone> springs_;
};

}  // namespace engine
