#pragma once
// InEdit: sets the application's target frame rate to 60 frames a second when it is created.
#include "game/core/game_component.h"

namespace game {

class InEdit : public GameComponent {
public:
    static constexpr int kTargetFrameRate = 60;

protected:
    void Awake() override;
};

}  // namespace game
