#include "engine/physics/detail/resting_bodies.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::resting_bodies {
namespace {

// A contact point this close counts as touching.
constexpr btScalar kTouching = 0.01f;

PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<PhysicsBody*>(object->getUserPointer());
}

bool Moving(const btCollisionObject& object, const PhysicsSettings& settings) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    return body && body->isActive() &&
           body->getLinearVelocity().length2() > settings.wakeSpeed * settings.wakeSpeed;
}

bool Touching(const btPersistentManifold& manifold) {
    for (int p = 0; p < manifold.getNumContacts(); ++p)
        if (manifold.getContactPoint(p).getDistance() <= kTouching) return true;
    return false;
}

class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(const PhysicsSettings& settings) : settings_(settings) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        if (ThawTouched(*world->getBroadphase(), *dispatcher)) {
            // The thawed bodies meet their frozen neighbours again in this very step: the broadphase
            // pairs them, and the narrowphase (over the few pairs where something moves) finds the
            // contacts before the solver runs.
            world->getBroadphase()->calculateOverlappingPairs(dispatcher);
            dispatcher->dispatchAllCollisionPairs(world->getPairCache(), world->getDispatchInfo(),
                                                  dispatcher);
        }
        btSimulationIslandManager::updateActivationState(world, dispatcher);
    }

private:
    // The frozen bodies that a fast body touches come back to life for this step's islands. (What a
    // kinematic or transform-moved collider touches is woken by Bullet or the world; it thaws before
    // the next step.)
    bool ThawTouched(btBroadphaseInterface& broadphase, btDispatcher& dispatcher) {
        thawing_.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            if (manifold.getNumContacts() == 0) continue;
            PhysicsBody* a = BodyOf(manifold.getBody0());
            PhysicsBody* b = BodyOf(manifold.getBody1());
            if (!a || !b || a->frozen == b->frozen) continue;
            PhysicsBody& frozen = a->frozen ? *a : *b;
            const PhysicsBody& other = a->frozen ? *b : *a;
            if (other.kind == PhysicsBody::Kind::Dynamic && Moving(*other.bullet, settings_) &&
                Touching(manifold))
                thawing_.push_back(&frozen);
        }
        // Not while walking the manifolds: a thaw changes the broadphase, which may drop some.
        for (PhysicsBody* body : thawing_) Thaw(*body, broadphase, dispatcher);
        return !thawing_.empty();
    }

    const PhysicsSettings& settings_;
    std::vector<PhysicsBody*> thawing_;
};

}  // namespace

bool Freeze(PhysicsBody& b) {
    btRigidBody* body = b.bullet ? b.rigid() : nullptr;
    if (b.frozen || !body || b.kind != PhysicsBody::Kind::Dynamic) return false;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setMassProps(0.0f, btVector3(0, 0, 0));  // also marks it static: in no island
    body->updateInertiaTensor();
    b.frozen = true;
    if (btBroadphaseProxy* proxy = body->getBroadphaseHandle(); proxy && b.group == kDynamicGroup) {
        proxy->m_collisionFilterGroup = kFrozenGroup;
        proxy->m_collisionFilterMask = kAllGroups ^ kFrozenGroup;
    }
    return true;
}

void ForgetFrozenPairs(btBroadphaseInterface& broadphase, btDispatcher& dispatcher) {
    struct BothFrozen : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return pair.m_pProxy0->m_collisionFilterGroup == kFrozenGroup &&
                   pair.m_pProxy1->m_collisionFilterGroup == kFrozenGroup;
        }
    } bothFrozen;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&bothFrozen, &dispatcher);
}

void Thaw(PhysicsBody& b, btBroadphaseInterface& broadphase, btDispatcher& dispatcher) {
    if (!b.frozen) return;
    b.frozen = false;
    btRigidBody* body = b.rigid();
    if (btBroadphaseProxy* proxy = body->getBroadphaseHandle(); proxy && b.group == kDynamicGroup) {
        proxy->m_collisionFilterGroup = b.group;
        proxy->m_collisionFilterMask = b.mask;
        // Paired again with what it overlaps (the broadphase looks only at bounds that change).
        static_cast<btDbvtBroadphase&>(broadphase)
            .setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
    }
    const btScalar mass = b.rigidbody->mass();
    btVector3 inertia(0, 0, 0);
    if (b.shape && b.shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
        b.shape->calculateLocalInertia(mass, inertia);
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    if (body->getActivationState() != DISABLE_DEACTIVATION) body->activate(true);
}

Dynamics::Dynamics(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                   btCollisionConfiguration* configuration, const PhysicsSettings& settings)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // The base made its own manager; it frees whatever m_islandManager holds the same way.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* memory = btAlignedAlloc(sizeof(IslandManager), 16);
    m_islandManager = new (memory) IslandManager(settings);
}

void Dynamics::addRigidBody(btRigidBody* body) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body);
    NotePlace(body, before);
}

void Dynamics::addRigidBody(btRigidBody* body, int group, int mask) {
    const int before = m_nonStaticRigidBodies.size();
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    NotePlace(body, before);
}

void Dynamics::NotePlace(btRigidBody* body, int sizeBefore) {
    // Bullet lists only the bodies that are not static when they come in.
    body->setUserIndex3(m_nonStaticRigidBodies.size() > sizeBefore ? sizeBefore : -1);
}

void Dynamics::removeRigidBody(btRigidBody* body) {
    const int place = body->getUserIndex3();
    if (place >= 0 && place < m_nonStaticRigidBodies.size() && m_nonStaticRigidBodies[place] == body) {
        m_nonStaticRigidBodies.removeAtIndex(place);
        if (place < m_nonStaticRigidBodies.size()) m_nonStaticRigidBodies[place]->setUserIndex3(place);
    } else {
        m_nonStaticRigidBodies.remove(body);  // not listed (or placed by someone else): Bullet's search
    }
    body->setUserIndex3(-1);
    btCollisionWorld::removeCollisionObject(body);
}

}  // namespace engine::resting_bodies
