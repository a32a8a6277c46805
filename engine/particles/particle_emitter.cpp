#include "engine/particles/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace engine {
namespace {

// A cycle shorter than this is taken as this long: a looping cycle of 0 would never end a step.
constexpr float kMinDuration = 1e-3f;
constexpr float kTwoPi = 6.28318530718f;

// Exact for constant gravity and drag over any dt: with drag k the velocity eases from v towards g/k
// as e^(-k t).
void Integrate(Particle& p, float dt, const Vector3& gravity, float drag) {
    if (drag <= 0.0f) {
        p.position += p.velocity * dt + gravity * (0.5f * dt * dt);
        p.velocity += gravity * dt;
        return;
    }
    const float decay = std::exp(-drag * dt);
    const Vector3 terminal = gravity / drag;
    p.position += terminal * dt + (p.velocity - terminal) * ((1.0f - decay) / drag);
    p.velocity = terminal + (p.velocity - terminal) * decay;
}

float Pick(Random& random, const ParticleRange& range) {
    return range.min == range.max ? range.min : random.Range(range.min, range.max);
}

// A unit direction, uniform over the cap within `coneDegrees` of +y.
Vector3 ConeDirection(Random& random, float coneDegrees) {
    const float angle = glm::radians(std::clamp(coneDegrees, 0.0f, 180.0f));
    const float cosTheta = random.Range(std::cos(angle), 1.0f);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, kTwoPi);
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

// A unit direction in the x-y plane, uniform within `fanDegrees` of +y.
Vector3 FanDirection(Random& random, float fanDegrees) {
    const float angle = glm::radians(std::clamp(fanDegrees, 0.0f, 180.0f));
    const float theta = random.Range(-angle, angle);
    return {std::sin(theta), std::cos(theta), 0.0f};
}

// A point uniform in the ball (or, flat, the disc) of `radius` around the origin.
Vector3 BallPoint(Random& random, float radius, bool flat) {
    if (radius <= 0.0f) return Vector3(0.0f);
    if (flat) return FanDirection(random, 180.0f) * (radius * std::sqrt(random.value()));
    return ConeDirection(random, 180.0f) * (radius * std::cbrt(random.value()));
}

}  // namespace

// What a step works with, worked out once from the emitter's pose.
struct ParticleEmitter::Context {
    Matrix4 toWorld;
    glm::mat3 linear;
    Vector3 gravity;  // in the simulation space
    float drag;
    Random* random;
    bool local;
    // World space: how far the emitter moved over the step, and the step's length, so that a particle
    // born part way through leaves from where the emitter was then.
    Vector3 travel{0.0f};
    float dt = 0.0f;
};

void ParticleEmitter::Reserve(int capacity) {
    if (capacity > kCapacityLimit) {
        Log::Warning("a particle effect asks for {} particles; it gets {}", capacity, kCapacityLimit);
        capacity = kCapacityLimit;
    }
    capacity = std::max(capacity, 0);
    if (capacity == this->capacity()) return;
    particles_.resize(static_cast<size_t>(capacity));
    particles_.shrink_to_fit();
    alive_ = std::min(alive_, capacity);
}

void ParticleEmitter::Play(const ParticleSettings& settings) {
    Reserve(settings.maxParticles);
    delayLeft_ = std::max(settings.startDelay, 0.0f);
    cycleTime_ = 0.0f;
    playing_ = true;
    emitting_ = true;
    hasOrigin_ = false;
}

void ParticleEmitter::Play(const ParticleSettings& settings, const Matrix4& emitterToWorld) {
    Play(settings);
    origin_ = Vector3(emitterToWorld[3]);
    hasOrigin_ = true;
}

void ParticleEmitter::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleEmitter::Clear() {
    alive_ = 0;
}

void ParticleEmitter::Step(const ParticleSettings& settings, float dt, const Matrix4& emitterToWorld,
                           Random& random) {
    if (!(dt > 0.0f)) return;  // frozen (and NaN stays out)
    const bool local = settings.simulationSpace == ParticleSpace::Local;
    const glm::mat3 linear(emitterToWorld);
    Vector3 gravity = settings.gravity;
    if (local) {
        // Drawn through the emitter's matrix, a particle must fall by the inverse of it to fall as the
        // world's gravity says; an emitter scaled to nothing shows nothing anyway.
        const float determinant = glm::determinant(linear);
        gravity = std::abs(determinant) > 1e-12f ? glm::inverse(linear) * gravity : Vector3(0.0f);
    }
    const float drag = std::isfinite(settings.drag) ? std::max(settings.drag, 0.0f) : 0.0f;
    Context context{emitterToWorld, linear, gravity, drag, &random, local};
    const Vector3 origin(emitterToWorld[3]);
    if (!local && hasOrigin_) {
        context.travel = origin - origin_;
        context.dt = dt;
    }
    origin_ = origin;
    hasOrigin_ = true;

    for (int i = 0; i < alive_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[static_cast<size_t>(--alive_)];
            continue;
        }
        Integrate(p, dt, gravity, drag);
        ++i;
    }

    float remaining = dt;
    if (emitting_ && delayLeft_ > 0.0f) {
        const float wait = std::min(delayLeft_, remaining);
        delayLeft_ -= wait;
        remaining -= wait;
    }
    const float duration = std::max(settings.duration, kMinDuration);
    while (emitting_ && delayLeft_ <= 0.0f && remaining > 0.0f) {
        const float left = duration - cycleTime_;
        const bool endsCycle = remaining >= left;
        const float span = endsCycle ? std::max(left, 0.0f) : remaining;
        EmitSpan(settings, context, cycleTime_, span, endsCycle, remaining);
        remaining -= span;
        if (!endsCycle) {
            cycleTime_ += span;
        } else if (settings.looping) {
            cycleTime_ = 0.0f;
        } else {
            cycleTime_ = duration;
            emitting_ = false;
        }
    }
    if (playing_ && !emitting_ && alive_ == 0) playing_ = false;
}

// Emits what the cycle's clock passes from `from` over `span` seconds; `untilStepEnd` is how much of
// the step is left from `from` on, which is how old a particle born at `from` is at the step's end.
void ParticleEmitter::EmitSpan(const ParticleSettings& settings, const Context& context, float from,
                               float span, bool endsCycle, float untilStepEnd) {
    const float to = from + span;
    for (const ParticleBurst& burst : settings.bursts) {
        const bool inside = burst.time >= from && (burst.time < to || (endsCycle && burst.time <= to));
        if (inside && burst.count > 0)
            Spawn(settings, context, burst.count, untilStepEnd - (burst.time - from));
    }
    const float rate = settings.rateOverTime;
    if (!(rate > 0.0f)) return;
    // The k-th particle of a cycle is born at k / rate: counting from the cycle's start keeps the count
    // of a cycle exact whatever the steps were.
    const double first = std::floor(static_cast<double>(from) * rate);
    const double last =
        std::floor(static_cast<double>(endsCycle ? std::max(settings.duration, kMinDuration) : to) * rate);
    const double count = std::min(last - first, static_cast<double>(kCapacityLimit));
    for (double k = first + 1.0; k <= first + count; k += 1.0) {
        if (alive_ >= capacity()) {
            dropped_ += static_cast<int64_t>(first + count - k) + 1;
            return;
        }
        const float born = static_cast<float>(k / rate);
        Spawn(settings, context, 1, untilStepEnd - (born - from));
    }
}

void ParticleEmitter::Emit(const ParticleSettings& settings, int count, const Matrix4& emitterToWorld,
                           Random& random) {
    const glm::mat3 linear(emitterToWorld);
    const Context context{emitterToWorld, linear,  Vector3(0.0f),
                          0.0f,           &random, settings.simulationSpace == ParticleSpace::Local};
    Spawn(settings, context, count, 0.0f);
}

void ParticleEmitter::Spawn(const ParticleSettings& settings, const Context& context, int count, float age) {
    age = std::max(age, 0.0f);
    Random& random = *context.random;
    for (int n = 0; n < count; ++n) {
        if (alive_ >= capacity()) {
            dropped_ += count - n;
            return;
        }
        Particle p;
        p.lifetime = Pick(random, settings.startLifetime);
        const bool flat = settings.layer == BillboardLayer::Overlay;
        const Vector3 direction =
            flat ? FanDirection(random, settings.coneAngle) : ConeDirection(random, settings.coneAngle);
        const Vector3 offset = BallPoint(random, settings.shapeRadius, flat);
        const float speed = Pick(random, settings.startSpeed);
        p.size = Pick(random, settings.startSize);
        p.color = settings.startColor;
        if (!(age < p.lifetime)) continue;  // born and gone within the step
        if (context.local) {
            p.position = offset;
            p.velocity = direction * speed;
        } else {
            p.position = Vector3(context.toWorld * Vector4(offset, 1.0f));
            if (context.dt > 0.0f) p.position -= context.travel * std::min(age / context.dt, 1.0f);
            p.velocity = context.linear * (direction * speed);
        }
        p.age = age;
        Integrate(p, age, context.gravity, context.drag);
        particles_[static_cast<size_t>(alive_++)] = p;
    }
}

void ParticleEmitter::WriteBillboards(const ParticleSettings& settings, const Matrix4& emitterToWorld,
                                      BillboardSet& out) const {
    const glm::mat3 linear(emitterToWorld);
    const float scale = (glm::length(linear[0]) + glm::length(linear[1]) + glm::length(linear[2])) / 3.0f;
    const bool local = settings.simulationSpace == ParticleSpace::Local;
    out.billboards.resize(static_cast<size_t>(alive_));
    out.texture = settings.texture;
    out.blend = settings.blend;
    out.layer = settings.layer;
    Vector3 lo(std::numeric_limits<float>::max());
    Vector3 hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const float life = p.age / p.lifetime;
        Billboard& b = out.billboards[static_cast<size_t>(i)];
        b.position = local ? Vector3(emitterToWorld * Vector4(p.position, 1.0f)) : p.position;
        b.size = p.size * scale * settings.sizeOverLifetime.Evaluate(life);
        b.color = p.color * settings.colorOverLifetime.Evaluate(life);
        const Vector3 half(std::abs(b.size) * 0.5f);
        lo = glm::min(lo, b.position - half);
        hi = glm::max(hi, b.position + half);
    }
    out.bounds = alive_ > 0 ? Aabb{lo, hi} : Aabb{};
}

}  // namespace engine
