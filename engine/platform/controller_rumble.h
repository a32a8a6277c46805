#pragma once
// Rumbles the first connected game controller through SDL2, standing in for the phone's motor.
// SDL's game-controller subsystem is started on the first rumble, not before, so a program that never
// vibrates never touches it. No controller (or no subsystem): nothing happens and nothing is reported
// beyond one log line when the subsystem cannot start. A controller plugged in later is found at the
// next rumble (when the host pumps SDL's events).
#include <cstdint>

namespace engine {

class ControllerRumble {
public:
    ControllerRumble() = default;
    ~ControllerRumble();
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    /// Both motors at `strength` (0-1) for `milliseconds`. Returns true when a controller took it.
    bool Rumble(float strength, uint32_t milliseconds);

private:
    bool OpenController();

    void* controller_ = nullptr;  // SDL_GameController*, kept out of this header
    bool initTried_ = false;
    bool initDone_ = false;
};

}  // namespace engine
