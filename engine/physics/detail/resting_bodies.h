#pragma once
// Private to engine/physics: how bodies at rest stay cheap when many of them touch.
//
// Bullet groups bodies into islands by overlapping bounds and wakes or sleeps an island whole, so in a
// pile where every prop touches its neighbours one moving prop keeps the whole pile awake, and one
// prop landing on it wakes all of it. Here a dynamic body that Bullet has put to sleep is frozen
// instead: for Bullet it becomes a fixed body (no mass, in no island) that the awake bodies rest on.
// It thaws (its mass back, awake) when something wakes it: a body moving faster than the wake speed
// touching it, a kinematic or transform-moved collider pushing it, game code (velocity,
// force, WakeUp, a teleport). So a landing batch wakes what it hits, and what those push, not the
// pile; the rest of the pile costs nothing.
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/physics_body.h"

namespace engine {

struct PhysicsSettings;

namespace resting_bodies {

/// Makes a sleeping dynamic body a fixed one (mass 0, at rest) that pairs with no other frozen body;
/// true when it froze. No-op for any other body.
bool Freeze(PhysicsBody& body);
/// Drops the broadphase pairs of two frozen bodies (after bodies froze): at rest, nothing is computed
/// between them, and a step visits only the pairs where something can happen.
void ForgetFrozenPairs(btBroadphaseInterface& broadphase, btDispatcher& dispatcher);
/// Gives a frozen body its mass back and wakes it; it pairs with its frozen neighbours again from the
/// broadphase's next pass. No-op for a body that is not frozen.
void Thaw(PhysicsBody& body, btBroadphaseInterface& broadphase, btDispatcher& dispatcher);

/// The dynamics world with the island rule above: before Bullet builds its islands each step, the
/// frozen bodies touched by a fast awake body are thawed.
class Dynamics : public btDiscreteDynamicsWorld {
public:
    Dynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* configuration, const PhysicsSettings& settings);

    /// As Bullet's, each moving body knowing its place in Bullet's list of them (its third user
    /// index), so that a removal does not search the list: the same place, the same swap with the
    /// last one, in constant time (a box emptied of its catch removes hundreds).
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

private:
    void NotePlace(btRigidBody* body, int sizeBefore);
};

}  // namespace resting_bodies
}  // namespace engine
