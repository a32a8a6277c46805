#pragma once
// AudioListener: marks where the player's ears are, usually on the main camera. Every sound of the
// engine is heard the same wherever it comes from, so a scene needs no listener; one is there for the
// scene to say where the ears would be. Enabling a second one while another is enabled logs a warning,
// as two ears in two places is a scene mistake.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
protected:
    void OnEnable() override;
};

}  // namespace engine
