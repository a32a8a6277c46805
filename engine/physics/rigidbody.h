#pragma once
// Rigidbody: makes its object's collider (the first enabled one on the same object) a simulated body.
// Units: kilograms, metres per second, radians per second.
// - Dynamic (the default): moved by gravity and contacts; after each physics step it writes its world
//   pose to its transform (as a local pose under whatever parent it has). A transform moved by game
//   code teleports the body there before the next step.
// - Kinematic: moved only by its transform (however its parents move), pushing dynamic bodies.
// Every setting can change at run time: a kinematic body made dynamic falls from where it is, one
// without gravity floats. Without a collider the body still moves (it touches nothing).
// A body at rest falls asleep and costs little; a contact, a push or WakeUp wakes it.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class PhysicsWorld;
struct PhysicsBody;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    /// Copies the settings and the velocity; the copy is in no world until it is enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    [[nodiscard]] float mass() const { return mass_; }
    /// A mass that is not a positive finite number is refused (logged) and the old one kept.
    void SetMass(float kilograms);
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool gravity);
    /// Share of the speed lost per second, 0 to 1 (linear and angular).
    [[nodiscard]] float drag() const { return drag_; }
    void SetDrag(float drag);
    [[nodiscard]] float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    /// The body's velocity; a kinematic body reports how fast its transform moved it last step.
    [[nodiscard]] Vector3 velocity() const;
    /// Sets a dynamic body's velocity and wakes it; kept for later on a kinematic body.
    void SetVelocity(const Vector3& metresPerSecond);
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& radiansPerSecond);
    /// A force for the next physics step (dynamic bodies), in newtons, through the centre of mass.
    void AddForce(const Vector3& newtons);

    /// Puts the body to sleep now (it stays asleep until something touches it or WakeUp).
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;
    /// True while the body is simulated (the component enabled on an active object, with a world).
    [[nodiscard]] bool inWorld() const { return body_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged();

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
    bool registered_ = false;
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vector3 velocity_{0.0f};  // kept while out of the world
    Vector3 angularVelocity_{0.0f};
};

}  // namespace engine
