// The cost of a physics step with the play area full of props: 240 and 2 520 small bodies (boxes and
// balls, like the prop templates) spawned as children of a spawner above a walled floor, with six
// triggers where the catch volumes reach into the pile (four spheres, two octahedra). Measured while
// they fall and pile up (the first two seconds), at rest, at rest while one kinematic body moves
// above them (as the elevator does: a kinematic body keeps Bullet stepping), and at rest with
// sleeping turned off.
// Counters: "asleep" is the share of bodies asleep when the timing starts, "settled_s" the game time
// the bodies took to fall asleep (at most 30 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

using namespace engine;

std::shared_ptr<Mesh> Octahedron(float r) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, r, 0}, {r, 0, 0}, {0, 0, r}, {-r, 0, 0}, {0, 0, -r}, {0, -r, 0}};
    mesh->indices = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 5, 1, 2, 5, 2, 3, 5, 3, 4, 5, 4, 1};
    return mesh;
}

class PropField {
public:
    explicit PropField(int count) : world_(scene_.AddService<PhysicsWorld>(scene_)) {
        Solid({3.7f, -0.5f, 0}, {8, 1, 4});  // floor, top at y = 0
        Solid({0.85f, 0.75f, 0}, {0.1f, 1.5f, 1.8f});
        Solid({6.55f, 0.75f, 0}, {0.1f, 1.5f, 1.8f});
        Solid({3.7f, 0.75f, -0.85f}, {5.8f, 1.5f, 0.1f});
        Solid({3.7f, 0.75f, 0.85f}, {5.8f, 1.5f, 0.1f});
        for (int i = 0; i < 4; ++i) {
            GameObject& catcher = scene_.CreateObject("sphere");
            catcher.transform().SetPosition({1.8f + 1.2f * static_cast<float>(i), 0.25f, 0});
            auto& sphere = catcher.AddComponent<SphereCollider>();
            sphere.SetRadius(0.15f);
            sphere.SetIsTrigger(true);
        }
        for (int i = 0; i < 2; ++i) {
            GameObject& shape = scene_.CreateObject("dynamicMesh");
            shape.transform().SetPosition({2.5f + 2.4f * static_cast<float>(i), 0.3f, 0});
            auto& hull = shape.AddComponent<MeshCollider>();
            hull.SetIsTrigger(true);
            hull.SetMesh(Octahedron(0.4f));
        }
        GameObject& spawner = scene_.CreateObject("RandomInstancedProp");
        std::mt19937 random(7);
        std::uniform_real_distribution<float> jitter(-0.02f, 0.02f), angle(0.0f, 360.0f);
        constexpr int kAlongX = 36, kAlongZ = 9;
        for (int i = 0; i < count; ++i) {
            const int x = i % kAlongX, z = (i / kAlongX) % kAlongZ, y = i / (kAlongX * kAlongZ);
            GameObject& prop = scene_.CreateObject("Prop", &spawner.transform());
            prop.SetTag("Prop");
            prop.transform().SetLocalPosition({1.1f + 0.15f * static_cast<float>(x) + jitter(random),
                                               0.3f + 0.15f * static_cast<float>(y),
                                               -0.6f + 0.15f * static_cast<float>(z) + jitter(random)});
            prop.transform().SetLocalEulerAngles({angle(random), angle(random), angle(random)});
            if (i % 2)
                prop.AddComponent<BoxCollider>().SetSize(Vector3(0.1f));
            else
                prop.AddComponent<SphereCollider>().SetRadius(0.05f);
            prop.AddComponent<Rigidbody>().SetMass(0.2f);
        }
        scene_.Load();
    }

    PhysicsWorld& world() { return world_; }
    /// A kinematic box above the pile, touching nothing; made (inactive) on the first call.
    Transform& Mover() {
        if (!mover_) {
            GameObject& mover = scene_.CreateObject("Elevator");
            mover.SetActive(false);
            mover.transform().SetPosition({3.7f, 2.5f, 0});
            mover.AddComponent<BoxCollider>().SetSize({0.6f, 0.1f, 0.6f});
            mover.AddComponent<Rigidbody>().SetIsKinematic(true);
            mover_ = &mover.transform();
        }
        return *mover_;
    }
    /// Steps (untimed) until every body sleeps, or `maxSeconds` of game time went by.
    void Settle(float maxSeconds) {
        const int steps = static_cast<int>(maxSeconds * 60.0f);
        int i = 0;
        for (; i < steps && world_.sleepingBodyCount() < world_.bodyCount(); ++i) world_.Step();
        settledSeconds_ = static_cast<double>(i) / 60.0;
    }
    /// Game time Settle took.
    [[nodiscard]] double settledSeconds() const { return settledSeconds_; }
    [[nodiscard]] double asleep() const {
        return static_cast<double>(world_.sleepingBodyCount()) / static_cast<double>(world_.bodyCount());
    }

private:
    void Solid(const Vector3& position, const Vector3& size) {
        GameObject& o = scene_.CreateObject("Wall");
        o.transform().SetPosition(position);
        o.AddComponent<BoxCollider>().SetSize(size);
    }

    Scene scene_;
    PhysicsWorld& world_;
    double settledSeconds_ = 0.0;
    Transform* mover_ = nullptr;
};

// A field that has come to rest, made once per size and kept across the library's repeated calls
// (settling 2 520 bodies takes a minute). `sleeping` off: the same field with sleeping turned off.
PropField& RestingField(int count, bool sleeping) {
    static std::map<std::pair<int, bool>, std::unique_ptr<PropField>> fields;
    auto& field = fields[{count, sleeping}];
    if (!field) {
        field = std::make_unique<PropField>(count);
        field->Settle(30.0f);
        if (!sleeping) {
            field->world().SetSleepingEnabled(false);
            for (int i = 0; i < 10; ++i) field->world().Step();
        }
    }
    return *field;
}

void BM_PhysicsStepFalling(benchmark::State& state) {
    PropField field(static_cast<int>(state.range(0)));
    for (auto _ : state) field.world().Step();
    state.counters["bodies"] = static_cast<double>(field.world().bodyCount());
}

void BM_PhysicsStepAtRest(benchmark::State& state) {
    PropField& field = RestingField(static_cast<int>(state.range(0)), true);
    state.counters["asleep"] = field.asleep();
    state.counters["settled_s"] = field.settledSeconds();
    for (auto _ : state) field.world().Step();
}

void BM_PhysicsStepAtRestWithMover(benchmark::State& state) {
    PropField& field = RestingField(static_cast<int>(state.range(0)), true);
    Transform& mover = field.Mover();
    state.counters["asleep"] = field.asleep();
    mover.gameObject().SetActive(true);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.05f;
        mover.SetPosition({3.7f + std::cos(angle), 2.5f, 0.3f * std::sin(angle)});
        field.world().Step();
    }
    mover.gameObject().SetActive(false);
}

void BM_PhysicsStepAtRestNoSleeping(benchmark::State& state) {
    PropField& field = RestingField(static_cast<int>(state.range(0)), false);
    state.counters["asleep"] = field.asleep();
    for (auto _ : state) field.world().Step();
}

// Two seconds of falling: 120 steps from the drop, the same steps every run.
BENCHMARK(BM_PhysicsStepFalling)->Arg(240)->Arg(2520)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepAtRest)->Arg(240)->Arg(2520)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepAtRestWithMover)->Arg(240)->Arg(2520)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsStepAtRestNoSleeping)->Arg(240)->Arg(2520)->Unit(benchmark::kMillisecond);

}  // namespace
