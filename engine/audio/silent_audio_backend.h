#pragma once
// SilentAudioBackend: plays nothing, and records every play — clip name, one-shot or looping, volume,
// whether the global mute was on, and the backend's clock time — so that tests and headless runs can
// tell what the player would have heard. It keeps the voices as a device would: a one-shot voice ends
// when its clip's length has gone by on the clock (paused time does not count), a loop never ends.
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    /// One call of Play, as it was asked for.
    struct PlayRecord {
        VoiceId voice = 0;
        std::string clip;
        bool loop = false;
        float volume = 1.0f;  // clamped, as the voice started
        bool muted = false;   // the global mute at that moment
        double time = 0.0;    // the backend's clock
    };
    /// A voice that has not ended yet.
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;  // current
        bool paused = false;
        double position = 0.0;  // seconds played; for a loop, counted past the clip's end
    };

    [[nodiscard]] std::string_view name() const override { return "silent"; }
    void Advance(double now) override;
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    [[nodiscard]] bool IsActive(VoiceId voice) const override;
    void SetMuted(bool muted) override { muted_ = muted; }
    [[nodiscard]] bool muted() const override { return muted_; }

    /// Every play since the start (or the last ClearRecords), in order; the latest `count` of them
    /// after KeepLatestPlays.
    [[nodiscard]] const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearRecords() { plays_.clear(); }
    /// From now on only the latest `count` plays are recorded (0: every one), so that a backend that
    /// lives as long as the game holds bounded memory.
    void KeepLatestPlays(size_t count);
    /// What a game's silent backends keep (they live as long as the game): the latest are all anyone reads.
    static constexpr size_t kGamePlaysKept = 256;
    /// The voices that have not ended, in the order they started.
    [[nodiscard]] const std::vector<Voice>& voices() const { return voices_; }
    /// The voice `id` if it has not ended, else nullptr.
    [[nodiscard]] const Voice* FindVoice(VoiceId id) const;
    [[nodiscard]] double now() const { return now_; }

private:
    void TrimPlays();

    std::vector<PlayRecord> plays_;
    size_t keptPlays_ = 0;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    double now_ = 0.0;
    bool muted_ = false;
};

}  // namespace engine
