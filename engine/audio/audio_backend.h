#pragma once
// AudioBackend: what actually makes (or records) the sound. A backend plays clips as voices: each Play
// gives a voice id that later calls name. A one-shot voice ends by itself when its clip has played
// through; a looping voice plays until stopped. Volumes are linear, 0 (silent) to 1 (as recorded).
// The global mute silences every voice, playing or started later, without stopping any.
// Calls on a voice that has ended, or on id 0, do nothing. Backends are used from the main thread.
//
// Two backends: MixerAudioBackend (its own mix on SDL's sound device) and SilentAudioBackend (no device;
// it records what was played, for headless runs and tests). CreateAudioBackend picks one.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

/// Names a voice of a backend; 0 is "no voice".
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// "mixer" or "silent", for log lines.
    [[nodiscard]] virtual std::string_view name() const = 0;
    /// Brings the backend's clock to `now` (seconds, never going back). One-shot voices whose clip
    /// has played through by then are over.
    virtual void Advance(double now) = 0;

    /// Starts `clip` at `volume` (clamped to [0, 1]); 0 when it cannot play (an empty clip, no free
    /// channel), with a log line.
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// True while the voice has not ended: playing or paused.
    [[nodiscard]] virtual bool IsActive(VoiceId voice) const = 0;

    virtual void SetMuted(bool muted) = 0;
    [[nodiscard]] virtual bool muted() const = 0;

protected:
    AudioBackend() = default;
    AudioBackend(const AudioBackend&) = default;
    AudioBackend& operator=(const AudioBackend&) = default;
};

/// Headless runs get the silent backend. Window runs get the mixer backend (which retries with
/// SDL's dummy driver when there is no sound device) behind a DeferredAudioBackend: SDL's audio
/// part starts on the caller's thread (the main one, which starts the rest of SDL) from the second
/// frame on, and the device opens on the deferred backend's worker; when that cannot open either,
/// sounds stay silent, with a log line saying so. Never returns null.
[[nodiscard]] std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless);

}  // namespace engine
