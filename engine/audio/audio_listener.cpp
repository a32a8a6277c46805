/*
 * Logs one warning when an audio listener is enabled while another active one exists in its scene;
 * both stay enabled and nothing else changes.
 */
#include "engine/audio/audio_listener.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

void AudioListener::OnEnable() {
    for (const AudioListener* other : scene().FindObjectsOfType<AudioListener>()) {
        if (other == this || !other->isActiveAndEnabled()) continue;
        Log::Warning("audio: two audio listeners are enabled ('{}' and '{}'); there should be one",
                     other->name(), name());
        return;
    }
}

}  // namespace engine
