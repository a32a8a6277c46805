#pragma once
// AudioSystem: the scene's service that holds the audio backend. Audio sources find it through the
// scene; a scene without one gets a system on the silent backend at the first play, with a log line,
// so that components that make sounds run (and can be checked) in any scene.
// The backend's clock follows the scene's unscaled time: sounds are not slowed or frozen by the time
// scale, and a play is stamped with the time of the frame it happens in.
#include <memory>

#include "engine/audio/audio_backend.h"
#include "engine/core/scene.h"

namespace engine {

class AudioListener;
class SilentAudioBackend;

class AudioSystem final : public SceneService {
public:
    /// A null backend is taken as the silent one. The backend is advanced at the start of every frame
    /// and whenever it is used.
    AudioSystem(Scene& scene, std::unique_ptr<AudioBackend> backend);

    /// The system of `scene`, added on the silent backend when there is none yet.
    static AudioSystem& Of(Scene& scene);

    /// The backend, its clock brought up to the scene's unscaled time.
    [[nodiscard]] AudioBackend& backend();
    /// The silent backend when it is the one in use (headless runs, tests), else nullptr.
    [[nodiscard]] SilentAudioBackend* silentBackend();

    /// Silences every sound, playing or to come, without stopping any.
    void SetMuted(bool muted) { backend().SetMuted(muted); }
    [[nodiscard]] bool muted() const { return backend_->muted(); }

    /// The first enabled listener on an active object (hierarchy order), or nullptr: a scene may have
    /// none, sounds are heard all the same.
    [[nodiscard]] AudioListener* listener() const;

private:
    Scene& scene_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
