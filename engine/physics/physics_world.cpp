#include "engine/physics/physics_world.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/physics_body.h"
#include "engine/physics/detail/proxy_pairs.h"
#include "engine/physics/detail/resting_bodies.h"
#include "engine/physics/detail/trigger_contacts.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Broadphase groups (detail/physics_body.h). Static and kinematic solids never pair with each other
// (nothing to compute); triggers pair with everything, so that a trigger sees static colliders moved
// by their transforms.

// The world pose of `t`, applying each parent's translation, rotation and scale in turn (exact for the
// position; the scale is the product of the local scales).
WorldPose PoseOf(const Transform& t) {
    WorldPose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p.position = a->localPosition() + a->localRotation() * (a->localScale() * p.position);
        p.rotation = a->localRotation() * p.rotation;
        p.scale = a->localScale() * p.scale;
    }
    return p;
}

// The world point `world` in the local space of `t`: PoseOf's chain undone from the root down.
Vector3 IntoLocalSpace(const Transform& t, Vector3 world) {
    if (const Transform* parent = t.parent()) world = IntoLocalSpace(*parent, world);
    const Vector3 unrotated = glm::inverse(t.localRotation()) * (world - t.localPosition());
    const Vector3& s = t.localScale();
    return {s.x != 0.0f ? unrotated.x / s.x : 0.0f, s.y != 0.0f ? unrotated.y / s.y : 0.0f,
            s.z != 0.0f ? unrotated.z / s.z : 0.0f};
}

bool IsRound(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

bool Leaving(const Component& c) {
    return c.isDestroyed() || c.gameObject().isDestroyed();
}

}  // namespace

struct PhysicsWorld::Impl {
    // Bullet calls the near callback (a plain function) for every broadphase pair in every step, awake
    // or asleep, and passes it only the dispatcher: the dispatcher carries the way back to the world.
    class Dispatcher : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* configuration, Impl* impl)
            : btCollisionDispatcher(configuration), impl_(impl) {
            setNearCallback(&Impl::NearCallback);
        }
        [[nodiscard]] Impl& impl() const { return *impl_; }

    private:
        Impl* impl_;
    };

    Impl(Scene& s, const PhysicsSettings& init, PhysicsWorld& world)
        : scene(&s),
          owner(&world),
          settings(init),
          configuration(PoolSizes()),
          dispatcher(&configuration, this),
          broadphase(&pairCache),
          dynamics(&dispatcher, &broadphase, &solver, &configuration, settings) {
        if (settings.maxStepsPerFrame < 1) settings.maxStepsPerFrame = 1;
        dynamics.setGravity(ToBullet(settings.gravity));
        // Sleeping bodies keep their boxes; the ones that move are updated by hand or by Bullet.
        dynamics.setForceUpdateAllAabbs(false);
        if (settings.sleepDelay > 0.0f) gDeactivationTime = settings.sleepDelay;
        if (settings.solverIterations > 0)
            dynamics.getSolverInfo().m_numIterations = settings.solverIterations;
    }

    ~Impl() {
        for (const auto& body : bodies) {
            RemoveFromBullet(*body);
            if (body->collider) body->collider->body_ = nullptr;
            if (body->rigidbody) body->rigidbody->body_ = nullptr;
        }
        bodies.clear();
        for (const auto& [id, collider] : colliders) {
            collider->world_ = nullptr;
            collider->id_ = 0;
        }
        for (Rigidbody* rigidbody : rigidbodies) {
            rigidbody->world_ = nullptr;
            rigidbody->registered_ = false;
        }
    }

    // --- membership ---

    void Attach(Collider& c) {
        if (c.id_ != 0) return;
        c.id_ = ++nextId;
        colliders.emplace(c.id_, &c);
        Reconcile(c.gameObject());
    }

    void Detach(Collider& c, bool reconcile) {
        if (c.id_ == 0) return;
        const uint64_t id = c.id_;
        if (c.body_) DestroyBody(*c.body_);
        colliders.erase(id);
        c.id_ = 0;
        triggers.Forget(id);
        // An object on its way out takes all its bodies with it: none is built for what stays of it
        // until its next component leaves (a pile emptied at once would otherwise add each body to
        // Bullet again only to take it out).
        if (reconcile && !c.gameObject().isDestroyed()) Reconcile(c.gameObject());
    }

    void Attach(Rigidbody& r) {
        if (r.registered_) return;
        r.registered_ = true;
        rigidbodies.insert(&r);
        Reconcile(r.gameObject());
    }

    void Detach(Rigidbody& r, bool reconcile) {
        if (!r.registered_) return;
        if (r.body_) DestroyBody(*r.body_);
        r.registered_ = false;
        rigidbodies.erase(&r);
        if (reconcile && !r.gameObject().isDestroyed()) Reconcile(r.gameObject());
    }

    // Builds the bodies of `o` afresh from its physics components that are in the world: one rigid
    // body shaped by the first collider, or one static body per collider.
    void Reconcile(GameObject& o) {
        for (const auto& component : o.components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->body_) DestroyBody(*c->body_);
            if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && r->body_) DestroyBody(*r->body_);
        }
        Rigidbody* rigidbody = nullptr;
        for (const auto& component : o.components()) {
            auto* r = dynamic_cast<Rigidbody*>(component.get());
            if (r && r->registered_ && r->world_ == owner) {
                rigidbody = r;
                break;
            }
        }
        bool shaped = false;
        for (const auto& component : o.components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (!c || c->id_ == 0 || c->world_ != owner) continue;
            if (!rigidbody) {
                CreateBody(o, c, nullptr);
            } else if (!shaped) {
                CreateBody(o, c, rigidbody);
                shaped = true;
            } else if (!c->warnedSpare_) {
                c->warnedSpare_ = true;
                Log::Warning(
                    "{} on '{}': a rigid body takes its first collider only; this one touches nothing",
                    c->TypeName(), o.name());
            }
        }
        if (rigidbody && !shaped) CreateBody(o, nullptr, rigidbody);
    }

    void CreateBody(GameObject& o, Collider* collider, Rigidbody* rigidbody) {
        auto owned = std::make_unique<PhysicsBody>();
        PhysicsBody& b = *owned;
        b.index = bodies.size();
        b.object = &o;
        b.transform = &o.transform();
        b.collider = collider;
        b.colliderId = collider ? collider->id_ : 0;
        b.rigidbody = rigidbody;
        bodies.push_back(std::move(owned));
        if (collider) collider->body_ = &b;
        if (rigidbody) rigidbody->body_ = &b;
        Build(b);
    }

    void DestroyBody(PhysicsBody& b) {
        KeepVelocity(b);
        RemoveFromBullet(b);
        if (b.collider) b.collider->body_ = nullptr;
        if (b.rigidbody) b.rigidbody->body_ = nullptr;
        const size_t index = b.index;
        if (index != bodies.size() - 1) {
            std::swap(bodies[index], bodies.back());
            bodies[index]->index = index;
        }
        bodies.pop_back();
    }

    // A dynamic body about to be rebuilt or removed hands its motion to its component.
    static void KeepVelocity(const PhysicsBody& b) {
        if (b.kind != PhysicsBody::Kind::Dynamic || !b.bullet || !b.rigidbody) return;
        const btRigidBody* body = b.rigid();
        b.rigidbody->velocity_ = FromBullet(body->getLinearVelocity());
        b.rigidbody->angularVelocity_ = FromBullet(body->getAngularVelocity());
    }

    void RemoveFromBullet(PhysicsBody& b) {
        if (!b.bullet) return;
        if (btRigidBody* body = b.rigid())
            dynamics.removeRigidBody(body);
        else
            dynamics.removeCollisionObject(b.bullet.get());
    }

    // (Re)creates the Bullet object of `b` from its components' settings and its transform.
    void Build(PhysicsBody& b) {
        KeepVelocity(b);
        RemoveFromBullet(b);
        b.bullet.reset();
        b.shape.reset();
        const WorldPose pose = PoseOf(*b.transform);
        b.synced = pose;
        b.syncedVersion = b.transform->version();
        b.trigger = b.collider && b.collider->isTrigger_;
        b.center = b.collider ? b.collider->shapeCenter() : Vector3(0.0f);
        b.kind = !b.rigidbody                ? PhysicsBody::Kind::Static
                 : b.rigidbody->isKinematic_ ? PhysicsBody::Kind::Kinematic
                                             : PhysicsBody::Kind::Dynamic;
        b.fresh = true;
        b.quietSteps = 0;
        b.frozen = false;
        if (b.collider) b.shape = b.collider->MakeShape(glm::abs(pose.scale));
        const bool shapeless = !b.shape;
        if (shapeless) {
            if (!b.rigidbody) return;  // a collider with nothing to collide with
            b.shape = std::make_unique<btEmptyShape>();
        }
        const int group = shapeless                              ? 0
                          : b.trigger                            ? kTriggerGroup
                          : b.kind == PhysicsBody::Kind::Dynamic ? kDynamicGroup
                                                                 : kSolidGroup;
        const int mask = shapeless ? 0 : group == kSolidGroup ? kAllGroups ^ kSolidGroup : kAllGroups;
        b.group = group;
        b.mask = mask;
        const btTransform placed = Placement(b, pose);
        if (!b.rigidbody) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(b.shape.get());
            object->setWorldTransform(placed);
            object->setInterpolationWorldTransform(placed);
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                      (b.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            ApplyFriction(*object, *b.shape);
            object->setUserPointer(&b);
            dynamics.addCollisionObject(object.get(), group, mask);
            b.bullet = std::move(object);
            return;
        }
        const Rigidbody& r = *b.rigidbody;
        const bool dynamic = b.kind == PhysicsBody::Kind::Dynamic;
        const btScalar mass = dynamic ? r.mass_ : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic && !shapeless) b.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
        info.m_startWorldTransform = placed;
        info.m_linearDamping = r.drag_;
        info.m_angularDamping = r.angularDrag_;
        info.m_linearSleepingThreshold = settings.linearSleepingThreshold;
        info.m_angularSleepingThreshold = settings.angularSleepingThreshold;
        auto body = std::make_unique<btRigidBody>(info);
        int flags = body->getCollisionFlags();
        if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        if (!r.useGravity_) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        ApplyFriction(*body, *b.shape);
        body->setUserPointer(&b);
        dynamics.addRigidBody(body.get(), group, mask);
        body->setGravity(r.useGravity_ && dynamic ? dynamics.getGravity() : btVector3(0, 0, 0));
        if (dynamic) {
            body->setLinearVelocity(ToBullet(r.velocity_));
            body->setAngularVelocity(ToBullet(r.angularVelocity_));
        }
        if (!settings.sleeping) body->forceActivationState(DISABLE_DEACTIVATION);
        b.bullet = std::move(body);
    }

    void ApplyFriction(btCollisionObject& object, const btCollisionShape& shape) const {
        object.setFriction(settings.friction);
        if (IsRound(shape)) {
            object.setRollingFriction(settings.rollingFriction);
            object.setSpinningFriction(settings.rollingFriction);
        }
    }

    // Where Bullet holds the shape: the object's pose moved by the collider's (scaled) centre.
    static btTransform Placement(const PhysicsBody& b, const WorldPose& pose) {
        const Vector3 origin = pose.position + pose.rotation * (b.center * pose.scale);
        return btTransform(ToBullet(pose.rotation), ToBullet(origin));
    }

    // --- the step ---

    // What is awake before a step.
    enum class Awake { Nothing, OnlyColliders, Bodies };

    // Bodies that follow their transforms take their poses; dynamic ones moved by game code are
    // teleported. Colliders that did not move are put to sleep so that they cost nothing. Returns
    // what is awake: nothing, only colliders without a rigid body (moved by their transforms), or
    // rigid bodies (dynamic or kinematic); the awake colliders of the second case are in `movers`.
    Awake TakePosesFromTransforms() {
        bool bodiesAwake = false;
        movers.clear();
        for (size_t i = 0; i < bodies.size(); ++i) {
            PhysicsBody& b = *bodies[i];
            btCollisionObject* object = b.bullet.get();
            if (!object) continue;
            // A transform whose version is the one last taken or written has not moved: the chain of
            // parents is walked only for the others (a resting field of props is mostly the former).
            bool moved = false;
            WorldPose pose;
            if (b.transform->version() != b.syncedVersion) {
                pose = PoseOf(*b.transform);
                if (pose.scale != b.synced.scale) {
                    Build(b);  // a new size: a new shape, placed at the new pose
                    object = b.bullet.get();
                    if (!object) continue;
                }
                b.syncedVersion = b.transform->version();
                moved = pose.position != b.synced.position || pose.rotation != b.synced.rotation;
            }
            if (moved) {
                b.synced = pose;
                const btTransform placed = Placement(b, pose);
                object->setWorldTransform(placed);
                if (b.kind == PhysicsBody::Kind::Dynamic) {
                    object->setInterpolationWorldTransform(placed);
                    object->activate(true);
                }
                dynamics.updateSingleAabb(object);
            }
            // Woken since the last step (by game code, a push, a teleport): its mass comes back.
            if (b.frozen && object->isActive()) resting_bodies::Thaw(b, broadphase, dispatcher);
            if (b.kind != PhysicsBody::Kind::Dynamic) {
                // A kinematic body stays awake one still step more, so that Bullet sees it stop.
                const int restSteps = b.kind == PhysicsBody::Kind::Kinematic ? 2 : 1;
                if (moved || b.fresh || !settings.sleeping) {
                    b.quietSteps = 0;
                    object->activate(true);
                } else if (++b.quietSteps >= restSteps && object->getActivationState() != ISLAND_SLEEPING) {
                    object->setActivationState(ISLAND_SLEEPING);
                }
            }
            b.fresh = false;
            if (!object->isActive()) continue;
            if (b.kind == PhysicsBody::Kind::Static)
                movers.push_back(&b);
            else
                bodiesAwake = true;
        }
        return bodiesAwake ? Awake::Bodies : movers.empty() ? Awake::Nothing : Awake::OnlyColliders;
    }

    // A step in which only colliders without a rigid body moved (the character's markers as it
    // breathes, the elevator on its way): Bullet's step would visit every resting contact of the pile
    // for nothing. Only what each mover's bounds reach is looked at: trigger overlaps are tested
    // afresh, and a dynamic body a solid mover touches is woken (the next step simulates it). Every
    // other overlap stays as it was.
    void StepMovers() {
        moverIds.clear();
        for (const PhysicsBody* m : movers)
            if (m->colliderId != 0) moverIds.push_back(m->colliderId);
        std::sort(moverIds.begin(), moverIds.end());
        triggers.KeepAllBut(moverIds);
        struct Reach : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                if (proxy != self && (proxy->m_collisionFilterGroup & self->m_collisionFilterMask) != 0 &&
                    (self->m_collisionFilterGroup & proxy->m_collisionFilterMask) != 0)
                    reached.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
            const btBroadphaseProxy* self = nullptr;
            std::vector<btCollisionObject*> reached;
        } reach;
        for (PhysicsBody* m : movers) {
            btCollisionObject& mover = *m->bullet;
            const btBroadphaseProxy* proxy = mover.getBroadphaseHandle();
            if (!proxy) continue;
            reach.self = proxy;
            reach.reached.clear();
            broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, reach);
            for (btCollisionObject* other : reach.reached) {
                if (!mover.hasContactResponse() || !other->hasContactResponse()) {
                    if (Near(mover, *other)) triggers.Test(mover, *other, dynamics);
                    continue;
                }
                const auto* body = static_cast<const PhysicsBody*>(other->getUserPointer());
                if (body->kind == PhysicsBody::Kind::Dynamic && !other->isActive() &&
                    TouchingNow(dynamics, mover, *other))
                    other->activate();
            }
        }
    }

    void WritePosesToTransforms() {
        bool froze = false;
        for (const auto& owned : bodies) {
            PhysicsBody& b = *owned;
            if (b.kind != PhysicsBody::Kind::Dynamic || !b.bullet) continue;
            if (!b.bullet->isActive()) {
                // Fallen asleep in this step: from now on the awake bodies rest on it as on a fixed one.
                if (settings.sleeping && b.bullet->getActivationState() == ISLAND_SLEEPING)
                    froze = resting_bodies::Freeze(b) || froze;
                continue;
            }
            const btTransform& placed = b.bullet->getWorldTransform();
            const Quaternion rotation = FromBullet(placed.getRotation());
            const Vector3 position = FromBullet(placed.getOrigin()) - rotation * (b.center * b.synced.scale);
            Transform& t = *b.transform;
            if (const Transform* parent = t.parent()) {
                t.SetLocalPosition(IntoLocalSpace(*parent, position));
                t.SetLocalRotation(glm::inverse(PoseOf(*parent).rotation) * rotation);
            } else {
                t.SetLocalPosition(position);
                t.SetLocalRotation(rotation);
            }
            b.synced = PoseOf(t);
            b.syncedVersion = t.version();
            // Still for the sleeping delay: asleep now, whatever its neighbours do (Bullet would wait
            // for its whole island to be still).
            btRigidBody& body = *b.rigid();
            if (settings.sleeping && body.getActivationState() != DISABLE_DEACTIVATION &&
                body.getDeactivationTime() >= settings.sleepDelay) {
                body.setActivationState(ISLAND_SLEEPING);
                froze = resting_bodies::Freeze(b) || froze;
            }
        }
        if (froze) resting_bodies::ForgetFrozenPairs(broadphase, dispatcher);
    }

    void StepOnce(float seconds) {
        if (stepping) {
            Log::Error("PhysicsWorld: a step was asked for from inside a step; ignored");
            return;
        }
        stepping = true;
        switch (TakePosesFromTransforms()) {
            case Awake::Bodies:
                triggers.BeginStep();
                dynamics.stepSimulation(seconds, 0, seconds);
                WritePosesToTransforms();
                break;
            case Awake::OnlyColliders:
                StepMovers();
                break;
            case Awake::Nothing:
                // All asleep: a Bullet step would change nothing (and still visit every contact).
                triggers.KeepAll();
                break;
        }
        ++steps;
        stepping = false;
        triggers.Deliver(colliders);
    }

    // --- contacts ---

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        Impl& impl = static_cast<Dispatcher&>(dispatcher).impl();
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!a->hasContactResponse() || !b->hasContactResponse()) {
            // A trigger pair needs no contacts, only an answer; apart, the answer is no.
            if (Near(*a, *b)) impl.triggers.Test(*a, *b, impl.dynamics);
            return;
        }
        // The broadphase pairs bodies by bounds padded for motion (5 cm on every side, as much as a
        // small prop); bodies whose own bounds (with the contact margin) are apart cannot touch, and
        // what Bullet kept of their contacts from when they did is stale.
        if (!Near(*a, *b)) {
            if (pair.m_algorithm && (a->isActive() || b->isActive())) impl.ForgetContacts(*pair.m_algorithm);
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        // A static collider moved by its transform does not wake what it runs into; do it here.
        auto pushes = [](const btCollisionObject* mover, const btCollisionObject* other) {
            const auto* m = static_cast<const PhysicsBody*>(mover->getUserPointer());
            const auto* o = static_cast<const PhysicsBody*>(other->getUserPointer());
            return m->kind == PhysicsBody::Kind::Static && mover->isActive() &&
                   o->kind == PhysicsBody::Kind::Dynamic && !other->isActive();
        };
        if ((pushes(a, b) || pushes(b, a)) && pair.m_algorithm && impl.Touching(*pair.m_algorithm))
            (a->isActive() ? b : a)->activate();
    }

    // Whether the bounds of `a` and `b` (each its shape's, with the contact margin) overlap.
    static bool Near(const btCollisionObject& a, const btCollisionObject& b) {
        const btBroadphaseProxy* pa = a.getBroadphaseHandle();
        const btBroadphaseProxy* pb = b.getBroadphaseHandle();
        return !pa || !pb || TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
    }

    void ForgetContacts(btCollisionAlgorithm& algorithm) {
        manifolds.resize(0);
        algorithm.getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m)
            if (manifolds[m]->getNumContacts() > 0) manifolds[m]->clearManifold();
    }

    // Whether a pair's contacts (as Bullet keeps them) include a touching point.
    bool Touching(btCollisionAlgorithm& algorithm) {
        manifolds.resize(0);
        algorithm.getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m) {
            const btPersistentManifold& manifold = *manifolds[m];
            for (int p = 0; p < manifold.getNumContacts(); ++p)
                if (manifold.getContactPoint(p).getDistance() <= kTouchingDistance) return true;
        }
        return false;
    }

    // Bullet's pools of contact manifolds and collision algorithms, written through when the world is
    // made (its default of 4096 each is 4.4 MB before the first step). Past them Bullet takes memory
    // from the heap, with the same results: a whole level peaks at a few dozen manifolds, a settled
    // pile of 2 520 props at about 6 000, beyond the default pools too.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }

    Scene* scene;
    PhysicsWorld* owner;
    PhysicsSettings settings;
    btDefaultCollisionConfiguration configuration;
    Dispatcher dispatcher;
    ProxyPairCache pairCache;  // the broadphase's, which leaves it to its owner
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    resting_bodies::Dynamics dynamics;
    std::vector<std::unique_ptr<PhysicsBody>> bodies;
    std::unordered_map<uint64_t, Collider*> colliders;  // by the id of their current enable
    std::unordered_set<Rigidbody*> rigidbodies;
    uint64_t nextId = 0;
    TriggerContacts triggers;
    std::vector<PhysicsBody*> movers;  // the awake colliders without a rigid body, before a step
    std::vector<uint64_t> moverIds;    // their collider ids, sorted
    btManifoldArray manifolds;         // scratch for Touching
    double accumulator = 0.0;
    int64_t steps = 0;
    bool stepping = false;
};

PhysicsWorld::PhysicsWorld(Scene& scene, const PhysicsSettings& settings)
    : impl_(std::make_unique<Impl>(scene, settings, *this)) {
    if (settings.maxStepsPerFrame < 1)
        Log::Warning("PhysicsWorld: {} steps a frame is too few; using 1", settings.maxStepsPerFrame);
    scene.AddPhaseHook(FramePhase::Physics, "PhysicsWorld",
                       [this] { Advance(impl_->scene->time().deltaTime()); });
    // Components already enabled before the world came take part from now on.
    if (!scene.loaded()) return;
    scene.ForEachObject([this](GameObject& o) {
        for (const auto& component : o.components()) {
            if (!component->isActiveAndEnabled() || Leaving(*component)) continue;
            if (auto* r = dynamic_cast<Rigidbody*>(component.get()); r && !r->world_) {
                r->world_ = this;
                Attach(*r);
            } else if (auto* c = dynamic_cast<Collider*>(component.get()); c && !c->world_) {
                c->world_ = this;
                Attach(*c);
            }
        }
    });
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) {
    return scene.GetService<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->settings.gravity;
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Log::Warning("PhysicsWorld: gravity is not a finite vector; keeping the old one");
        return;
    }
    impl_->settings.gravity = gravity;
    impl_->dynamics.setGravity(ToBullet(gravity));
    // Bullet gives each body its own copy of gravity, and only awake ones get the new value.
    for (const auto& b : impl_->bodies)
        if (b->kind == PhysicsBody::Kind::Dynamic && b->bullet && b->rigidbody->useGravity_)
            b->rigid()->setGravity(ToBullet(gravity));
}

int PhysicsWorld::maxStepsPerFrame() const {
    return impl_->settings.maxStepsPerFrame;
}

void PhysicsWorld::SetMaxStepsPerFrame(int steps) {
    if (steps < 1) {
        Log::Warning("PhysicsWorld: {} steps a frame is too few; keeping {}", steps,
                     impl_->settings.maxStepsPerFrame);
        return;
    }
    impl_->settings.maxStepsPerFrame = steps;
}

bool PhysicsWorld::sleepingEnabled() const {
    return impl_->settings.sleeping;
}

void PhysicsWorld::SetSleepingEnabled(bool enabled) {
    if (impl_->settings.sleeping == enabled) return;
    impl_->settings.sleeping = enabled;
    for (const auto& b : impl_->bodies)
        if (btRigidBody* body = b->bullet ? b->rigid() : nullptr)
            body->forceActivationState(enabled ? ACTIVE_TAG : DISABLE_DEACTIVATION);
}

void PhysicsWorld::Advance(float scaledSeconds) {
    if (!(scaledSeconds > 0.0f)) return;
    Impl& impl = *impl_;
    const double fixed = impl.scene->time().fixedDeltaTime();
    impl.accumulator += scaledSeconds;
    int steps = 0;
    // The tolerance keeps a frame of exactly one step from missing it by a rounding error.
    while (impl.accumulator >= fixed * (1.0 - 1e-6)) {
        if (steps >= impl.settings.maxStepsPerFrame) {
            impl.accumulator = std::fmod(impl.accumulator, fixed);
            break;
        }
        impl.StepOnce(static_cast<float>(fixed));
        impl.accumulator -= fixed;
        ++steps;
    }
    if (impl.accumulator < 0.0) impl.accumulator = 0.0;
}

void PhysicsWorld::Step() {
    impl_->StepOnce(impl_->scene->time().fixedDeltaTime());
}

int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) {
        return b->kind != PhysicsBody::Kind::Static && b->bullet;
    }));
}

int PhysicsWorld::sleepingBodyCount() const {
    return static_cast<int>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(), [](const auto& b) {
        return b->kind != PhysicsBody::Kind::Static && b->bullet &&
               b->bullet->getActivationState() == ISLAND_SLEEPING;
    }));
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           RaycastHit* hit, bool hitTriggers) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + direction / length * maxDistance);
    struct Nearest : btCollisionWorld::ClosestRayResultCallback {
        Nearest(const btVector3& a, const btVector3& b, bool triggers)
            : ClosestRayResultCallback(a, b), hitTriggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
            return body && body->collider && (hitTriggers || object->hasContactResponse());
        }
        bool hitTriggers;
    } nearest(from, to, hitTriggers);
    nearest.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on convex shapes
    impl_->dynamics.rayTest(from, to, nearest);
    if (!nearest.hasHit()) return false;
    if (hit) {
        const auto* body = static_cast<const PhysicsBody*>(nearest.m_collisionObject->getUserPointer());
        hit->collider = body->collider;
        hit->point = FromBullet(nearest.m_hitPointWorld);
        hit->normal = FromBullet(nearest.m_hitNormalWorld.normalized());
        hit->distance = nearest.m_closestHitFraction * maxDistance;
    }
    return true;
}

void PhysicsWorld::Attach(Collider& collider) {
    impl_->Attach(collider);
}
void PhysicsWorld::Detach(Collider& collider) {
    impl_->Detach(collider, true);
}
void PhysicsWorld::Rebuild(Collider& collider) {
    if (collider.body_) impl_->Build(*collider.body_);
}
void PhysicsWorld::Forget(Collider& collider) {
    impl_->Detach(collider, false);
}
void PhysicsWorld::Attach(Rigidbody& body) {
    impl_->Attach(body);
}
void PhysicsWorld::Detach(Rigidbody& body) {
    impl_->Detach(body, true);
}
void PhysicsWorld::Rebuild(Rigidbody& body) {
    if (body.body_) impl_->Build(*body.body_);
}
void PhysicsWorld::Forget(Rigidbody& body) {
    impl_->Detach(body, false);
}

}  // namespace engine
