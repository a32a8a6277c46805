#include "engine/audio/audio_backend.h"

#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace engine {

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
    if (headless) return std::make_unique<SilentAudioBackend>();
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (mixer->Open()) return mixer;
    Log::Warning("audio: no sound output; sounds are recorded, not played");
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
