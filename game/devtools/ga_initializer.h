#pragma once
// GAInitializer: marks the first run. Before its first frame it writes "FirstInitGAPrefKey" as 1 when
// the stored value is 0 or absent; any other stored value is left alone. Nothing in the game reads it.
#include "game/core/game_component.h"

namespace game {

class GAInitializer : public GameComponent {
protected:
    void Start() override;
};

}  // namespace game
