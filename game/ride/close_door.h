#pragma once
// CloseDoor: an object that goes away by itself, one second (game time) after its first frame.
#include "engine/core/component.h"

namespace game {

class CloseDoor : public engine::Component {
public:
    CloseDoor();

    /// Deactivates its own object ("Close", 1 s after the first frame).
    void Close();

protected:
    void Start() override;
};

}  // namespace game
