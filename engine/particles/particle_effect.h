#pragma once
// ParticleEffect: a particle effect on its object — sparks, puffs, glitter — simulated on the CPU by the
// scene's ParticleSystem and drawn by the renderer as camera-facing squares (or, in the overlay layer,
// by a ParticleGraphic on its canvas). Its settings are the plain fields of ParticleSettings (see there
// for their meaning and units), set by the scene.
//
// - Play() starts emitting from the beginning of a cycle (again, when it was playing); Stop() stops
//   emitting and lets the particles alive live out; Clear() removes them. isPlaying() is true from
//   Play until Stop, or until a cycle that does not loop has ended and its last particle has died.
// - With playOnAwake (the default) it plays each time it is enabled on an active object, so a copy
//   spawned from a template with Instantiate plays at once. Disabling it, or its object, stops it and
//   clears its particles. Play on an effect that is not enabled on an active object does nothing.
// - A copy (Instantiate) takes the settings, not the particles or the play state, and has its own
//   random sequence (unless randomSeed fixes one): it plays on its own.
// - It runs on scaled game time: a time scale of 0 freezes it.
// - Headless it simulates the same way; only the drawing needs a GPU.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_settings.h"
#include "engine/render/billboard_set.h"

namespace engine {

class ParticleEffect : public Component, public ParticleSettings {
public:
    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect& other);

    void Play();
    void Stop();
    void Clear();
    /// Emits `count` particles at once, playing or not (on an effect enabled on an active object).
    void Emit(int count);
    [[nodiscard]] bool isPlaying() const { return emitter_.isPlaying(); }
    [[nodiscard]] bool isEmitting() const { return emitter_.isEmitting(); }
    /// Particles alive now.
    [[nodiscard]] int particleCount() const { return emitter_.aliveCount(); }

    [[nodiscard]] const ParticleEmitter& emitter() const { return emitter_; }
    /// What the renderer draws of it, as of the last step.
    [[nodiscard]] const BillboardSet& billboards() const { return billboards_; }

    /// One step of `deltaTime` seconds, then the billboards (the ParticleSystem calls it each frame).
    void Step(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSystem;
    ParticleEmitter emitter_;
    BillboardSet billboards_;
    Random random_;
    size_t systemSlot_ = static_cast<size_t>(-1);
};

}  // namespace engine
