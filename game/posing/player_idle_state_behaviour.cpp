/*
 * Picks a random entry from a list on state entry and writes it to an animator parameter.
 */
#include "game/posing/player_idle_state_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace game {

void PlayerIdleStateBehaviour::OnStateEnter(engine::Animator& animator,
                                            const engine::AnimatorStateInfo& /*stateInfo*/,
                                            int /*layerIndex*/) {
    if (m_stateIDArray.empty()) {
        animator.SetInteger(m_parametersName, 0);
        return;
    }
    const int count = static_cast<int>(m_stateIDArray.size());
    engine::Log::Info("{}", count);
    // The upper bound is exclusive, so the draw is a valid index. With {3, 7}, count is 2 and
    // index 1 selects 7.
    const int index = animator.random().Range(0, count);
    animator.SetInteger(m_parametersName, m_stateIDArray[static_cast<size_t>(index)]);
}

}  // namespace game
