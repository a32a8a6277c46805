// The sound: the music player, the effects player and the audio manager under the services object,
// and the sound button in the HUD beside the vibration button. The music is the synthesised loop; the
// effects list holds the button click at index 0.
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/sound_values.h"
#include "game/scene/ui_values.h"
#include "game/services/audio_manager.h"
#include "game/services/bgm_manager.h"
#include "game/services/sfx_manager.h"
#include "game/services/sound_btn_ui.h"

namespace game {

namespace sv = scene_values;

void BuildSound(engine::Scene& scene, engine::GameObject& services) {
    // The players come before the manager, so their sources exist when it sets their volumes.
    engine::GameObject& music = scene_kit::AddObject(scene, "BGMManager", &services.transform());
    music.AddComponent<engine::AudioSource>();
    auto& bgm = music.AddComponent<BGMManager>();
    bgm.bgm_clip_list = {engine::MakeMusicLoop()};

    engine::GameObject& effects = scene_kit::AddObject(scene, "SFXManager", &services.transform());
    auto& effectSource = effects.AddComponent<engine::AudioSource>();
    effectSource.SetPlayOnAwake(false);
    auto& sfx = effects.AddComponent<SFXManager>();
    sfx.clip_list = {engine::MakeClickSound()};

    auto& manager =
        scene_kit::AddObject(scene, "AudioManager", &services.transform()).AddComponent<AudioManager>();
    manager.bgmManager = &bgm;
    manager.sfxManager = &sfx;
}

void BuildSoundButton(engine::Scene& scene, SceneParts& parts) {
    engine::RectTransform& rect =
        scene_kit::AddUi(scene, "SoundBtn", parts.canvas->transform(), sv::sound::kSoundButton);
    auto on = engine::Sprite::Whole(procedural_art::MakeSoundIcon(sv::ui::kIconSize, true), "SoundOn");
    auto off = engine::Sprite::Whole(procedural_art::MakeSoundIcon(sv::ui::kIconSize, false), "SoundOff");
    auto& icon = scene_kit::AddImage(rect, nullptr, sv::palette::kUiWhite, true);
    icon.sprite = on;
    auto& button = rect.gameObject().AddComponent<engine::Button>();
    auto& sound = rect.gameObject().AddComponent<SoundBtnUI>();
    sound.btn = &button;
    sound.btnImg = &icon;
    sound.soundOnSprite = on;
    sound.soundOffSprite = off;
}

}  // namespace game
