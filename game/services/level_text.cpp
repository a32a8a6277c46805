#include "game/services/level_text.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/settings_service.h"
#include "game/core/my_event_type.h"
#include "game/core/pref_keys.h"

namespace game {

LevelText::LevelText() {
    DeclareReference(&LevelText::levelText);
}

void LevelText::Awake() {
    // The scene is never loaded again, so the start panel of each next level brings its number.
    Listen(MyEventType::ShowStartPanel, &LevelText::ShowLevel);
}

void LevelText::Start() {
    levelText = GetComponent<engine::Text>();
    if (!levelText)
        engine::Log::Warning("LevelText on {}: no text label on the object; the level is not shown", name());
    ShowLevel();
}

void LevelText::ShowLevel() {
    nowLevel = Read(engine::Settings::Of(scene()), PrefKeys::NowLevel);
    if (levelText) levelText->text = "Level " + std::to_string(nowLevel);
}

}  // namespace game
