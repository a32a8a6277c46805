/*
 * Turns play requests into voices on the scene's backend and keeps their ids so that volume, pause
 * and stop can reach them later. Requests made before OnEnable are parked and started there;
 * afterwards they start at once through StartClip or StartOneShot. Starting a sound may create the
 * audio system, while calls that only adjust or end sounds go through LiveBackend and do without
 * one.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/audio/detail/volume.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

// The voice id, one-shots and pending state keep their defaults: a copied id would let the copy
// stop or pause the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      mute_(other.mute_) {}

AudioBackend* AudioSource::LiveBackend() const {
    AudioSystem* system = scene().GetService<AudioSystem>();
    return system ? &system->backend() : nullptr;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '{}': {} on a disabled source or an inactive object plays nothing", name(),
                 what);
    return false;
}

// Setting the same clip again leaves its voice running. A Play waiting for the enable step stays
// pending and then takes the new clip.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    if (voice_ != 0) {
        if (AudioBackend* backend = LiveBackend()) backend->Stop(voice_);
        voice_ = 0;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) {
        Log::Warning("AudioSource on '{}': a volume that is not a number; keeping {}", name(), volume_);
        return;
    }
    volume_ = ClampVolume(volume);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend* backend = LiveBackend();
    if (!backend) return;
    // One-shots keep their own scale, so volume 0.5 with scale 0.5 is sent as 0.25.
    backend->SetVolume(voice_, heardVolume());
    for (const OneShot& shot : oneShots_) backend->SetVolume(shot.voice, heardVolume() * shot.scale);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    if (!clip_) {
        Log::Warning("AudioSource on '{}': Play without a clip plays nothing", name());
        return;
    }
    Resume();
    if (!enableStepRun_) {
        clipPending_ = true;
        pendingFrame_ = time().frameCount();
        return;
    }
    StartClip();
}

void AudioSource::StartClip() {
    AudioBackend& backend = AudioSystem::Of(scene()).backend();
    // voice_ holds a single id, so the old voice must stop before its id is overwritten; nothing
    // could reach it afterwards.
    if (voice_ != 0) backend.Stop(voice_);
    voice_ = backend.Play(clip_, heardVolume(), loop_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    if (!clip) {
        Log::Warning("AudioSource on '{}': PlayOneShot without a clip plays nothing", name());
        return;
    }
    Resume();
    // A NaN or negative scale becomes 0, but one above 1 is kept: scale 2 at volume 0.4 asks for
    // 0.8.
    OneShot shot{0, std::move(clip), std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f)};
    if (!enableStepRun_) {
        oneShots_.push_back(std::move(shot));
        pendingFrame_ = time().frameCount();
        return;
    }
    AudioBackend& backend = AudioSystem::Of(scene()).backend();
    // Ended one-shots are dropped here so that the list does not grow with every sound played.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsActive(s.voice); });
    StartOneShot(shot);
    if (shot.voice != 0) oneShots_.push_back(std::move(shot));
}

void AudioSource::StartOneShot(OneShot& shot) {
    shot.voice = AudioSystem::Of(scene()).backend().Play(shot.clip, heardVolume() * shot.scale, false);
    // An empty clip marks a shot as started; OnEnable starts only shots that still hold one.
    shot.clip.reset();
}

void AudioSource::Stop() {
    StopAll();
}

void AudioSource::StopAll() {
    if (AudioBackend* backend = LiveBackend()) {
        backend->Stop(voice_);
        for (const OneShot& shot : oneShots_) backend->Stop(shot.voice);
    }
    voice_ = 0;
    oneShots_.clear();
    paused_ = false;
    clipPending_ = false;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    AudioBackend* backend = LiveBackend();
    if (!backend) return;
    backend->SetPaused(voice_, true);
    for (const OneShot& shot : oneShots_) backend->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
    Resume();
}

void AudioSource::Resume() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend* backend = LiveBackend();
    if (!backend) return;
    backend->SetPaused(voice_, false);
    for (const OneShot& shot : oneShots_) backend->SetPaused(shot.voice, false);
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    // Before the enable step there is no voice to ask about, so a parked request counts as
    // playing.
    if (!enableStepRun_) return (clipPending_ || !oneShots_.empty()) && isActiveAndEnabled();
    AudioBackend* backend = LiveBackend();
    if (!backend) return false;
    return backend->IsActive(voice_) ||
           std::any_of(oneShots_.begin(), oneShots_.end(),
                       [&](const OneShot& s) { return backend->IsActive(s.voice); });
}

void AudioSource::OnEnable() {
    enableStepRun_ = true;
    // What was asked for before this step holds only for this activation: an object that hid itself
    // straight after (in a later creation step) left the request behind.
    const bool fresh = pendingFrame_ == time().frameCount();
    // A request made in frame 12 starts if this step also runs in frame 12, and is dropped if it
    // runs in frame 13.
    const bool start = (clipPending_ && fresh) || (playOnAwake_ && !firstEnableDone_ && clip_);
    // Set even when there was no clip, so a clip given later is not started by the next enable.
    firstEnableDone_ = true;
    clipPending_ = false;
    if (start) StartClip();
    for (OneShot& shot : oneShots_)
        if (shot.clip && fresh) StartOneShot(shot);
    // Voice 0 is left on shots that were out of date or that the backend refused.
    std::erase_if(oneShots_, [](const OneShot& s) { return s.voice == 0; });
}

void AudioSource::OnDisable() {
    enableStepRun_ = false;
    StopAll();
}

void AudioSource::OnDestroy() {
    StopAll();
}

}  // namespace engine
