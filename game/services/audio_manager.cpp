/*
 * Keeps the sound setting and applies it to the effects and music players. The static functions
 * work on one shared State, where Awake registers the live manager and OnDestroy removes it.
 * SetSoundOn is the single path for a change: it stores the flag, saves it, sets the volumes and
 * then tells the bound callbacks. Without a live manager, play requests do nothing and a change is
 * neither saved nor applied to a volume.
 */
#include "game/services/audio_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/store/settings_service.h"
#include "game/core/pref_keys.h"

namespace game {

struct AudioManager::State {
    CallBack<bool> OnSwitch;
    bool _soundon = false;
    AudioManager* Instance = nullptr;
};

AudioManager::State& AudioManager::state() {
    static State state;
    return state;
}

AudioManager::AudioManager() {
    DeclareReference(&AudioManager::sfxManager);
    DeclareReference(&AudioManager::bgmManager);
}

void AudioManager::ResetForTests() {
    state() = State{};
}

void AudioManager::Awake() {
    // Registered first, because SetSoundOn reaches the players through Instance.
    state().Instance = this;
    SetSoundOn(ReadFlag(engine::Settings::Of(scene()), PrefKeys::SoundOn));
}

void AudioManager::OnDestroy() {
    // A manager that woke later may have taken the place already; it must stay registered when
    // this one goes.
    if (state().Instance == this) state().Instance = nullptr;
}

bool AudioManager::SoundOn() {
    return state()._soundon;
}

void AudioManager::SetSoundOn(bool value) {
    State& s = state();
    s._soundon = value;
    // Muting sets the volume to 0 and does not stop the sources, so switching back on only has to
    // restore 1.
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
    const CallBack<bool> callbacks = s.OnSwitch;  // a callback may bind or unbind others
    callbacks(value);
}

void AudioManager::Switch() {
    SetSoundOn(!state()._soundon);
}

void AudioManager::PlaySFX(int index) {
    // The sound setting is not checked here, since the source's volume already carries it.
    if (AudioManager* manager = state().Instance; manager && manager->sfxManager)
        manager->sfxManager->PlayClip(index);
}

void AudioManager::PlayBgm(int index) {
    if (AudioManager* manager = state().Instance; manager && manager->bgmManager)
        manager->bgmManager->PlayBgm(index);
}

void AudioManager::BindEvent(const CallBack<bool>& callback) {
    State& s = state();
    s.OnSwitch = CallBack<bool>::Combine(s.OnSwitch, callback);
    // The combined list is called, so callbacks bound earlier hear the current setting again and
    // must cope with repeats.
    const CallBack<bool> callbacks = s.OnSwitch;
    callbacks(s._soundon);
}

void AudioManager::UnbindEvent(const CallBack<bool>& callback) {
    State& s = state();
    s.OnSwitch = CallBack<bool>::Remove(s.OnSwitch, callback);
}

}  // namespace game
