#pragma once
// MixerAudioBackend: plays clips on the sound device that SDL opens, mixing its voices itself in the
// device's callback (no SDL_mixer, so none of its decoder libraries load: the game plays only its own
// synthesised samples). The device is opened at 44 100 Hz stereo with float samples; SDL converts to
// whatever the hardware takes, and clips of another rate or channel count are converted once, when
// first played, and kept while a source holds them; a clip already in the device's format (the music)
// plays from its own samples, 16-bit or float. Looping voices (the music) go on channels of their own, so
// that a burst of one-shots never takes the music's channel; when every one-shot channel is busy, the oldest
// one-shot gives way. The mix is clamped to full scale. Only one mixer backend can be open at a time in
// a process.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    MixerAudioBackend();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    /// Opens the sound device that SDL picks (SDL_AUDIODRIVER chooses the driver). When that fails
    /// it retries with SDL's dummy driver, which plays into nothing at the pace of a device. False,
    /// with a log line, when neither opens: the caller falls back to another backend. The same as
    /// StartDriver, OpenDevice and, when either fails, OpenDummy, on this thread.
    bool Open();

    // Open in three steps, for a caller that opens the device on another thread. SDL's start-up is
    // not made for two threads at once (one window start in hundreds hung when the audio part started
    // on a thread of its own while the window's started), so StartDriver and OpenDummy run on the
    // thread that starts the rest of SDL; only OpenDevice runs elsewhere, once that start-up is done.

    /// Starts SDL's audio part on the driver SDL picks. Empty when it has started, else why not.
    [[nodiscard]] static std::string StartDriver();
    /// Opens the device on the started driver; any thread. Empty when open, else why not (the
    /// driver stays started: OpenDummy stops it).
    [[nodiscard]] std::string OpenDevice();
    /// Having logged `why` the device did not open: stops the audio part and starts it again on
    /// SDL's dummy driver, and opens the device there. False, with a log line, when it does not open.
    bool OpenDummy(const std::string& why);
    /// Stops every voice and closes the device; the destructor does it too.
    void Close();
    [[nodiscard]] bool isOpen() const;
    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...); empty when closed.
    [[nodiscard]] std::string driver() const;

    [[nodiscard]] std::string_view name() const override { return "mixer"; }
    /// Also lets go of converted clips that nothing holds or plays any more.
    void Advance(double now) override;
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    [[nodiscard]] bool IsActive(VoiceId voice) const override;
    void SetMuted(bool muted) override;
    [[nodiscard]] bool muted() const override { return muted_; }

private:
    struct State;
    // The channel playing `voice`, or -1; called with the device locked.
    [[nodiscard]] int ChannelOf(VoiceId voice) const;

    std::unique_ptr<State> state_;
    VoiceId nextVoice_ = 1;
    bool muted_ = false;
};

}  // namespace engine
