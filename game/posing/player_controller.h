#pragma once
// PlayerController: on the character; it has no behaviour of its own.
#include "engine/core/component.h"

namespace game {

class PlayerController : public engine::Component {};

}  // namespace game
