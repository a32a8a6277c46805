#pragma once
// DeferredAudioBackend: a backend whose sound device opens on a worker of its own, so that the
// frames do not wait on the sound driver. Until the device is open, voices are kept by a
// SilentAudioBackend (so IsActive, volumes and pauses behave as usual); once it is open, the looping
// voices still going (the music) move onto the device with their volume and pause, and later voices
// play there, so the music starts a little late. One-shots started before that are not heard.
// A deferred clip's samples are never made on the caller's thread: a loop started before the device is
// open, and any voice started on an open device before its clip is made (the music, a first chime),
// has them made on a second worker (at the lowest priority, one clip after another) and goes onto the
// device once they are, from its beginning. When the device cannot open, everything stays silent,
// with the log line "audio: no sound output; sounds are recorded, not played".
//
// The opening starts at the first Advance of a later time than the first Advance's (the first
// frame; the scene's load plays the music at time 0). By then the host has done its own start-up of
// the platform (the window), and the steps that must not run beside it run there, on the caller's
// thread: SDL's start-up is not made for two threads at once (one window start in some hundreds hung
// when the sound's part started on a thread of its own while the window's did). Both workers end with the
// backend: the destructor waits for a device still opening and closes it, on the caller's thread, and for the
// clip being made; clips not begun are dropped. In a build without threads (kWorkerThreads in
// engine/platform/worker.h) the same steps run inline. Used from the main thread.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/platform/worker.h"

namespace engine {

class DeferredAudioBackend final : public AudioBackend {
public:
    /// The steps of opening the device.
    struct Opening {
        /// On the caller's thread, as the opening starts; false when the device cannot open this way
        /// (then `open` does not run). Empty: nothing to do there.
        std::function<bool()> start;
        /// On the opening worker: the open device, or nullptr when there is none.
        std::function<std::unique_ptr<AudioBackend>()> open;
        /// On the caller's thread when `start` or `open` gave no device: another way to one, or
        /// nullptr. Empty: none.
        std::function<std::unique_ptr<AudioBackend>()> fallback;
    };

    explicit DeferredAudioBackend(Opening opening);
    /// A device that `open` makes on the worker, with nothing to do on the caller's thread.
    explicit DeferredAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open);
    ~DeferredAudioBackend() override;
    DeferredAudioBackend(const DeferredAudioBackend&) = delete;
    DeferredAudioBackend& operator=(const DeferredAudioBackend&) = delete;

    /// The device's backend's name once it is open; "silent" before and without one.
    [[nodiscard]] std::string_view name() const override;
    /// Starts the opening (see above), and takes the device when it has opened since the last call.
    void Advance(double now) override;
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    [[nodiscard]] bool IsActive(VoiceId voice) const override;
    void SetMuted(bool muted) override;
    [[nodiscard]] bool muted() const override { return muted_; }

    /// Starts the opening if it has not started, waits for it and takes its device (tests).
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
    enum class Stage {
        NotStarted,
        Opening,  // `open` given to the worker
        Done,     // the device taken, or none
    };
    void StartOpening();
    /// Takes what the opening worker gave.
    void TakeOpened();
    /// The fallback when there was no device, then the device if any.
    void Finish(std::unique_ptr<AudioBackend> device);
    void TakeDevice(std::unique_ptr<AudioBackend> device);
    /// Moves the voices waiting for their samples onto the device, those whose samples are made.
    void MoveMadeVoices();
    [[nodiscard]] AudioBackend& Holder(const Voice& voice) const;
    [[nodiscard]] const Voice* Find(VoiceId voice) const;

    Opening steps_;
    Stage stage_ = Stage::NotStarted;
    std::future<std::unique_ptr<AudioBackend>> opened_;
    std::unique_ptr<AudioBackend> device_;
    std::unique_ptr<SilentAudioBackend> silent_;
    std::vector<Voice> voices_;  // not yet known to have ended
    VoiceId nextVoice_ = 1;
    double now_ = 0.0;
    std::optional<double> firstAdvance_;
    bool muted_ = false;
    // Last, so that they end first: nothing they run outlives what it uses.
    Worker opening_;
    Worker making_{Worker::Options{.mode = Worker::Options{}.mode, .lowestPriority = true}};
};

}  // namespace engine
