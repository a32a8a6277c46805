#pragma once
// DeferredAudioBackend: a backend whose sound device opens on a thread of its own, so that neither the
// first frame nor the end of the run waits on the sound driver. Until the device is open, voices are
// kept by a SilentAudioBackend (so IsActive, volumes and pauses behave as usual); once it is open, the
// looping voices still going (the music) move onto the device with their volume and pause, and later
// voices play there, so the music starts a little late. One-shots started before that are not heard.
// A deferred clip's samples are never made on the caller's thread: a loop started before the device is
// open, and any voice started on an open device before its clip is made (the music, a first chime),
// has them made on a thread of its own and goes onto the device once they are, from its beginning.
// When the device cannot open, everything stays silent, with the log line "audio: no sound output;
// sounds are recorded, not played". At the end the device is closed on a thread too, and nothing
// waits for it: the process may end while the driver lets go. Used from the main thread.
#include <functional>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/silent_audio_backend.h"

namespace engine {

class DeferredAudioBackend final : public AudioBackend {
public:
    /// `open` runs on the opening thread and gives the open backend, or nullptr when there is none.
    explicit DeferredAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open);
    ~DeferredAudioBackend() override;
    DeferredAudioBackend(const DeferredAudioBackend&) = delete;
    DeferredAudioBackend& operator=(const DeferredAudioBackend&) = delete;

    /// The device's backend's name once it is open; "silent" before and without one.
    [[nodiscard]] std::string_view name() const override;
    /// Also takes the device when it has opened since the last call.
    void Advance(double now) override;
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    [[nodiscard]] bool IsActive(VoiceId voice) const override;
    void SetMuted(bool muted) override;
    [[nodiscard]] bool muted() const override { return muted_; }

    /// Waits for the opening thread and takes its device (tests).
    void WaitUntilOpened();
    /// True once the device is open and playing the voices.
    [[nodiscard]] bool deviceOpen() const { return device_ != nullptr; }

private:
    struct Voice {
        VoiceId id = 0;     // ours
        VoiceId inner = 0;  // the voice in the backend that holds it
        bool onDevice = false;
        bool waiting = false;  // goes onto the device once its clip's samples are made
    };
    void TakeDevice(std::unique_ptr<AudioBackend> device);
    /// Moves the voices waiting for their samples onto the device, those whose samples are made.
    void MoveMadeVoices();
    /// Makes the clip's samples on a thread of its own (on this one when no thread can start).
    static void MakeElsewhere(const std::shared_ptr<const AudioClip>& clip);
    [[nodiscard]] AudioBackend& Holder(const Voice& voice) const;
    [[nodiscard]] const Voice* Find(VoiceId voice) const;

    std::future<std::unique_ptr<AudioBackend>> opening_;
    std::unique_ptr<AudioBackend> device_;
    std::unique_ptr<SilentAudioBackend> silent_;
    std::vector<Voice> voices_;  // not yet known to have ended
    VoiceId nextVoice_ = 1;
    double now_ = 0.0;
    bool muted_ = false;
};

}  // namespace engine
