/*
 * Builds the data that animators play: parameters, states and transitions, linked to each other by
 * index. Names are resolved once, at the moment of each call, so parameters must be declared
 * before the conditions that test them, and states before the transitions that join them. A bad
 * name is logged and the entry is kept in a form that cannot fire, so chained calls still have an
 * object to work on. Edits that matter to a bound animator end in Touch(), which moves the shared
 * revision forward.
 */
#include "engine/anim/animator_controller.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

std::string_view ParameterTypeWord(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "a bool";
        case AnimatorParameterType::Int:
            return "an int";
        case AnimatorParameterType::Float:
            return "a float";
        case AnimatorParameterType::Trigger:
            return "a trigger";
    }
    return "?";
}

namespace {

// Bools and triggers take only If and IfNot, ints take the four comparisons, and floats take only
// Greater and Less, so an equality test on a float is refused.
bool ModeFits(AnimatorCondition::Mode mode, AnimatorParameterType type) {
    using Mode = AnimatorCondition::Mode;
    switch (type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            return mode == Mode::If || mode == Mode::IfNot;
        case AnimatorParameterType::Int:
            return mode != Mode::If && mode != Mode::IfNot;
        case AnimatorParameterType::Float:
            return mode == Mode::Greater || mode == Mode::Less;
    }
    return false;
}

}  // namespace

AnimatorTransition& AnimatorTransition::When(AnimatorCondition condition) {
    const int index = owner_->FindParameter(condition.parameter);
    // Discards any index the caller put in the condition; only the checks below may set one.
    condition.parameterIndex = -1;
    if (index < 0) {
        Log::Error("animator controller '{}': a transition tests unknown parameter '{}'; it never fires",
                   owner_->name(), condition.parameter);
    } else if (const AnimatorParameter& p = owner_->parameters()[static_cast<size_t>(index)];
               !ModeFits(condition.mode, p.type)) {
        Log::Error(
            "animator controller '{}': parameter '{}' is {} and cannot be tested that way; "
            "the transition never fires",
            owner_->name(), condition.parameter, ParameterTypeWord(p.type));
    } else {
        condition.parameterIndex = index;
    }
    // A refused condition is stored too, still with index -1. Dropping it would leave the
    // transition with fewer tests, and it could then fire when the remaining ones hold.
    conditions_.push_back(std::move(condition));
    owner_->Touch();
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime_ = true;
    // Negative, infinite and NaN times become 0, yet the transition still counts as having an exit
    // time.
    exitTime_ = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f;
    owner_->Touch();
    return *this;
}

AnimatorTransition& AnimatorTransition::Blend(float seconds) {
    duration_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    owner_->Touch();
    return *this;
}

AnimatorTransition& AnimatorTransition::CanTransitionToSelf(bool allowed) {
    canTransitionToSelf_ = allowed;
    owner_->Touch();
    return *this;
}

void AnimatorState::SetClip(std::shared_ptr<const AnimationClip> clip) {
    clip_ = std::move(clip);
    owner_->Touch();
}

void AnimatorState::SetSpeed(float speed) {
    // Zero and negative speeds are kept; only non-finite ones become 1. Unlike SetClip, this does
    // not move the revision.
    speed_ = std::isfinite(speed) ? speed : 1.0f;
}

void AnimatorController::AddParameter(AnimatorParameter parameter) {
    // The lookup ignores the type, so a bool and a float cannot share a name either.
    if (FindParameter(parameter.name) >= 0) {
        Log::Error("animator controller '{}': parameter '{}' is declared twice; the first declaration stays",
                   name_, parameter.name);
        return;
    }
    parameters_.push_back(std::move(parameter));
    Touch();
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    // The three values after the type fill the bool, int and float defaults in that order; only
    // the one matching the type carries the caller's value.
    AddParameter({std::move(name), AnimatorParameterType::Bool, defaultValue, 0, 0.0f});
}
void AnimatorController::AddInteger(std::string name, int defaultValue) {
    AddParameter({std::move(name), AnimatorParameterType::Int, false, defaultValue, 0.0f});
}
void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AddParameter({std::move(name), AnimatorParameterType::Float, false, 0, defaultValue});
}
void AnimatorController::AddTrigger(std::string name) {
    AddParameter({std::move(name), AnimatorParameterType::Trigger, false, 0, 0.0f});
}

// Parameters are only ever appended, so an index handed out here, and stored in conditions, stays
// right.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                            float speed) {
    // On a duplicate name the clip and speed passed in are dropped, and the caller gets the first
    // state to go on configuring.
    if (const int existing = FindState(name); existing >= 0) {
        Log::Error("animator controller '{}': state '{}' is added twice; the first one stays", name_, name);
        return states_[static_cast<size_t>(existing)];
    }
    // Growing a deque at its end leaves references to its elements valid, which a vector would
    // not. The state is built here because its constructor is private and open to this class as a
    // friend.
    states_.push_back(
        AnimatorState(*this, std::move(name), std::move(clip), std::isfinite(speed) ? speed : 1.0f));
    Touch();
    return states_.back();
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name() == name) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int index = FindState(name);
    if (index < 0) {
        Log::Error("animator controller '{}': no state '{}' to start in", name_, name);
        return false;
    }
    defaultState_ = index;
    Touch();
    return true;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    const int fromIndex = FindState(from);
    const int toIndex = FindState(to);
    // FindState's -1 for an unknown source equals kAnyState, so the index alone would make a
    // misspelled source look like an any-state transition. The valid flag tells the two apart.
    const bool valid = fromIndex >= 0 && toIndex >= 0;
    if (!valid)
        Log::Error(
            "animator controller '{}': transition from '{}' to '{}' names an unknown state; it never fires",
            name_, from, to);
    transitions_.push_back(AnimatorTransition(*this, fromIndex, toIndex, valid));
    Touch();
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    const int toIndex = FindState(to);
    const bool valid = toIndex >= 0;
    if (!valid)
        Log::Error(
            "animator controller '{}': transition from any state to unknown state '{}'; it never fires",
            name_, to);
    transitions_.push_back(AnimatorTransition(*this, AnimatorTransition::kAnyState, toIndex, valid));
    Touch();
    return transitions_.back();
}

}  // namespace engine
