#pragma once
// The level label: "Level " and the stored current level ("NowLevel", 1 when absent), written before
// its first frame and again when the next level's start panel shows (ShowStartPanel): the scene is
// never loaded again, so a label written once would show the first level's number for the whole run.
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
    void Awake() override;
    void Start() override;

private:
    void ShowLevel();
};

}  // namespace game
