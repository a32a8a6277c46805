#pragma once
// TriggerReceiver: what a component implements to hear about trigger contacts. When a trigger
// collider starts or stops overlapping another collider, every enabled component on an active object
// of BOTH sides that implements this interface is told, after the physics step, with the collider of
// the other side. A collider that is disabled, deactivated or destroyed while overlapping sends no exit
// and takes part in no enter or exit afterwards (the behaviour level designers know from Unity).
namespace engine {

class Collider;

class TriggerReceiver {
public:
    virtual ~TriggerReceiver() = default;
    /// `other` started overlapping (one of the two is a trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    /// `other` stopped overlapping.
    virtual void OnTriggerExit(Collider& /*other*/) {}
};

}  // namespace engine
