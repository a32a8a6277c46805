#pragma once
// Animator: plays an AnimatorController on its object's bones. It owns the parameter values (each
// animator its own; the controller is shared), the playing state and its time, and a blend toward the
// next state during a transition. Each animator step (from the AnimationSystem, in the animation phase
// of the frame, on scaled game time times `speed`):
//   1. a Play/CrossFade asked for since the last step takes effect (entering the default state on the
//      very first step);
//   2. the state times advance;
//   3. when no transition is blending, the first transition that holds fires (see animator_controller.h);
//      a blending one that has run its duration completes;
//   4. the pose is written: every bone any clip of the controller animates gets its local rotation
//      (and its local position when some clip keys it) from the playing clip, blended with the next
//      state's clip during a transition; a bone the playing clip does not key takes its rest pose (the
//      pose it had when the animator first bound it).
// State-entry hooks run in step 1 or 3, when their state is entered. Bones are found by humanoid bone
// name through a HumanoidRig on the same object, else by transform name under the object.
// Parameters are addressed by name; a name the controller does not declare, or of another kind, is
// logged once per name and ignored (a getter returns false / 0). With speed 0 the clip and the blend
// stand still (transitions without exit time can still fire).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<AnimatorController> controller) {
        SetController(std::move(controller));
    }
    /// A copy shares the controller, takes the parameter values and speed, and starts in the default state.
    Animator(const Animator& other);

    /// Playback speed multiplier; 0 freezes, 1 is normal.
    float speed = 1.0f;

    /// Replaces the controller: parameters go back to their defaults and the default state plays next.
    void SetController(std::shared_ptr<AnimatorController> controller);
    [[nodiscard]] const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

    // --- parameters ---
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name) const;
    /// A trigger stays set until a transition that tests it fires, or until ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // --- states ---
    /// Switches to the state at the next step, at `normalizedTime`, without a blend. Unknown names log.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    /// Blends into the state over `seconds` from the next step. Unknown names log.
    void CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0.0f);
    /// The playing state (during a transition, the one being left). Before the first step: the default state.
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    /// The state being blended into; stateIndex -1 when no transition is blending.
    [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo() const;
    [[nodiscard]] bool IsInTransition() const { return next_ >= 0; }
    /// The first hook of type T attached to any state of the controller, or nullptr.
    template <typename T>
    [[nodiscard]] T* GetBehaviour() const {
        if (!controller_) return nullptr;
        for (int s = 0; s < controller_->stateCount(); ++s)
            for (const auto& b : controller_->state(s).behaviours())
                if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
        return nullptr;
    }

    /// One animator step of `deltaTime` seconds (before `speed`). The AnimationSystem calls it each frame;
    /// tests and tools may call it directly.
    void Step(float deltaTime);
    /// Finds the bones again (after the hierarchy changed); rest poses already remembered are kept.
    void Rebind();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;  // reads the creation stamp
    struct ParameterValue {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    struct BoundBone {
        Ref<Transform> transform;
        BonePose rest;
        bool positionKeyed = false;
    };

    // The value of parameter `name` of kind `type`, or nullptr (logged once per name).
    ParameterValue* Parameter(std::string_view name, AnimatorParameterType type) const;
    void ReportOnce(std::string key, std::string_view message) const;
    void SyncParameters() const;
    void Bind();
    void EnsureBound();
    [[nodiscard]] AnimatorStateInfo Info(int state, float time) const;
    [[nodiscard]] float StateLength(int state) const;
    [[nodiscard]] bool Holds(const AnimatorTransition& transition) const;
    void Consume(const AnimatorTransition& transition);
    void Begin(int state, float time, float blendSeconds);
    void RunEnterHooks(int state, float time);
    void RunExitHooks(int state, float time);
    void SamplePose(int state, float time, std::vector<BonePose>& pose) const;
    void WritePose();

    std::shared_ptr<AnimatorController> controller_;
    int boundRevision_ = -1;
    mutable std::vector<ParameterValue> values_;  // grows with the controller's parameters
    mutable std::vector<std::string> reported_;   // names already logged
    std::vector<BoundBone> bones_;
    std::vector<std::vector<int>> clipBones_;  // per state: curve index -> bone index (-1: not found)
    std::vector<BonePose> pose_;
    std::vector<BonePose> nextPose_;

    int current_ = -1;          // -1 until the first step
    float currentTime_ = 0.0f;  // seconds of clip time since entry (not wrapped)
    int next_ = -1;
    float nextTime_ = 0.0f;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 0.0f;
    int pendingState_ = -1;
    float pendingNormalizedTime_ = 0.0f;
    float pendingBlend_ = 0.0f;
    uint64_t stamp_ = 0;
};

}  // namespace engine
