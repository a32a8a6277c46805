/*
 * Joins a particle emitter to a scene object and keeps the billboards drawn for it up to date.
 * Enabling registers the effect with the particle system and its billboards with the render world;
 * disabling undoes both and drops the particles. Step advances the emitter first and then rewrites
 * the billboards from the result.
 */
#include "engine/particles/particle_effect.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "engine/render/render_world.h"

namespace engine {

// The settings, and nothing of the original's particles, play state or place in the lists.
ParticleEffect::ParticleEffect(const ParticleEffect& other) : Component(other), ParticleSettings(other) {}

void ParticleEffect::Awake() {
    random_.Seed(randomSeed != 0 ? randomSeed : ParticleSystem::Of(scene()).NextSeed());
    emitter_.Reserve(maxParticles);
    billboards_.billboards.reserve(static_cast<size_t>(emitter_.capacity()));
}

void ParticleEffect::OnEnable() {
    ParticleSystem::Of(scene()).Add(*this);
    RenderWorld::Of(scene()).Add(billboards_);
    if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
    // GetService, unlike Of, gives null when the service is absent, so disabling doesn't ask for a
    // new one.
    if (auto* system = scene().GetService<ParticleSystem>()) system->Remove(*this);
    if (auto* world = scene().GetService<RenderWorld>()) world->Remove(billboards_);
    emitter_.Stop();
    emitter_.Clear();
    billboards_.billboards.clear();
}

void ParticleEffect::Play() {
    if (systemSlot_ == static_cast<size_t>(-1)) return;  // not enabled on an active object
    emitter_.Play(*this, transform().localToWorldMatrix());
    // Play may have resized the emitter, if maxParticles has changed since Awake.
    billboards_.billboards.reserve(static_cast<size_t>(emitter_.capacity()));
}

void ParticleEffect::Stop() {
    emitter_.Stop();
}

void ParticleEffect::Clear() {
    emitter_.Clear();
    billboards_.billboards.clear();
}

void ParticleEffect::Emit(int count) {
    if (systemSlot_ == static_cast<size_t>(-1) || count <= 0) return;
    const Matrix4 toWorld = transform().localToWorldMatrix();
    emitter_.Emit(*this, count, toWorld, random_);
    // Written at once, so the new particles are in the billboards before the next Step.
    emitter_.WriteBillboards(*this, toWorld, billboards_);
}

void ParticleEffect::Step(float deltaTime) {
    if (!emitter_.isPlaying() && emitter_.aliveCount() == 0) {
        billboards_.billboards.clear();
        return;
    }
    const Matrix4 toWorld = transform().localToWorldMatrix();
    emitter_.Step(*this, deltaTime, toWorld, random_);
    emitter_.WriteBillboards(*this, toWorld, billboards_);
}

}  // namespace engine
