/*
 * Plays a controller's states onto bone transforms. Setters store parameter values and Play or
 * CrossFade stores a request; Step acts on them, advancing time, picking a transition and writing
 * the pose. Binding resolves bone names to indices when the controller's revision differs from the
 * bound one, so sampling goes from curve index to bone index, which selects the rest pose, the
 * sampled poses and the transform alike. Hooks run in the middle of a step and may replace the
 * controller, so Step checks for that before it goes on using state indices.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/pose_math.h"
#include "engine/core/game_object.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Depth first, a parent before its children; with duplicate names the first one met wins.
Transform* FindSelfOrBelow(Transform& from, std::string_view name) {
    if (from.gameObject().name() == name) return &from;
    for (Transform* child : from.children())
        if (Transform* found = FindSelfOrBelow(*child, name)) return found;
    return nullptr;
}

}  // namespace

// Bones, playing state, pending request and stamp keep their initial values, so the copy binds its
// own transforms on its first step and gets its own stamp in Awake.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), controller_(other.controller_), values_(other.values_) {}

// Drops the old state without running its exit hooks. The bound bones stay until the next bind,
// which takes their rest poses over.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    SyncParameters();
    // Forces a bind on the next step even if the new controller has the same revision number as
    // the old one.
    boundRevision_ = -1;
    current_ = -1;
    currentTime_ = 0.0f;
    next_ = -1;
    pendingState_ = -1;
}

// Only appends, so values already set survive when the controller gains parameters: with 2 values
// and 3 declared, just the third is added, at its default. Values and declarations share their
// indices.
void Animator::SyncParameters() const {
    if (!controller_) return;
    const auto& declared = controller_->parameters();
    while (values_.size() < declared.size()) {
        const AnimatorParameter& p = declared[values_.size()];
        values_.push_back({p.defaultBool, p.defaultInt, p.defaultFloat});
    }
}

// The key decides what counts as a repeat, not the message. Prefixes such as "state:" and "bone:"
// keep a state and a parameter of the same name apart.
void Animator::ReportOnce(std::string key, std::string_view message) const {
    if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return;
    reported_.push_back(std::move(key));
    Log::Error("Animator on '{}': {}", gameObject().name(), message);
}

// The pointer leads into values_ and may dangle once that vector grows, so callers use it at once
// and do not keep it.
Animator::ParameterValue* Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) {
        ReportOnce(std::string(name), fmt::format("no controller; parameter '{}' is ignored", name));
        return nullptr;
    }
    SyncParameters();
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        ReportOnce(std::string(name), fmt::format("parameter '{}' does not exist", name));
        return nullptr;
    }
    const AnimatorParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        // The kind asked for is part of the key: a float parameter read as a bool and later as an
        // int is logged once for each.
        ReportOnce(fmt::format("{}#{}", name, static_cast<int>(type)),
                   fmt::format("parameter '{}' is {}, not {}", name, ParameterTypeWord(actual),
                               ParameterTypeWord(type)));
        return nullptr;
    }
    return &values_[static_cast<size_t>(index)];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Bool)) p->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorParameterType::Bool);
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Int)) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorParameterType::Int);
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Float)) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* p = Parameter(name, AnimatorParameterType::Float);
    return p ? p->f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    // Triggers share the bool field; what sets them apart is that Consume clears them.
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = Parameter(name, AnimatorParameterType::Trigger)) p->b = false;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    CrossFade(stateName, 0.0f, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    const int index = controller_ ? controller_->FindState(stateName) : -1;
    if (index < 0) {
        ReportOnce(fmt::format("state:{}", stateName), fmt::format("no state '{}' to play", stateName));
        return;
    }
    // There is one request slot, so a second call before the next step replaces the first. Times
    // that are negative or not finite become 0, but a normalized time above 1 is kept.
    pendingState_ = index;
    pendingNormalizedTime_ = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
    pendingBlend_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

// Gives 0 for a state without a clip or with an empty one; callers that divide or scale by it use
// 1 second instead.
float Animator::StateLength(int state) const {
    const auto& clip = controller_->state(state).clip();
    return clip ? clip->length() : 0.0f;
}

AnimatorStateInfo Animator::Info(int state, float time) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0 || state >= controller_->stateCount()) return info;
    const AnimatorState& s = controller_->state(state);
    const float length = StateLength(state);
    info.name = s.name();
    info.stateIndex = state;
    info.length = length;
    // A state without a clip (or an empty one) counts one pass per second.
    info.normalizedTime = time / (length > 0.0f ? length : 1.0f);
    info.speed = s.speed();
    info.loop = s.clip() && s.clip()->loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (current_ < 0) return Info(controller_ ? controller_->defaultState() : -1, 0.0f);
    return Info(current_, currentTime_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    return next_ >= 0 ? Info(next_, nextTime_) : AnimatorStateInfo{};
}

void Animator::Rebind() {
    boundRevision_ = -1;
    EnsureBound();
}

void Animator::EnsureBound() {
    if (controller_ && boundRevision_ != controller_->revision()) Bind();
}

// Builds the new bone list in a local while bones_ still holds the old one, because the old rest
// poses are read from it. Curves that lead to the same transform, in one clip or in several, share
// one bone index.
void Animator::Bind() {
    boundRevision_ = controller_->revision();
    SyncParameters();
    const HumanoidRig* rig = GetComponent<HumanoidRig>();
    std::vector<BoundBone> bones;
    clipBones_.assign(static_cast<size_t>(controller_->stateCount()), {});
    auto boneIndex = [&](Transform* t) -> int {
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i].transform.get() == t) return static_cast<int>(i);
        // The current local pose serves as rest pose only on the first bind. On a later bind the
        // transform may already hold an animated pose, hence the copy from the old entry.
        BoundBone bone{t, {t->localPosition(), t->localRotation()}, false};
        for (const BoundBone& old : bones_)  // a bone bound before keeps the rest pose it had then
            if (old.transform.get() == t) bone.rest = old.rest;
        bones.push_back(bone);
        return static_cast<int>(bones.size() - 1);
    };
    for (int s = 0; s < controller_->stateCount(); ++s) {
        const auto& clip = controller_->state(s).clip();
        if (!clip) continue;
        auto& map = clipBones_[static_cast<size_t>(s)];
        for (const BoneCurve& curve : clip->curves()) {
            Transform* t = nullptr;
            // The humanoid name needs a rig on this object; without one, or when the rig returns
            // no bone, the transform name is tried.
            if (const auto human = HumanBoneFromName(curve.bone); human && rig) t = rig->GetBone(*human);
            if (!t) t = FindSelfOrBelow(transform(), curve.bone);
            if (!t) {
                ReportOnce(fmt::format("bone:{}", curve.bone),
                           fmt::format("clip '{}' animates '{}', which is not in the character; ignored",
                                       clip->name(), curve.bone));
                // A curve without a bone still takes a slot, since SamplePose pairs curves and map
                // entries by position.
                map.push_back(-1);
                continue;
            }
            const int index = boneIndex(t);
            // One clip that keys the position is enough for the whole controller. In states that
            // do not key it, the bone is then put back to its rest position.
            if (!curve.positions.empty()) bones[static_cast<size_t>(index)].positionKeyed = true;
            map.push_back(index);
        }
    }
    bones_ = std::move(bones);
    pose_.assign(bones_.size(), {});
    nextPose_.assign(bones_.size(), {});
}

// All conditions must hold together, and a valid transition with neither conditions nor an exit
// time holds at once.
bool Animator::Holds(const AnimatorTransition& transition) const {
    if (!transition.valid()) return false;
    for (const AnimatorCondition& c : transition.conditions()) {
        if (c.parameterIndex < 0) return false;
        const ParameterValue& v = values_[static_cast<size_t>(c.parameterIndex)];
        const AnimatorParameterType type =
            controller_->parameters()[static_cast<size_t>(c.parameterIndex)].type;
        using Mode = AnimatorCondition::Mode;
        bool holds = false;
        if (type == AnimatorParameterType::Float) {
            holds = c.mode == Mode::Greater ? v.f > c.threshold : v.f < c.threshold;
        } else if (type == AnimatorParameterType::Int) {
            // Thresholds are stored as floats and rounded for integer parameters, so 2.6 compares
            // as 3.
            const int threshold = static_cast<int>(std::lround(c.threshold));
            switch (c.mode) {
                case Mode::Equals:
                    holds = v.i == threshold;
                    break;
                case Mode::NotEquals:
                    holds = v.i != threshold;
                    break;
                case Mode::Greater:
                    holds = v.i > threshold;
                    break;
                case Mode::Less:
                    holds = v.i < threshold;
                    break;
                default:
                    break;
            }
        } else {
            holds = c.mode == Mode::If ? v.b : !v.b;
        }
        if (!holds) return false;
    }
    // Compared with unwrapped time: an exit time of 0.75 on a 2 s clip is met from 1.5 s on and
    // stays met in later loops.
    if (transition.hasExitTime()) {
        const float length = StateLength(current_);
        if (currentTime_ / (length > 0.0f ? length : 1.0f) < transition.exitTime()) return false;
    }
    return true;
}

// Clears just the triggers this transition tests; others stay set for a later transition.
void Animator::Consume(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions())
        if (c.parameterIndex >= 0 && controller_->parameters()[static_cast<size_t>(c.parameterIndex)].type ==
                                         AnimatorParameterType::Trigger)
            values_[static_cast<size_t>(c.parameterIndex)].b = false;
}

void Animator::RunEnterHooks(int state, float time) {
    const AnimatorStateInfo info = Info(state, time);
    const auto& behaviours = controller_->state(state).behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {  // by index: a hook may attach more hooks
        // The shared pointer is copied because a hook that attaches another may reallocate the
        // list while it runs.
        const std::shared_ptr<StateMachineBehaviour> hook = behaviours[i];
        Guard(this, "OnStateEnter", [&] { hook->OnStateEnter(*this, info, 0); });
    }
}

void Animator::RunExitHooks(int state, float time) {
    const AnimatorStateInfo info = Info(state, time);
    const auto& behaviours = controller_->state(state).behaviours();
    for (size_t i = 0; i < behaviours.size(); ++i) {
        const std::shared_ptr<StateMachineBehaviour> hook = behaviours[i];
        Guard(this, "OnStateExit", [&] { hook->OnStateExit(*this, info, 0); });
    }
}

// Enters `state` at clip time `time`: at once without a blend, else as the target of a blend.
void Animator::Begin(int state, float time, float blendSeconds) {
    // If A is blending into B and C is entered at once, B's exit hooks run first, then A's, then
    // C's enter hooks. If C comes with a blend, A stays current and blends into C.
    if (next_ >= 0) {  // a blend in progress is cut short: its target is left too
        const int cut = next_;
        // Cleared before the hooks, so IsInTransition already returns false inside them.
        next_ = -1;
        RunExitHooks(cut, nextTime_);
    }
    if (blendSeconds > 0.0f && current_ >= 0) {
        // The state being left stays current while the blend lasts; its exit hooks wait until Step
        // completes the blend.
        next_ = state;
        nextTime_ = time;
        blendElapsed_ = 0.0f;
        blendDuration_ = blendSeconds;
        RunEnterHooks(state, time);
        return;
    }
    // The old state is kept in locals because the members change before the hooks run: a hook that
    // asks for the current state gets the new one.
    const int left = current_;
    const float leftTime = currentTime_;
    current_ = state;
    currentTime_ = time;
    if (left >= 0) RunExitHooks(left, leftTime);
    RunEnterHooks(state, time);
}

void Animator::Step(float deltaTime) {
    if (!controller_ || controller_->stateCount() == 0) return;
    EnsureBound();
    // A hook may replace the controller: keep this one alive and stop the step when that happens.
    const std::shared_ptr<AnimatorController> playing = controller_;
    // A delta or speed that is not finite counts as no time passing. A negative speed plays
    // backwards, and the state times stop at 0.
    const float dt = std::isfinite(deltaTime) && std::isfinite(speed) ? deltaTime * speed : 0.0f;

    // 1. a requested state, or the default state on the first step
    if (pendingState_ >= 0) {
        const int state = pendingState_;
        // Cleared before Begin, so a Play or CrossFade made inside a hook is kept for the next
        // step.
        pendingState_ = -1;
        const float length = StateLength(state);
        // Turns normalized time into seconds: 0.5 enters a 2 s clip at 1 s.
        Begin(state, pendingNormalizedTime_ * (length > 0.0f ? length : 1.0f), pendingBlend_);
    } else if (current_ < 0) {
        Begin(controller_->defaultState(), 0.0f, 0.0f);
    }
    // SetController in a hook resets current_ to -1, which must not be used as a state index
    // below.
    if (controller_ != playing || current_ < 0) return;

    // 2. time
    currentTime_ = std::max(0.0f, currentTime_ + dt * controller_->state(current_).speed());
    if (next_ >= 0) {
        nextTime_ = std::max(0.0f, nextTime_ + dt * controller_->state(next_).speed());
        // The blend runs on the animator's speed alone, not the state's, and the absolute value
        // lets it finish when playing backwards.
        blendElapsed_ += std::abs(dt);
    }

    // 3. transitions
    if (next_ >= 0) {
        // The target carries on from its own time, so its clip does not jump, and its enter hooks
        // are not run again because Begin ran them when the blend started. New transitions are not
        // tested until the next step.
        if (blendElapsed_ >= blendDuration_) {
            const int left = current_;
            const float leftTime = currentTime_;
            current_ = next_;
            currentTime_ = nextTime_;
            next_ = -1;
            RunExitHooks(left, leftTime);
        }
    } else {
        const auto& transitions = controller_->transitions();
        const AnimatorTransition* fired = nullptr;
        // Two passes let an any-state transition win even when it is listed later; within a pass
        // the list order decides.
        for (int pass = 0; pass < 2 && !fired; ++pass) {  // any state first, then the current state's
            for (const AnimatorTransition& t : transitions) {
                const bool fromAny = t.from() == AnimatorTransition::kAnyState;
                if (pass == 0 ? !fromAny : t.from() != current_) continue;
                // Without this an any-state transition whose conditions stay true would restart
                // its own target over and over.
                if (fromAny && t.to() == current_ && !t.canTransitionToSelf()) continue;
                if (Holds(t)) {
                    fired = &t;
                    break;
                }
            }
        }
        if (fired) {
            // Triggers are cleared before Begin runs the hooks, so a trigger set again by a hook
            // is not lost.
            Consume(*fired);
            Begin(fired->to(), 0.0f, fired->duration());
        }
    }
    if (controller_ != playing) return;

    // 4. pose
    if (current_ >= 0) WritePose();
}

void Animator::SamplePose(int state, float time, std::vector<BonePose>& pose) const {
    // Starting from the rest pose gives a value to bones and channels that this state's clip does
    // not key.
    for (size_t i = 0; i < bones_.size(); ++i) pose[i] = bones_[i].rest;
    const auto& clip = controller_->state(state).clip();
    if (!clip || static_cast<size_t>(state) >= clipBones_.size()) return;
    const auto& map = clipBones_[static_cast<size_t>(state)];
    const float clipTime = clip->WrapTime(time);
    const auto& curves = clip->curves();
    // The bound on map covers a clip that gained curves after the bind; the extra ones are ignored
    // until the next bind.
    for (size_t c = 0; c < curves.size() && c < map.size(); ++c) {
        if (map[c] < 0) continue;
        BonePose& p = pose[static_cast<size_t>(map[c])];
        (void)clip->SampleRotation(curves[c], clipTime, p.localRotation);
        (void)clip->SamplePosition(curves[c], clipTime, p.localPosition);
    }
}

void Animator::WritePose() {
    SamplePose(current_, currentTime_, pose_);
    if (next_ >= 0) {
        SamplePose(next_, nextTime_, nextPose_);
        // The weight rises linearly from 0 to 1: 0.1 s into a 0.4 s blend gives 0.25.
        const float w = blendDuration_ > 0.0f ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
        for (size_t i = 0; i < pose_.size(); ++i) {
            pose_[i].localRotation = SlerpShortest(pose_[i].localRotation, nextPose_[i].localRotation, w);
            pose_[i].localPosition = Lerp(pose_[i].localPosition, nextPose_[i].localPosition, w);
        }
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i].transform.get();
        // The transform may have gone since the bind; its slot stays so that the indices still
        // match.
        if (!t) continue;
        t->SetLocalRotation(pose_[i].localRotation);
        // A bone whose position no clip keys keeps whatever local position other code gave it.
        if (bones_[i].positionKeyed) t->SetLocalPosition(pose_[i].localPosition);
    }
}

void Animator::Awake() {
    // OnEnable passes this stamp to the system, so it has to be taken first.
    stamp_ = NextAnimationCreationStamp();
}

void Animator::OnEnable() {
    // Without the service nothing is registered; a system added later finds this animator by its
    // nonzero stamp.
    if (auto* system = scene().GetService<AnimationSystem>()) system->Add(*this, stamp_);
}

void Animator::OnDisable() {
    if (auto* system = scene().GetService<AnimationSystem>()) system->Remove(*this);
}

void Animator::OnDestroy() {
    // The system holds raw pointers, so the entry must go before the animator does. Removing one
    // that has already left does nothing.
    if (auto* system = scene().GetService<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
