#pragma once
// The level label: "Level " and the stored current level ("NowLevel", 1 when absent), written once
// before its first frame and never updated afterwards.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"

namespace game {

class LevelText : public GameComponent {
public:
    LevelText();
    // Set by the code before the first frame.
    engine::Ref<engine::Text> levelText;
    int32_t nowLevel = 0;

protected:
    void Start() override;
};

}  // namespace game
