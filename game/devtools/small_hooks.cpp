// The small developer hooks: the position probe, the frame-rate target and the first-run mark.
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/vector_text.h"
#include "engine/store/settings_service.h"
#include "game/core/pref_keys.h"
#include "game/devtools/ga_initializer.h"
#include "game/devtools/in_edit.h"
#include "game/devtools/test.h"

namespace game {

void Test::Update() {
    engine::Log::Info("{}", engine::ToText(transform().position()));
}

void InEdit::Awake() {
    time().SetTargetFrameRate(kTargetFrameRate);
}

void GAInitializer::Start() {
    engine::SettingsStore& store = engine::Settings::Of(scene());
    if (Read(store, PrefKeys::FirstInitGAPrefKey) == 0) Write(store, PrefKeys::FirstInitGAPrefKey, 1);
}

}  // namespace game
