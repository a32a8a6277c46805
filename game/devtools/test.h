#pragma once
// Test: a probe that writes its object's world position to the log every frame. Only tests place it.
#include "game/core/game_component.h"

namespace game {

class Test : public GameComponent {
protected:
    void Update() override;
};

}  // namespace game
