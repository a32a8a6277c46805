#include "engine/audio/audio_system.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

AudioSystem::AudioSystem(Scene& scene, std::unique_ptr<AudioBackend> backend)
    : scene_(scene), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
    // Each frame, also one in which no sound is touched: a backend that opens its device meanwhile
    // takes it then (the music moves onto it).
    scene.AddPhaseHook(FramePhase::FrameStart, "Audio",
                       [this] { backend_->Advance(scene_.time().unscaledTime()); });
}

AudioSystem& AudioSystem::Of(Scene& scene) {
    if (AudioSystem* system = scene.GetService<AudioSystem>()) return *system;
    Log::Info("audio: the scene has no audio system; its sounds go to a silent one");
    return scene.AddService<AudioSystem>(scene, std::make_unique<SilentAudioBackend>());
}

AudioBackend& AudioSystem::backend() {
    backend_->Advance(scene_.time().unscaledTime());
    return *backend_;
}

SilentAudioBackend* AudioSystem::silentBackend() {
    return dynamic_cast<SilentAudioBackend*>(&backend());
}

AudioListener* AudioSystem::listener() const {
    for (AudioListener* listener : scene_.FindObjectsOfType<AudioListener>())
        if (listener->isActiveAndEnabled()) return listener;
    return nullptr;
}

}  // namespace engine
