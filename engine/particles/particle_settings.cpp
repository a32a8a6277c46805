/*
 * Evaluates the size and colour curves over a particle's life by finding the keys around it and
 * blending linearly between them.
 */
#include "engine/particles/particle_settings.h"

namespace engine {
namespace {

// The keys around `life`, and how far between them it lies; keys must not be empty.
template <typename Key>
const Key* Between(const std::vector<Key>& keys, float life, float& t) {
    t = 0.0f;
    if (life <= keys.front().time) return &keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& next = keys[i];
        // The strict comparison steps past later keys that share a time, so the last of them wins
        // and the value jumps there.
        if (life < next.time) {
            const Key& previous = keys[i - 1];
            const float span = next.time - previous.time;
            // Keys at 0.2 and 0.6 with life 0.3 give 0.1 / 0.4 = 0.25.
            t = span > 0.0f ? (life - previous.time) / span : 1.0f;
            return &previous;
        }
    }
    return &keys.back();
}

}  // namespace

float ParticleCurve::Evaluate(float life) const {
    if (keys.empty()) return 1.0f;
    float t = 0.0f;
    const Key* key = Between(keys, life, t);
    // The last key always comes back with t at 0, so key + 1 is never read past the end.
    if (t <= 0.0f) return key->value;
    return key->value + ((key + 1)->value - key->value) * t;
}

Vector4 ParticleGradient::Evaluate(float life) const {
    if (keys.empty()) return Vector4(1.0f);
    float t = 0.0f;
    const Key* key = Between(keys, life, t);
    if (t <= 0.0f) return key->color;
    return key->color + ((key + 1)->color - key->color) * t;
}

}  // namespace engine
