/*
 * Each rumble reuses the open controller or looks for another, then drives both its motors; the
 * handle and the subsystem's start result persist between calls until the destructor releases
 * them.
 */
#include "engine/platform/controller_rumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

namespace {
SDL_GameController* AsController(void* handle) {
    return static_cast<SDL_GameController*>(handle);
}
}  // namespace

ControllerRumble::~ControllerRumble() {
    if (controller_) SDL_GameControllerClose(AsController(controller_));
    if (initDone_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::OpenController() {
    if (controller_ && SDL_GameControllerGetAttached(AsController(controller_))) return true;
    // A handle still set here belongs to an unplugged controller; clearing it keeps the destructor
    // from closing it twice.
    if (controller_) {
        SDL_GameControllerClose(AsController(controller_));
        controller_ = nullptr;
    }
    // Tried once per object: after a failed start, later rumbles return false without another log
    // line.
    if (!initTried_) {
        initTried_ = true;
        initDone_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!initDone_) Log::Info("[Android] no game controller rumble: {}", SDL_GetError());
    }
    if (!initDone_) return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
            controller_ = controller;
            return true;
        }
    }
    return false;
}

bool ControllerRumble::Rumble(float strength, uint32_t milliseconds) {
    // The negated test also refuses NaN, which clamp would let through to the integer cast.
    if (milliseconds == 0 || !(strength > 0.0f)) return false;
    if (!OpenController()) return false;
    // Strength 0.5 gives 32767 (32767.5 truncated); anything above 1 gives 65535.
    const auto motor = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    return SDL_GameControllerRumble(AsController(controller_), motor, motor, milliseconds) == 0;
}

}  // namespace engine
