#pragma once
// AudioSource: plays clips from a scene object through the scene's AudioSystem.
//
// - The source's clip plays with Play(), once or, with loop set, until stopped; Play() while it
//   plays starts the clip again from the beginning. PlayOneShot(clip, scale) plays another clip once,
//   over whatever is playing, at volume × scale, without touching the source's own clip.
// - With playOnAwake (the default) the clip starts at the source's first enable step, on its
//   object's first activation while enabled; later enables do not start it again.
// - volume (clamped to [0, 1]) and mute apply at once to everything the source is playing, one-shots
//   included. A muted source goes on playing, silently.
// - Pause() holds everything the source plays, UnPause() resumes; Play and PlayOneShot on a paused
//   source resume it first. Stop() ends everything.
// - A source only plays while it is enabled on an active object: Play on a disabled or inactive source
//   logs a warning and plays nothing; disabling or destroying it stops its sounds. A Play asked for
//   before the source's own enable step (from an earlier component's creation step on the same
//   object) starts at that step, if it comes in the same frame.
// - loop is read by Play; a new clip stops the source's old clip (not its one-shots).
// A copy (Instantiate) takes the settings and plays nothing until its own enable step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    [[nodiscard]] bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
    [[nodiscard]] float volume() const { return volume_; }
    void SetVolume(float volume);
    [[nodiscard]] bool mute() const { return mute_; }
    void SetMute(bool mute);

    void Play();
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    /// True while the clip or a one-shot is sounding (or about to, at the enable step); false while
    /// paused.
    [[nodiscard]] bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;  // held until its voice starts
        float scale = 1.0f;
    };

    [[nodiscard]] float heardVolume() const { return mute_ ? 0.0f : volume_; }
    [[nodiscard]] AudioBackend* LiveBackend() const;
    [[nodiscard]] bool CanPlay(const char* what) const;
    void StartClip();
    void StartOneShot(OneShot& shot);
    void Resume();
    void StopAll();
    void ApplyVolume();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    bool enableStepRun_ = false;  // between OnEnable and OnDisable
    bool firstEnableDone_ = false;
    bool clipPending_ = false;   // Play asked for before the enable step
    int64_t pendingFrame_ = -1;  // the frame of the latest such request
};

}  // namespace engine
