#pragma once
// PhysicsWorld: the scene's rigid bodies, colliders and trigger contacts (Bullet underneath).
// Units: metres, seconds, kilograms; y up. Add it once per scene: scene.AddService<PhysicsWorld>(scene).
//
// It runs in the frame's physics phase: fixed steps of Time::fixedDeltaTime on scaled game time
// (time scale 0 stops it), accumulated across frames, at most maxStepsPerFrame a frame; time beyond
// that is dropped, so a slow machine sees slower physics rather than a growing backlog. Each step:
//   1. kinematic bodies and colliders without a rigid body take their world pose from their
//      transforms (however their parents moved); a dynamic body whose transform game code moved is
//      teleported there;
//   2. Bullet steps;
//   3. dynamic bodies that moved write their world pose back to their transforms, keeping their parent;
//   4. trigger overlaps are compared with the previous step's, and the enters and exits are delivered
//      (nothing is called from inside the Bullet step). Handlers may change anything; an exception out
//      of one is logged and the others still run.
// Bodies at rest fall asleep and cost little; triggers never keep them awake, and a trigger that does
// not move sleeps too (it still sees what moves into it, and what was inside stays inside). While
// everything sleeps a step only checks the transforms; Bullet is not stepped at all. A sleeping body
// is wakened alone, not with everything it touches: awake bodies rest on it as on a fixed one until a
// body moving faster than the sleeping thresholds hits it, something kinematic or moved by its
// transform pushes it, or game code wakes it. So a batch landing on a resting pile wakes what it hits
// (and what those push), not the pile.
#include <cstdint>
#include <memory>

#include "engine/core/scene.h"
#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;

/// How a world is set up; every field can also be changed later.
struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    int maxStepsPerFrame = 5;
    /// Off: bodies never sleep (every body is simulated every step). For measurements.
    bool sleeping = true;
    /// Below both speeds for `sleepDelay` seconds, a body falls asleep (m/s and rad/s), each body on
    /// its own (not when everything it touches is still too): in a pile of small props something
    /// always jitters. The angular threshold is above Bullet's 1 rad/s because a small round prop
    /// turns fast at a walking pace (a 5.5 cm ball rolling at 0.11 m/s turns at 2 rad/s).
    float linearSleepingThreshold = 0.3f;
    float angularSleepingThreshold = 2.0f;
    /// Bullet keeps this one value for the whole program: the last world made sets it.
    float sleepDelay = 0.3f;
    /// Friction of all colliders, and the rolling friction of round ones (spheres, capsules), without
    /// which balls roll on forever down a pile's slopes and keep waking it.
    float friction = 0.5f;
    float rollingFriction = 0.2f;
    /// A sleeping body is woken by a body that touches it moving faster than this (m/s); slower ones
    /// rest on it as on a fixed body. 4 m/s: a prop dropped onto the field's pile from the top of the
    /// spawn height wakes what it hits; one that rolls or settles against its neighbours does not.
    float wakeSpeed = 4.0f;
    /// Rounds of the contact solver per step (Bullet's default).
    int solverIterations = 10;
};

/// What Raycast found.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsWorld : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene, const PhysicsSettings& settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The scene's world, or nullptr when it has none.
    static PhysicsWorld* Find(const Scene& scene);

    [[nodiscard]] Vector3 gravity() const;
    void SetGravity(const Vector3& gravity);
    [[nodiscard]] int maxStepsPerFrame() const;
    /// Fewer than 1 is refused (logged) and the old value kept.
    void SetMaxStepsPerFrame(int steps);
    [[nodiscard]] bool sleepingEnabled() const;
    void SetSleepingEnabled(bool enabled);

    /// Runs the fixed steps that `scaledSeconds` more of game time makes due (the physics phase calls
    /// it with the frame's delta time).
    void Advance(float scaledSeconds);
    /// One fixed step now, trigger events included.
    void Step();
    /// Fixed steps run so far.
    [[nodiscard]] int64_t stepCount() const;

    /// Colliders taking part (enabled on active objects), rigid bodies simulated, and those asleep.
    [[nodiscard]] int colliderCount() const;
    [[nodiscard]] int bodyCount() const;
    [[nodiscard]] int sleepingBodyCount() const;

    /// The nearest collider along the ray from `origin` (direction need not be unit length) within
    /// `maxDistance`, as of the last step's poses. Triggers are skipped unless `hitTriggers`.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit* hit = nullptr, bool hitTriggers = false) const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Rebuild(Collider& collider);
    void Attach(Rigidbody& body);
    void Detach(Rigidbody& body);
    void Rebuild(Rigidbody& body);
    // From a destructor that ran without the disable step: drops the component's body, nothing else.
    void Forget(Collider& collider);
    void Forget(Rigidbody& body);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
