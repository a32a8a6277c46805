#pragma once
// AnimatorController: the state machine an Animator plays, a data object shared by every animator that
// uses it (copies of a character share it). It declares the parameters (bool, int, float, trigger) with
// their defaults, the states (a clip, a speed, hooks), and the transitions between them.
//
// A transition fires when all its conditions hold and, when it has an exit time, once the state has
// played that many passes of its clip (normalized time >= exitTime since entry). Transitions from "any
// state" are checked first, then the current state's, each in the order added; the first that holds
// fires, one per animator step, and none while a transition is blending. A transition blends the two
// states' poses over `duration` seconds of animator time. A fired transition consumes the triggers its
// conditions use.
//
// Building is forgiving: a transition naming an unknown state, or a condition on an unknown parameter
// or of the wrong kind for its parameter, is logged and never fires. The first state added is the
// default state unless SetDefaultState names another.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_machine_behaviour.h"

namespace engine {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
/// "a bool", "an int", "a float", "a trigger": for messages.
[[nodiscard]] std::string_view ParameterTypeWord(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type;
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

/// A test on one parameter. Bool and trigger: If (true/set), IfNot (false). Int: Equals, NotEquals,
/// Greater, Less. Float: Greater, Less.
struct AnimatorCondition {
    enum class Mode { If, IfNot, Equals, NotEquals, Greater, Less };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved when added to a transition; -1: never holds

    static AnimatorCondition IsTrue(std::string name) { return {std::move(name), Mode::If, 0.0f}; }
    static AnimatorCondition IsFalse(std::string name) { return {std::move(name), Mode::IfNot, 0.0f}; }
    static AnimatorCondition Triggered(std::string name) { return {std::move(name), Mode::If, 0.0f}; }
    static AnimatorCondition IntEquals(std::string name, int v) {
        return {std::move(name), Mode::Equals, static_cast<float>(v)};
    }
    static AnimatorCondition IntNotEquals(std::string name, int v) {
        return {std::move(name), Mode::NotEquals, static_cast<float>(v)};
    }
    static AnimatorCondition IntGreater(std::string name, int v) {
        return {std::move(name), Mode::Greater, static_cast<float>(v)};
    }
    static AnimatorCondition IntLess(std::string name, int v) {
        return {std::move(name), Mode::Less, static_cast<float>(v)};
    }
    static AnimatorCondition FloatGreater(std::string name, float v) {
        return {std::move(name), Mode::Greater, v};
    }
    static AnimatorCondition FloatLess(std::string name, float v) { return {std::move(name), Mode::Less, v}; }
};

class AnimatorController;

class AnimatorTransition {
public:
    static constexpr int kAnyState = -1;

    /// Adds a condition (all must hold).
    AnimatorTransition& When(AnimatorCondition condition);
    /// Fires only once the state has played `normalizedTime` passes of its clip (1 = one full pass).
    AnimatorTransition& ExitTime(float normalizedTime);
    /// Seconds of animator time over which the two poses blend; 0 switches at once.
    AnimatorTransition& Blend(float seconds);
    /// For "any state" transitions: whether it may re-enter the state that is already playing (default no).
    AnimatorTransition& CanTransitionToSelf(bool allowed);

    [[nodiscard]] int from() const { return from_; }
    [[nodiscard]] int to() const { return to_; }
    [[nodiscard]] bool valid() const { return valid_; }
    [[nodiscard]] const std::vector<AnimatorCondition>& conditions() const { return conditions_; }
    [[nodiscard]] bool hasExitTime() const { return hasExitTime_; }
    [[nodiscard]] float exitTime() const { return exitTime_; }
    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] bool canTransitionToSelf() const { return canTransitionToSelf_; }

private:
    friend class AnimatorController;
    AnimatorTransition(AnimatorController& owner, int from, int to, bool valid)
        : owner_(&owner), from_(from), to_(to), valid_(valid) {}

    AnimatorController* owner_;
    int from_;
    int to_;
    bool valid_;
    std::vector<AnimatorCondition> conditions_;
    bool hasExitTime_ = false;
    float exitTime_ = 1.0f;
    float duration_ = 0.0f;
    bool canTransitionToSelf_ = false;
};

class AnimatorState {
public:
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AnimationClip> clip);
    /// Multiplies the animator's speed for this state.
    [[nodiscard]] float speed() const { return speed_; }
    void SetSpeed(float speed);

    /// Attaches a hook; it lives as long as the controller.
    template <typename T, typename... Args>
    T& AddBehaviour(Args&&... args) {
        auto behaviour = std::make_shared<T>(std::forward<Args>(args)...);
        T& result = *behaviour;
        behaviours_.push_back(std::move(behaviour));
        return result;
    }
    [[nodiscard]] const std::vector<std::shared_ptr<StateMachineBehaviour>>& behaviours() const {
        return behaviours_;
    }

private:
    friend class AnimatorController;
    AnimatorState(AnimatorController& owner, std::string name, std::shared_ptr<const AnimationClip> clip,
                  float speed)
        : owner_(&owner), name_(std::move(name)), clip_(std::move(clip)), speed_(speed) {}

    AnimatorController* owner_;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    float speed_;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours_;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }

    // --- parameters; a name already declared is logged and keeps its first declaration ---
    void AddBool(std::string name, bool defaultValue = false);
    void AddInteger(std::string name, int defaultValue = 0);
    void AddFloat(std::string name, float defaultValue = 0.0f);
    void AddTrigger(std::string name);
    [[nodiscard]] const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    /// Index of the parameter, or -1.
    [[nodiscard]] int FindParameter(std::string_view name) const;

    // --- states; references stay valid as more are added ---
    /// A state of that name already present is logged and returned unchanged.
    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr,
                            float speed = 1.0f);
    [[nodiscard]] int stateCount() const { return static_cast<int>(states_.size()); }
    [[nodiscard]] const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
    [[nodiscard]] AnimatorState& state(int index) { return states_[static_cast<size_t>(index)]; }
    /// Index of the state, or -1.
    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    /// False (and an error line) when there is no such state.
    bool SetDefaultState(std::string_view name);

    // --- transitions; references stay valid as more are added ---
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);
    [[nodiscard]] const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

    /// Goes up on every change of states, clips or transitions; animators rebind when it moves.
    [[nodiscard]] int revision() const { return revision_; }

private:
    friend class AnimatorTransition;
    friend class AnimatorState;
    void AddParameter(AnimatorParameter parameter);
    void Touch() { ++revision_; }

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int defaultState_ = 0;
    int revision_ = 0;
};

}  // namespace engine
