/*
 * Keeps a flat list of effects and steps them from a hook in the scene's animation phase. Each
 * effect stores its own index in that list, so joining and leaving take no search. The list holds
 * plain pointers, so an effect has to leave it before it is freed.
 */
#include "engine/particles/particle_system.h"

#include "engine/core/guard.h"
#include "engine/particles/particle_effect.h"

namespace engine {
namespace {

constexpr size_t kUnlisted = static_cast<size_t>(-1);

// splitmix32: neighbouring counters give unrelated seeds.
uint32_t Mix(uint32_t x) {
    x += 0x9E3779B9u;
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return x ^ (x >> 16);
}

}  // namespace

ParticleSystem::ParticleSystem(Scene& scene) : scene_(&scene) {
    scene.AddPhaseHook(FramePhase::Animation, "ParticleSystem", [this] { Step(scene_->time().deltaTime()); });
}

ParticleSystem& ParticleSystem::Of(Scene& scene) {
    if (ParticleSystem* existing = scene.GetService<ParticleSystem>()) return *existing;
    return scene.AddService<ParticleSystem>(scene);
}

void ParticleSystem::Step(float deltaTime) {
    for (ParticleEffect* effect : effects_) Guard(effect, "Step", [&] { effect->Step(deltaTime); });
}

void ParticleSystem::Add(ParticleEffect& effect) {
    if (effect.systemSlot_ != kUnlisted) return;
    effect.systemSlot_ = effects_.size();
    effects_.push_back(&effect);
}

// The last effect moves into the freed slot, so the stepping order changes. The removed effect's
// slot is cleared at the end: when it is itself the last one, the line that renumbers the last
// effect has just written to it.
void ParticleSystem::Remove(ParticleEffect& effect) {
    const size_t slot = effect.systemSlot_;
    if (slot == kUnlisted || slot >= effects_.size() || effects_[slot] != &effect) return;
    ParticleEffect* last = effects_.back();
    effects_[slot] = last;
    last->systemSlot_ = slot;
    effects_.pop_back();
    effect.systemSlot_ = kUnlisted;
}

// A mixed value of 0 becomes 1, because 0 in the settings' randomSeed means that no seed was
// chosen.
uint32_t ParticleSystem::NextSeed() {
    const uint32_t seed = Mix(++seeds_);
    return seed != 0 ? seed : 1u;
}

int ParticleSystem::particleCount() const {
    int count = 0;
    for (const ParticleEffect* effect : effects_) count += effect->particleCount();
    return count;
}

}  // namespace engine
