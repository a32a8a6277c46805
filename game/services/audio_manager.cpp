/*
 * Keeps an on/off sound switch, applies it to the volumes of two players and forwards play
 * requests to them. The switch and its listeners live in a State held by the GameState, not in the
 * component, so listeners can bind before a manager wakes. Awake registers the manager as Instance
 * and loads the stored flag; later changes pass through the same private SetSoundOn.
 */
#include "game/services/audio_manager.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/store/settings_service.h"
#include "game/core/game_state.h"
#include "game/core/pref_keys.h"

namespace game {

struct AudioManager::State {
    engine::Signal<bool> OnSwitch;
    bool _soundon = false;
    AudioManager* Instance = nullptr;
};

AudioManager::State* AudioManager::state() {
    GameState* game = GameState::Current();
    return game ? &game->Get<State>() : nullptr;
}

AudioManager::AudioManager() {
    DeclareReference(&AudioManager::sfxManager);
    DeclareReference(&AudioManager::bgmManager);
}

void AudioManager::Awake() {
    State& s = GameState::Of(scene()).Get<State>();
    // Has to come before SetSoundOn, which reaches the settings and the players through Instance.
    s.Instance = this;
    SetSoundOn(s, ReadFlag(engine::Settings::Of(scene()), PrefKeys::SoundOn));
}

void AudioManager::OnDestroy() {
    State& s = GameState::Of(scene()).Get<State>();
    // A newer manager may already have taken over Instance, and its registration must survive.
    if (s.Instance == this) s.Instance = nullptr;
}

bool AudioManager::SoundOn() {
    const State* s = state();
    return s != nullptr && s->_soundon;
}

void AudioManager::SetSoundOn(bool value) {
    if (State* s = state()) SetSoundOn(*s, value);
}

void AudioManager::SetSoundOn(State& s, bool value) {
    s._soundon = value;
    if (AudioManager* manager = s.Instance) {
        WriteFlag(engine::Settings::Of(manager->scene()), PrefKeys::SoundOn, value);
        const float volume = value ? 1.0f : 0.0f;
        // The players' own objects carry the sources, whether or not the players have woken yet.
        if (manager->sfxManager)
            if (auto* source = manager->sfxManager->GetComponent<engine::AudioSource>())
                source->SetVolume(volume);
        if (manager->bgmManager)
            if (auto* source = manager->bgmManager->GetComponent<engine::AudioSource>())
                source->SetVolume(volume);
    }
    // Sent last, so callbacks find the switch and volumes already updated; setting the same value
    // again notifies them too.
    s.OnSwitch.Emit(value);
}

void AudioManager::Switch() {
    if (State* s = state()) SetSoundOn(*s, !s->_soundon);
}

void AudioManager::PlaySFX(int index) {
    if (State* s = state(); s && s->Instance && s->Instance->sfxManager)
        s->Instance->sfxManager->PlayClip(index);
}

void AudioManager::PlayBgm(int index) {
    if (State* s = state(); s && s->Instance && s->Instance->bgmManager)
        s->Instance->bgmManager->PlayBgm(index);
}

engine::Connection AudioManager::BindEvent(std::function<void(bool)> callback) {
    State* s = state();
    if (s == nullptr) return {};
    engine::Connection connection = s->OnSwitch.Connect(std::move(callback));
    // Reaches earlier listeners as well, so callbacks must bear repeated values; the new one runs
    // before BindEvent returns.
    s->OnSwitch.Emit(s->_soundon);
    return connection;
}

}  // namespace game
