#include "engine/audio/audio_backend.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/deferred_audio_backend.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend> RecordingSilence() {
    auto silent = std::make_unique<SilentAudioBackend>();
    silent->KeepLatestPlays(SilentAudioBackend::kGamePlaysKept);
    return silent;
}

}  // namespace

std::unique_ptr<AudioBackend> CreateAudioBackend(bool headless) {
    if (headless) return RecordingSilence();
    // SDL's own start-up (thread-local storage, the clock) happens here, on the main thread. Every
    // part of SDL starts on this thread too; only the device opens on the backend's worker.
    SDL_Init(0);
    auto reason = std::make_shared<std::string>();  // why the device did not open, for the fallback
    return std::make_unique<DeferredAudioBackend>(DeferredAudioBackend::Opening{
        .start =
            [reason] {
                *reason = MixerAudioBackend::StartDriver();
                return reason->empty();
            },
        .open = [reason]() -> std::unique_ptr<AudioBackend> {
            auto mixer = std::make_unique<MixerAudioBackend>();
            *reason = mixer->OpenDevice();
            if (reason->empty()) return mixer;
            return nullptr;
        },
        .fallback = [reason]() -> std::unique_ptr<AudioBackend> {
            auto mixer = std::make_unique<MixerAudioBackend>();
            if (mixer->OpenDummy(*reason)) return mixer;
            return nullptr;  // the deferred backend says so, and stays silent
        },
    });
}

}  // namespace engine
