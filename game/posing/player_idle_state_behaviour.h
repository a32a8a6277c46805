#pragma once
// PlayerIdleStateBehaviour: a hook on the character's idle animation state. Each time the animator
// enters the state it picks one of the idle variants at random (the scene's seeded Random, so a run
// with a seed repeats itself) and sets the integer animator parameter that selects it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/state_machine_behaviour.h"

namespace game {

class PlayerIdleStateBehaviour : public engine::StateMachineBehaviour {
public:
    /// The integer animator parameter that selects the idle variant.
    std::string m_parametersName = "IdleState";
    /// The variant numbers to choose from.
    std::vector<int32_t> m_stateIDArray{0, 1};

    /// With no variants sets the parameter to 0; otherwise logs the number of variants (a bare
    /// number) and sets the parameter to a variant drawn uniformly.
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
};

}  // namespace game
