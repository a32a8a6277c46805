/*
 * Keeps a list of voices that age by the clock handed to Advance, and a separate log of plays.
 * Play adds to both; Stop and Advance remove voices but leave the log alone. A one-shot ends only
 * inside those two calls, so the caller has to keep the clock moving.
 */
#include "engine/audio/silent_audio_backend.h"

#include <algorithm>

#include "engine/audio/detail/volume.h"
#include "engine/core/log.h"

namespace engine {

void SilentAudioBackend::Advance(double now) {
    // Written as a negation so that a NaN time is turned away along with one that stands still or
    // runs back.
    if (!(now > now_)) return;
    const double elapsed = now - now_;
    now_ = now;
    for (Voice& voice : voices_)
        if (!voice.paused) voice.position += elapsed;
    // An unpaused 0.5 s one-shot started at clock 1.0 is dropped by Advance(1.5).
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.clip->length(); });
}

VoiceId SilentAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip || !clip->valid()) {
        Log::Warning("audio: cannot play '{}': the clip is empty", clip ? clip->name() : "(none)");
        return 0;
    }
    // Ids count up from 1, so the 0 returned above means that no voice started.
    const VoiceId id = nextVoice_++;
    const float clamped = ClampVolume(volume);
    plays_.push_back({id, clip->name(), loop, clamped, muted_, now_});
    TrimPlays();
    voices_.push_back({id, clip, loop, clamped, false, 0.0});
    return id;
}

void SilentAudioBackend::KeepLatestPlays(size_t count) {
    keptPlays_ = count;
    TrimPlays();
}

void SilentAudioBackend::TrimPlays() {
    if (keptPlays_ > 0 && plays_.size() > keptPlays_)
        plays_.erase(plays_.begin(), plays_.end() - static_cast<std::ptrdiff_t>(keptPlays_));
}

void SilentAudioBackend::Stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    for (Voice& v : voices_)
        if (v.id == voice) v.paused = paused;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice) v.volume = ClampVolume(volume);
}

bool SilentAudioBackend::IsActive(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) const {
    const auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

}  // namespace engine
