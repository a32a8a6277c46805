/*
 * Deactivates its own object after a delay, through the method the constructor registers under the
 * name Start schedules.
 */
#include "game/ride/close_door.h"

#include "engine/core/game_object.h"

namespace game {

namespace {
constexpr float kCloseDelay = 1.0f;
}  // namespace

CloseDoor::CloseDoor() {
    DeclareMethod("Close", &CloseDoor::Close);
}

void CloseDoor::Start() {
    Invoke("Close", kCloseDelay);
}

void CloseDoor::Close() {
    gameObject().SetActive(false);
}

}  // namespace game
