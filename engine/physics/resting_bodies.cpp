#include "engine/physics/detail/resting_bodies.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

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
    if (!body || !body->isActive()) return false;
    const btScalar linear = settings.linearSleepingThreshold, angular = settings.angularSleepingThreshold;
    return body->getLinearVelocity().length2() > linear * linear ||
           body->getAngularVelocity().length2() > angular * angular;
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
        ThawTouched(*dispatcher);
        btSimulationIslandManager::updateActivationState(world, dispatcher);
    }

private:
    // The frozen bodies that a fast body touches come back to life for this step's islands. (What a
    // kinematic or transform-moved collider touches is woken by Bullet or the world; it thaws before
    // the next step.)
    void ThawTouched(btDispatcher& dispatcher) const {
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
                Thaw(frozen);
        }
    }

    const PhysicsSettings& settings_;
};

}  // namespace

void Freeze(PhysicsBody& b) {
    btRigidBody* body = b.bullet ? b.rigid() : nullptr;
    if (b.frozen || !body || b.kind != PhysicsBody::Kind::Dynamic) return;
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setMassProps(0.0f, btVector3(0, 0, 0));  // also marks it static: in no island
    body->updateInertiaTensor();
    b.frozen = true;
}

void Thaw(PhysicsBody& b) {
    if (!b.frozen) return;
    b.frozen = false;
    btRigidBody* body = b.rigid();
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

}  // namespace engine::resting_bodies
