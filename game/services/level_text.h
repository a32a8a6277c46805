#pragma once
// The level label: "Level " and the stored current level ("NowLevel", 1 when absent), written once
// before its first frame and never updated afterwards.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class LevelText : public engine::Component {
public:
    // Set by the code before the first frame.
    engine::Ref<engine::Text> levelText;
    int32_t nowLevel = 0;

protected:
    void Start() override;
};

}  // namespace game
