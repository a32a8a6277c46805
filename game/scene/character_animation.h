#pragma once
// The character's animator controller, written in code from the key poses in scene_values::anim.
//
// States and what sends the animator there (the parameters are the game's: "isDroop", "isStaticIdle",
// "IdleState"):
//   Idle        the standing idle (default). Its entry hook, PlayerIdleStateBehaviour, sets
//               "IdleState" to a random variant; after one pass the idle goes on to that variant:
//   IdleSway    "IdleState" 0, then back to Idle (and a new variant);
//   IdleLook    "IdleState" 1, then back to Idle;
//   StaticIdle  "isStaticIdle" while not "isDroop": the still pose the limbs are posed from;
//   Droop       "isDroop": the limp hang while the elevator carries the character. It wins over the
//               still pose, as the drop sets both.
// Leaving StaticIdle or Droop when both bools are off goes back to Idle.
#include <memory>

#include "engine/anim/animator_controller.h"

namespace game {

[[nodiscard]] std::shared_ptr<engine::AnimatorController> MakeCharacterController();

}  // namespace game
