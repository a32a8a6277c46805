#pragma once
// Private to engine/physics: the trigger overlaps of a world. During a step the world hands every
// trigger pair that Bullet's broadphase offers to Test; after the step Deliver compares what was
// found with the last step's overlaps and tells the TriggerReceiver components of both objects about
// the pairs that began and ended. Colliders are known by the id of their current enable.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/detail/physics_body.h"

namespace engine {

class Collider;

/// A contact point this close (or overlapping) counts as touching.
inline constexpr btScalar kTouchingDistance = 0.0f;

/// Whether the shapes of `a` and `b` touch now: a fresh test in `world`, not Bullet's kept contacts.
[[nodiscard]] bool TouchingNow(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b);

class TriggerContacts {
public:
    using Colliders = std::unordered_map<uint64_t, Collider*>;

    /// A step with Bullet is about to run: the overlaps are gathered afresh.
    void BeginStep() { found_.clear(); }
    /// A step without Bullet (everything asleep): every overlap stays as it was.
    void KeepAll() { found_ = overlaps_; }
    /// A step without Bullet in which only the colliders `movedIds` (sorted) moved: their overlaps are
    /// tested afresh (Test), every other stays as it was.
    void KeepAllBut(const std::vector<uint64_t>& movedIds);
    /// A collider left the world: it sends no exit and takes part in nothing afterwards.
    void Forget(uint64_t colliderId);

    /// Whether a trigger pair overlaps now. Bullet's persistent contacts keep stale points for a while
    /// after shapes part, so an awake pair is tested afresh; a pair that is all asleep has not moved
    /// and keeps its answer from the last step.
    void Test(btCollisionObject& a, btCollisionObject& b, btCollisionWorld& world);

    /// Exits, then enters, to the receivers on both objects. Handlers may change anything, and take
    /// colliders out of the world: from then on nobody hears about their pairs.
    void Deliver(const Colliders& colliders);

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    static PairKey MakeKey(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
    static void Notify(const Colliders& colliders, uint64_t selfId, uint64_t otherId, bool enter);

    std::vector<PairKey> overlaps_;  // sorted: the overlaps of the last step
    std::vector<PairKey> found_;     // gathered during the step
};

}  // namespace engine
