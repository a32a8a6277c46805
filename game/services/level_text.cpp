#include "game/services/level_text.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_service.h"
#include "game/core/pref_keys.h"

namespace game {

LevelText::LevelText() {
    DeclareReference(&LevelText::levelText);
}

void LevelText::Start() {
    levelText = GetComponent<engine::Text>();
    nowLevel = Read(engine::Settings::Of(scene()), PrefKeys::NowLevel);
    if (!levelText) {
        engine::Log::Warning("LevelText on {}: no text label on the object; the level is not shown", name());
        return;
    }
    levelText->text = "Level " + std::to_string(nowLevel);
}

}  // namespace game
