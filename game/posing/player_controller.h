#pragma once
// PlayerController: on the character; it has no behaviour of its own.
#include "game/core/game_component.h"

namespace game {

class PlayerController : public GameComponent {};

}  // namespace game
