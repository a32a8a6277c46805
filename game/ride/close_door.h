#pragma once
// CloseDoor: an object that goes away by itself, one second (game time) after its first frame.
#include "game/core/game_component.h"

namespace game {

class CloseDoor : public GameComponent {
public:
    CloseDoor();

    /// Deactivates its own object ("Close", 1 s after the first frame).
    void Close();

protected:
    void Start() override;
};

}  // namespace game
