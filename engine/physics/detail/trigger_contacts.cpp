/*
 * Turns the trigger pairs tested during a step into enter and exit calls. KeepAllBut and Test
 * gather the pairs that overlap in found_, and Deliver compares them with overlaps_, the sorted
 * result of the step before. Deliver then makes found_ the new overlaps_ and has Notify call the
 * handlers. Pairs are held as collider ids, so one whose collider has gone is noticed by lookup
 * instead of through a stale pointer.
 */
#include "engine/physics/detail/trigger_contacts.h"

#include <algorithm>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/physics/collider.h"
#include "engine/physics/trigger_receiver.h"

namespace engine {
namespace {

bool Leaving(const Component& c) {
    return c.isDestroyed() || c.gameObject().isDestroyed();
}

Collider* Live(const TriggerContacts::Colliders& colliders, uint64_t id) {
    const auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : it->second;
}

}  // namespace

bool TouchingNow(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
    struct Overlap : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // The distance is negative when shapes penetrate: -0.01 and 0 count as touching, a gap
            // of 0.001 does not.
            if (point.getDistance() <= kTouchingDistance) touching = true;
            return 0;
        }
        bool touching = false;
    } overlap;
    world.contactPairTest(&a, &b, overlap);
    return overlap.touching;
}

// Erasing keeps the order, so overlaps_ stays fit for binary search. With the pair gone from it,
// Deliver has nothing to report as ended.
void TriggerContacts::Forget(uint64_t colliderId) {
    std::erase_if(overlaps_,
                  [colliderId](const PairKey& k) { return k.first == colliderId || k.second == colliderId; });
}

void TriggerContacts::KeepAllBut(const std::vector<uint64_t>& movedIds) {
    found_.clear();
    for (const PairKey& key : overlaps_)
        if (!std::binary_search(movedIds.begin(), movedIds.end(), key.first) &&
            !std::binary_search(movedIds.begin(), movedIds.end(), key.second))
            found_.push_back(key);
}

void TriggerContacts::Test(btCollisionObject& a, btCollisionObject& b, btCollisionWorld& world) {
    const auto* bodyA = static_cast<const PhysicsBody*>(a.getUserPointer());
    const auto* bodyB = static_cast<const PhysicsBody*>(b.getUserPointer());
    // Id 0 is a rigid body without a collider, and colliders of one object do not trigger each
    // other.
    if (bodyA->colliderId == 0 || bodyB->colliderId == 0 || bodyA->object == bodyB->object) return;
    const PairKey key = MakeKey(bodyA->colliderId, bodyB->colliderId);
    if (!a.isActive() && !b.isActive()) {
        if (std::binary_search(overlaps_.begin(), overlaps_.end(), key)) found_.push_back(key);
        return;
    }
    if (TouchingNow(world, a, b)) found_.push_back(key);
}

void TriggerContacts::Deliver(const Colliders& colliders) {
    // Two movers that reach each other are tested once from each side, so a pair can be here
    // twice; set_difference also needs sorted input.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    std::vector<PairKey> entered, exited;
    // With overlaps {1,2}, {1,3} and found {1,3}, {2,4}, {2,4} has entered and {1,2} has exited.
    std::set_difference(found_.begin(), found_.end(), overlaps_.begin(), overlaps_.end(),
                        std::back_inserter(entered));
    std::set_difference(overlaps_.begin(), overlaps_.end(), found_.begin(), found_.end(),
                        std::back_inserter(exited));
    // Swapped before any handler runs, so that a Forget from inside a handler edits the new
    // overlaps; the loops below walk local lists it cannot disturb.
    overlaps_.swap(found_);
    for (const bool enter : {false, true}) {
        for (const PairKey& key : enter ? entered : exited) {
            Notify(colliders, key.first, key.second, enter);
            Notify(colliders, key.second, key.first, enter);
        }
    }
}

// Tells the receivers on `selfId`'s object about `otherId`.
void TriggerContacts::Notify(const Colliders& colliders, uint64_t selfId, uint64_t otherId, bool enter) {
    Collider* self = Live(colliders, selfId);
    Collider* other = Live(colliders, otherId);
    if (!self || !other || Leaving(*self) || Leaving(*other)) return;
    // Collected first, because a handler may add or remove components while the list is being
    // walked.
    std::vector<Component*> receivers;
    for (const auto& component : self->gameObject().components())
        if (dynamic_cast<TriggerReceiver*>(component.get())) receivers.push_back(component.get());
    for (Component* receiver : receivers) {
        // Looked up again for each receiver, since the previous handler may have taken either
        // collider out of the world.
        other = Live(colliders, otherId);
        if (!Live(colliders, selfId) || !other) return;
        if (!receiver->isActiveAndEnabled() || receiver->isDestroyed()) continue;
        auto* handler = dynamic_cast<TriggerReceiver*>(receiver);
        if (enter)
            Guard(receiver, "OnTriggerEnter", [&] { handler->OnTriggerEnter(*other); });
        else
            Guard(receiver, "OnTriggerExit", [&] { handler->OnTriggerExit(*other); });
    }
}

}  // namespace engine
