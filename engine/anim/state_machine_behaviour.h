#pragma once
// Hooks attached to an animator state, and what they are told about the state. The animator has one
// layer, index 0. A hook's steps run inside the animator's step (the animation phase of the frame); a
// throw out of one is logged and the animator goes on.
#include <string_view>

namespace engine {

class Animator;

/// The playing state of an animator.
struct AnimatorStateInfo {
    std::string_view name;     // the state's name (valid while the controller lives)
    int stateIndex = -1;       // index in the controller, -1 when no state is playing
    float normalizedTime = 0;  // play time over the clip's length: 0 at entry, 1 after one pass, 2.5 ...
    float length = 0;          // the clip's length in seconds
    float speed = 1;           // the state's own speed (the animator's speed multiplies it)
    bool loop = false;
    [[nodiscard]] bool IsName(std::string_view stateName) const { return name == stateName; }
};

/// Base of state hooks. One instance per state, shared by every animator that plays the controller.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// When `animator` enters the state: at the start of the transition into it, or on Play.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layerIndex*/) {}
    /// When `animator` has left the state: at the end of the transition out of it, or on Play.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/) {
    }
};

}  // namespace engine
