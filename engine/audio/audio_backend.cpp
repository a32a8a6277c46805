#include "engine/audio/audio_backend.h"

#include <SDL.h>

#include "engine/audio/deferred_audio_backend.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_libraries.h"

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
    if (const std::string why = sdl::Load(sdl::Library::Sdl); !why.empty()) {
        Log::Warning("audio: {}; sounds are recorded, not played", why);
        return RecordingSilence();
    }
#ifdef __EMSCRIPTEN__
    // One thread in the browser: the device opens here (the browser starts its sound at the first
    // touch or click), and a clip's samples are made when first played.
    SDL_Init(0);
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (mixer->Open()) return mixer;
    Log::Warning("audio: no sound output; sounds are recorded, not played");
    return RecordingSilence();
#endif
    // SDL's own start-up (thread-local storage, the clock) happens here, on the main thread, so that
    // the opening thread's SDL_InitSubSystem only starts the audio part.
    SDL_Init(0);
    return std::make_unique<DeferredAudioBackend>([]() -> std::unique_ptr<AudioBackend> {
        auto mixer = std::make_unique<MixerAudioBackend>();
        if (mixer->Open()) return mixer;
        return nullptr;  // the deferred backend says so, and stays silent
    });
}

}  // namespace engine
