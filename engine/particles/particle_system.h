#pragma once
// ParticleSystem: the scene service that steps every enabled ParticleEffect once a frame, in the
// animation phase (after the late updates; added after the AnimationSystem it runs after the rigs too),
// so that each emitter leaves from where the frame put its object. It steps by the scene's scaled
// delta time. ParticleSystem::Of(scene) gives the scene's service, adding one on first use; the effects
// join it in their enable step and leave in their disable step, so the service is added before the
// scene loads (or by the first effect that wakes). Nothing is allocated per frame.
#include <cstdint>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class ParticleEffect;

class ParticleSystem : public SceneService {
public:
    explicit ParticleSystem(Scene& scene);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    static ParticleSystem& Of(Scene& scene);

    /// One step of every enabled effect by `deltaTime` seconds (the hook passes the scaled frame time).
    void Step(float deltaTime);

    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);

    /// A seed for an effect of its own; the same sequence of seeds in every scene.
    uint32_t NextSeed();

    [[nodiscard]] int effectCount() const { return static_cast<int>(effects_.size()); }
    /// Particles alive over every enabled effect.
    [[nodiscard]] int particleCount() const;

private:
    Scene* scene_;
    std::vector<ParticleEffect*> effects_;
    uint32_t seeds_ = 0;
};

}  // namespace engine
