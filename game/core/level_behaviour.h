#pragma once
// LevelBehaviour: the component on the root of every level layout. It times the level while the level
// manager plays one. Level-specific behaviours derive from it and extend its steps.
#include "game/core/game_component.h"

namespace game {

class LevelBehaviour : public GameComponent {
public:
    /// Seconds of game time played with this layout shown.
    float playTimer = 0.0f;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
