#pragma once
// What a particle effect looks like: plain fields a scene sets, read afresh every step (a change shows
// at once, except maxParticles, which takes effect at the next Play).
//
// Units: seconds, metres, metres per second, degrees; colours are linear RGBA. An effect emits during
// `duration` seconds after `startDelay` (again and again when looping): `rateOverTime` particles a
// second spread evenly over the time, plus each burst's count when the effect's clock passes the
// burst's time. Every particle takes a start lifetime, speed and size at random between its range's
// ends, leaves from a random point of a ball of `shapeRadius` around the emitter, in a random direction
// within `coneAngle` of the emitter's local +y, and falls with `gravity` (world space), slowed by
// `drag`. Over its life (0 at birth, 1 at death) its size is the start size times `sizeOverLifetime`
// and its colour the start colour times `colorOverLifetime`. The object's scale scales the whole
// effect: offsets, speeds, sizes.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/billboard_set.h"
#include "engine/render/texture.h"

namespace engine {

/// A value taken at random in [min, max] (equal ends: a constant).
struct ParticleRange {
    float min = 0.0f;
    float max = 0.0f;
};

/// `count` particles at once when the effect's clock passes `time` seconds into a cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
};

/// A factor over a particle's life: keys (life 0..1, value) in time order, straight lines between
/// them, held flat before the first and after the last. No keys: 1 throughout.
struct ParticleCurve {
    struct Key {
        float time = 0.0f;
        float value = 1.0f;
    };
    std::vector<Key> keys;

    [[nodiscard]] float Evaluate(float life) const;
};

/// A colour over a particle's life, keyed like ParticleCurve. No keys: white throughout.
struct ParticleGradient {
    struct Key {
        float time = 0.0f;
        Vector4 color{1.0f};
    };
    std::vector<Key> keys;

    [[nodiscard]] Vector4 Evaluate(float life) const;
};

/// Where particles live once emitted: with the emitter (they follow its moves) or in the world (a
/// moving emitter leaves a trail).
enum class ParticleSpace { Local, World };

struct ParticleSettings {
    /// The pool: no more particles are alive at once; emissions beyond it are dropped.
    int maxParticles = 100;
    /// Seconds of one emission cycle.
    float duration = 1.0f;
    bool looping = false;
    /// Plays each time the effect is enabled on an active object (a spawned copy plays at once).
    bool playOnAwake = true;
    /// Seconds between Play and the start of the first cycle.
    float startDelay = 0.0f;

    /// Particles a second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{2.0f, 2.0f};
    ParticleRange startSize{0.1f, 0.1f};
    Vector4 startColor{1.0f};

    /// Half-angle of the cone of directions around local +y: 0 straight up, 90 a hemisphere, 180 all.
    float coneAngle = 25.0f;
    /// Particles start anywhere in a ball of this radius around the emitter; 0 at its centre.
    float shapeRadius = 0.0f;
    /// World acceleration, metres per second squared (e.g. {0, -9.81, 0}).
    Vector3 gravity{0.0f};
    /// Air resistance a second: the velocity eases towards gravity / drag as e^(-drag t); 0 for none.
    float drag = 0.0f;
    ParticleSpace simulationSpace = ParticleSpace::Local;

    ParticleCurve sizeOverLifetime;
    ParticleGradient colorOverLifetime;

    /// Drawn on each particle's square; nullptr: a soft round dot.
    std::shared_ptr<const Texture> texture;
    BillboardBlend blend = BillboardBlend::Alpha;
    /// World: drawn by the cameras. Overlay: the effect's object sits on a canvas, whose units are
    /// screen pixels: the effect works in the screen's plane (its cone and ball become a fan and a disc
    /// in x-y; speeds, gravity and sizes are in pixels), and a ParticleGraphic beside it draws it among
    /// the canvas's graphics, blended by alpha.
    BillboardLayer layer = BillboardLayer::World;
    /// 0 gives each effect its own sequence (from the scene's particle system); any other value fixes
    /// it, so that copies look alike.
    uint32_t randomSeed = 0;
};

}  // namespace engine
