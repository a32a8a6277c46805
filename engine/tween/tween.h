#pragma once
// Tween handles and targets. A Tween (or Sequence) is a small value that names one tween of a
// TweenService; it turns inert when that tween has completed or been killed, so keeping one around is
// safe (its calls then do nothing). Setters return the handle for chaining:
//   tweens.Scale(transform(), 1.2f, 0.2f).SetEase(Ease::OutBack).OnComplete([this] { ... });
// A handle must not outlive its scene. Options may be set until the tween first runs; callbacks are
// std::function set once, never per frame.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/tween/ease.h"

namespace engine {

class Component;
class TweenService;

/// Restart: every pass runs start → end. Yoyo: passes alternate start → end, end → start, so an
/// even count ends where it began.
enum class LoopType : uint8_t { Restart, Yoyo };

/// What KillTarget and IsTweening look tweens up by. An object and its transform are one target; a
/// component is a target of its own. A tween whose target is destroyed is dropped silently.
class TweenTarget {
public:
    TweenTarget(const GameObject& object)  // NOLINT(google-explicit-constructor)
        : id_(&object), life_(object.lifeToken().Watch()) {}
    TweenTarget(const Transform& transform)  // NOLINT(google-explicit-constructor)
        : TweenTarget(transform.gameObject()) {}
    TweenTarget(const Component& component)  // NOLINT(google-explicit-constructor)
        : id_(&component), component_(&component), life_(component.lifeToken().Watch()) {}

    [[nodiscard]] const void* id() const { return id_; }
    /// The component when the target is one (named in the log when a callback throws), else null.
    [[nodiscard]] const Component* component() const { return component_; }
    [[nodiscard]] bool alive() const { return !life_.expired(); }
    [[nodiscard]] const std::weak_ptr<char>& life() const { return life_; }

private:
    const void* id_;
    const Component* component_ = nullptr;
    std::weak_ptr<char> life_;
};

class Tween {
public:
    /// An empty handle: every call does nothing.
    Tween() = default;

    Tween& SetEase(Ease ease);
    /// `count` passes (-1: endless; 0 is taken as 1). Not on a tween inside a sequence.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Seconds of game time before it starts (its start value is read when the delay is over).
    Tween& SetDelay(float seconds);
    /// The target KillTarget and IsTweening find it by; the tween also dies with it.
    Tween& SetTarget(const TweenTarget& target);
    /// After each step that sets its value, completion step included.
    Tween& OnUpdate(std::function<void()> step);
    /// Once, when it reaches its end (by time or by Complete); never when killed without completing.
    Tween& OnComplete(std::function<void()> step);

    /// Stops it; with `complete` it first jumps to its end value and runs its completion step.
    void Kill(bool complete = false);
    /// Jumps to the end value and runs the completion step (an endless tween finishes its pass).
    void Complete();
    /// True from creation until it completes or is killed (a tween inside a sequence: while its
    /// sequence is).
    [[nodiscard]] bool IsActive() const;

protected:
    friend class TweenService;
    Tween(TweenService* service, uint32_t index, uint32_t generation)
        : service_(service), index_(index), generation_(generation) {}

    TweenService* service_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

/// A timeline of tweens, pauses and callbacks, run as one tween. Items go in until the sequence first
/// runs; a tween put in is owned by the sequence from then on (kill or complete the sequence, not it).
/// A tween's delay becomes a pause before it. Sequences cannot nest.
class Sequence : public Tween {
public:
    Sequence() = default;

    /// After everything added so far.
    Sequence& Append(Tween tween);
    /// At the same time as the last item added.
    Sequence& Join(Tween tween);
    /// At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> step);
    Sequence& InsertCallback(float time, std::function<void()> step);

    // The options of Tween, returning the sequence. SetEase shapes the whole timeline (default Linear).
    Sequence& SetEase(Ease ease);
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetDelay(float seconds);
    Sequence& SetTarget(const TweenTarget& target);
    Sequence& OnUpdate(std::function<void()> step);
    Sequence& OnComplete(std::function<void()> step);

private:
    friend class TweenService;
    Sequence(TweenService* service, uint32_t index, uint32_t generation)
        : Tween(service, index, generation) {}
};

}  // namespace engine
