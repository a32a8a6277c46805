#pragma once
// ParticleEmitter: the simulation of one particle effect on the CPU, apart from any component or GPU.
// The pool has a fixed capacity, set by Play (or Reserve); once it is there, stepping, emitting and
// writing billboards allocate nothing.
//
// A step of `dt` seconds first ages and moves the particles alive (dropping those whose lifetime is
// over), then emits what the effect's clock passed over in that step. A particle emitted part way
// through the step is already as old, and as far along, as the rest of the step makes it, so rates
// and bursts come out the same at any frame rate. Motion is integrated exactly for constant gravity
// and drag (without drag p += v dt + g dt²/2, v += g dt), so positions do not depend on the step either. A
// step of 0 (time scale 0) changes nothing.
//
// In local space particles are kept in the emitter's own space and drawn through its matrix (gravity
// is carried into that space); in world space they are placed in the world when emitted, from where a
// moving emitter was at the moment of their birth within the step (so a trail stays even).
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/math/math.h"
#include "engine/particles/particle_settings.h"
#include "engine/render/billboard_set.h"

namespace engine {

struct Particle {
    Vector3 position{0.0f};  // in the simulation space
    float age = 0.0f;
    Vector3 velocity{0.0f};
    float lifetime = 1.0f;
    Vector4 color{1.0f};
    float size = 0.0f;  // start size, before the object's scale and the curve
};

class ParticleEmitter {
public:
    /// The largest pool an effect may have; a larger maxParticles is cut to it with a warning.
    static constexpr int kCapacityLimit = 100000;

    /// Makes the pool hold `capacity` particles (cut to 0..kCapacityLimit); particles beyond a smaller
    /// capacity are dropped. Allocates only when the capacity changes.
    void Reserve(int capacity);
    /// Starts emitting from the beginning of a cycle after the settings' start delay, with a pool of
    /// maxParticles. Particles still alive from before stay. Playing while playing starts over too.
    void Play(const ParticleSettings& settings);
    /// Play, knowing where the emitter is now: particles of the first step leave from along the way
    /// the emitter goes from here (without it they all leave from where the first step finds it).
    void Play(const ParticleSettings& settings, const Matrix4& emitterToWorld);
    /// Stops emitting; the particles alive live out their lifetimes.
    void Stop();
    /// Removes every particle at once (emission goes on if playing).
    void Clear();

    /// One step of `dt` seconds of the effect whose emitter is at `emitterToWorld`.
    void Step(const ParticleSettings& settings, float dt, const Matrix4& emitterToWorld, Random& random);
    /// Emits `count` particles now, playing or not (they count against the pool like any other).
    void Emit(const ParticleSettings& settings, int count, const Matrix4& emitterToWorld, Random& random);
    /// Fills `out` with a world-space square per particle alive, its bounds, texture and blend.
    void WriteBillboards(const ParticleSettings& settings, const Matrix4& emitterToWorld,
                         BillboardSet& out) const;

    /// From Play until Stop, or until a cycle that does not loop has ended and its last particle died.
    [[nodiscard]] bool isPlaying() const { return playing_; }
    /// While the effect emits (or waits out its start delay).
    [[nodiscard]] bool isEmitting() const { return emitting_; }
    [[nodiscard]] int aliveCount() const { return alive_; }
    [[nodiscard]] int capacity() const { return static_cast<int>(particles_.size()); }
    /// The particles alive, in no particular order.
    [[nodiscard]] const Particle* particles() const { return particles_.data(); }
    /// Seconds into the current cycle.
    [[nodiscard]] float cycleTime() const { return cycleTime_; }
    /// Emissions dropped because the pool was full, since the emitter was made.
    [[nodiscard]] int64_t droppedCount() const { return dropped_; }

private:
    struct Context;
    void EmitSpan(const ParticleSettings& settings, const Context& context, float from, float span,
                  bool endsCycle, float untilStepEnd);
    void Spawn(const ParticleSettings& settings, const Context& context, int count, float age);

    std::vector<Particle> particles_;  // the pool; the first alive_ are alive
    int alive_ = 0;
    float delayLeft_ = 0.0f;
    float cycleTime_ = 0.0f;
    Vector3 origin_{0.0f};  // where the emitter was at the last step
    bool hasOrigin_ = false;
    int64_t dropped_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
