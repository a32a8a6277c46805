// The props on the game's own scene (game::BuildGameScene with the services the app gives it, no
// drawing): the field filled the way a run that buys its way to price level 20 fills it: the wallet's
// RandomProp of price level 1 at the start (an empty store), then the spawner's broadcasts for levels
// 2 to 20 (12 x (1 + ... + 20) = 2 520 props), each batch left to land and fall asleep before the next. One
// Scene::Frame is the whole simulated frame: components, delayed calls, tweens, animation, physics.
//
//   BM_FieldAtRest          2 520 props asleep, the game idling at the start view.
//   BM_DropIntoPile         the game's drop on the full field: the car over the middle of the field,
//                           the drop button shown and pressed (Drop: the elevator down in its
//                           dropTime of 1.5 s, the six catch objects on from 2.5 s to 4 s, the rise),
//                           6.5 s of game time from the press, the unload's start included.
//   BM_BatchLands           240 props of level 20 dropped on the 2 280 of levels 1 to 19, 5 s of game
//                           time from the broadcast.
//   BM_BatchLandsNoSleeping the same landing with sleeping turned off (a second, identical scene).
//   BM_UnloadIntoBox        the unload of a big catch: on the full field, the 600 props nearest the car
//                           caught and lifted (under the prop holder, kinematic, as the limb shapes
//                           leave them), the count-down stopped as a drop stops it, then the game's own
//                           unload from the elevator's return to the top (MoveCar), 10 s of game time:
//                           the car carries the catch to the box, the props are let go and fall in,
//                           the box counts them and, holding too many, empties itself. "unloaded"
//                           is the most props the box's container held, "counted" the most the box
//                           had counted (both before it emptied itself).
//
// Frame times are the main thread's processor time (the machine is shared: a frame pre-empted by
// another program would otherwise count the other program's time); "wall_max_ms" is the longest in
// wall-clock time. The frames of a scenario run as a real-time loop would run them: each frame is told
// the time the frame before it took (at least 1/60 s), so a slow frame makes the next one due more
// physics steps; "dropped_steps" counts the steps the per-frame cap threw away (0: physics kept real
// time). Counters: median, p99 and max of the frame times (ms), "awake" the bodies not asleep at the
// end, "props" the props in play, "caught" those under the prop holder after the drop, "speedup" the
// landing's total time with sleeping off over the one with it on. The building and settling of the
// fields is not timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/ui_system.h"
#include "game/core/event_center.h"
#include "game/ride/count_down.h"
#include "game/ride/drop.h"
#include "game/ride/prop_catch.h"
#include "game/scene/game_scene.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::EventCenter;
using game::MyEventType;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kElevatorTravel = 1.1f;  // the elevator's way down and up again

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

struct FrameTimes {
    std::vector<double> ms;
    double wallMax = 0.0;
    double droppedSteps = 0.0;

    [[nodiscard]] double Total() const { return std::accumulate(ms.begin(), ms.end(), 0.0); }

    [[nodiscard]] double Quantile(double q) const {
        if (ms.empty()) return 0.0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto at = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[at];
    }
    void Report(benchmark::State& state) const {
        state.counters["median_ms"] = Quantile(0.5);
        state.counters["p99_ms"] = Quantile(0.99);
        state.counters["max_ms"] = Quantile(1.0);
        state.counters["wall_max_ms"] = wallMax;
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["dropped_steps"] = droppedSteps;
    }
};

class GameField {
public:
    explicit GameField(bool sleeping) {
        engine::Log::SetStdoutEnabled(false);
        scene_.AddService<engine::Screen>(540, 1200);
        scene_.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>());
        scene_.AddService<engine::Input>(scene_);
        scene_.AddService<engine::UiSystem>(scene_);
        scene_.AddService<engine::TweenService>(scene_);
        scene_.AddService<engine::AnimationSystem>(scene_);
        world_ = &scene_.AddService<engine::PhysicsWorld>(scene_);
        game::BuildGameScene(scene_);
        scene_.Load();
        Untimed(1);
        SettleUntimed(30.0f);  // the wallet's batch of the start
        world_->SetSleepingEnabled(sleeping);
        car_ = scene_.Find("Car");
    }
    ~GameField() { scene_.Shutdown(); }
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    engine::PhysicsWorld& world() { return *world_; }

    /// The spawner's batch of price level `level`.
    void Spawn(int level) { EventCenter::Broadcast(MyEventType::RandomProp, level); }
    /// Levels `from` to `to`, each batch landing and falling asleep (at most 30 s) before the next.
    void Fill(int from, int to) {
        const bool sleeping = world_->sleepingEnabled();
        world_->SetSleepingEnabled(true);
        for (int level = from; level <= to; ++level) {
            Spawn(level);
            SettleUntimed(30.0f);
        }
        world_->SetSleepingEnabled(sleeping);
    }
    void SettleUntimed(float maxSeconds) {
        Untimed(2);
        for (float t = 0.0f; t < maxSeconds && world_->sleepingBodyCount() < world_->bodyCount(); t += kFrame)
            scene_.Frame(kFrame);
    }
    void Untimed(int frames) {
        for (int i = 0; i < frames; ++i) scene_.Frame(kFrame);
    }

    /// Runs frames for `seconds` of game time as a real-time loop would; `each(t)` runs before each
    /// frame with the game time since the start.
    template <typename Each>
    FrameTimes Play(float seconds, Each each, bool realTime = true) {
        FrameTimes times;
        const int64_t stepsBefore = world_->stepCount();
        double gameTime = 0.0;
        float dt = kFrame;
        while (gameTime < seconds) {
            each(static_cast<float>(gameTime));
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadMilliseconds();
            scene_.Frame(dt);
            const double ms = ThreadMilliseconds() - cpuStart;
            times.wallMax = std::max(
                times.wallMax,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            times.ms.push_back(ms);
            gameTime += dt;
            if (realTime) dt = std::max(kFrame, static_cast<float>(ms / 1000.0));
        }
        const double due = gameTime / static_cast<double>(scene_.time().fixedDeltaTime());
        times.droppedSteps =
            std::max(0.0, std::floor(due + 1e-6) - static_cast<double>(world_->stepCount() - stepsBefore));
        return times;
    }

    [[nodiscard]] int PropsInPlay() const {
        int count = 0;
        for (GameObject* prop : scene_.FindGameObjectsWithTag("Prop"))
            if (prop->activeInHierarchy()) ++count;
        return count;
    }
    [[nodiscard]] int Caught() const { return scene_.Find("PropParent")->transform().childCount(); }
    [[nodiscard]] int Awake() const { return world_->bodyCount() - world_->sleepingBodyCount(); }

    /// A catch of `count` props, as the limb shapes make one where the car stands and the elevator
    /// lifts it: the props nearest the car (across the field), each raised by the elevator's travel and
    /// put under the prop holder, kinematic. Their places in the pile keep them apart.
    int CatchProps(int count) {
        engine::Transform* holder = &scene_.Find("PropParent")->transform();
        const float carX = car_->transform().position().x;
        std::vector<GameObject*> props;
        for (GameObject* prop : scene_.FindGameObjectsWithTag("Prop"))
            if (prop->activeInHierarchy()) props.push_back(prop);
        const auto distance = [carX](const GameObject* prop) {
            return std::abs(prop->transform().position().x - carX);
        };
        std::sort(props.begin(), props.end(),
                  [&](const GameObject* a, const GameObject* b) { return distance(a) < distance(b); });
        props.resize(std::min(props.size(), static_cast<size_t>(count)));
        for (GameObject* prop : props) {
            prop->transform().SetPosition(prop->transform().position() +
                                          Vector3(0.0f, kElevatorTravel, 0.0f));
            game::prop_catch::Catch(*prop, holder);
        }
        return static_cast<int>(props.size());
    }
    /// The ride's count-down, running (the done button starts it with the ride).
    void StartCountDown() {
        for (game::CountDown* countDown : scene_.FindObjectsOfType<game::CountDown>())
            countDown->gameObject().SetActive(true);
    }
    /// Props in the box's container, the box's own parts left out.
    [[nodiscard]] int InTheBox() const {
        const engine::Transform* container = scene_.FindWithTag("Box")->transform().parent();
        int count = 0;
        for (const engine::Transform* child : container->children())
            if (child->gameObject().CompareTag("Prop") || child->gameObject().CompareTag("OldProp")) ++count;
        return count;
    }
    [[nodiscard]] int Counted() const {
        return static_cast<int>(scene_.FindGameObjectsWithTag("OldProp").size());
    }

    /// The drop button's press.
    void PressDrop() { scene_.Find("DropBtn")->GetComponent<game::Drop>()->StartDrop(); }
    void PutCarAt(float x) {
        Vector3 at = car_->transform().position();
        at.x = x;
        car_->transform().SetPosition(at);
    }

private:
    engine::Scene scene_{7};
    engine::PhysicsWorld* world_ = nullptr;
    GameObject* car_ = nullptr;
};

// The field of levels 1 to 20, made once and kept across the benchmarks that use it.
GameField& FullField() {
    static std::unique_ptr<GameField> field;
    if (!field) {
        field = std::make_unique<GameField>(true);
        field->Fill(2, 20);
    }
    return *field;
}

// Levels 1 to 19 resting (2 280 props), made afresh for each landing (a landing changes the field).
std::unique_ptr<GameField> PileOf2280(bool sleeping) {
    auto field = std::make_unique<GameField>(sleeping);
    field->Fill(2, 19);
    return field;
}

void BM_FieldAtRest(benchmark::State& state) {
    GameField& field = FullField();
    FrameTimes times;
    for (auto _ : state) {
        times = field.Play(5.0f, [](float) {});
        state.SetIterationTime(times.Total() / 1000.0);
    }
    times.Report(state);
    state.counters["props"] = field.PropsInPlay();
    state.counters["awake"] = field.Awake();
}

void BM_DropIntoPile(benchmark::State& state) {
    GameField& field = FullField();
    FrameTimes times;
    for (auto _ : state) {
        field.PutCarAt(3.8f);
        EventCenter::Broadcast(MyEventType::ShowDropBtn);
        field.Untimed(2);
        field.PressDrop();
        times = field.Play(6.5f, [](float) {});
        state.SetIterationTime(times.Total() / 1000.0);
    }
    times.Report(state);
    state.counters["caught"] = field.Caught();
    state.counters["props"] = field.PropsInPlay();
    state.counters["awake"] = field.Awake();
}

void BM_UnloadIntoBox(benchmark::State& state) {
    FrameTimes times;
    int unloaded = 0;
    int counted = 0;
    for (auto _ : state) {
        GameField field(true);
        field.Fill(2, 20);
        field.StartCountDown();
        EventCenter::Broadcast(MyEventType::StopCountTimer);  // as the drop stops it
        field.PutCarAt(3.8f);
        field.Untimed(2);
        state.counters["caught"] = field.CatchProps(600);
        field.Untimed(2);
        EventCenter::Broadcast(MyEventType::MoveCar);  // the elevator is back at the top
        // The box empties itself once it holds too many: the most it held, and counted, before that.
        times = field.Play(10.0f, [&](float) {
            unloaded = std::max(unloaded, field.InTheBox());
            counted = std::max(counted, field.Counted());
        });
        state.SetIterationTime(times.Total() / 1000.0);
    }
    times.Report(state);
    state.counters["unloaded"] = unloaded;
    state.counters["counted"] = counted;
}

// The landing's total processor time with sleeping on, for the speed-up of the run without it.
double landingWithSleeping = 0.0;

void Landing(benchmark::State& state, bool sleeping) {
    std::unique_ptr<GameField> field = PileOf2280(sleeping);
    FrameTimes times;
    for (auto _ : state) {
        field->Spawn(20);
        // Without sleeping the frames run one step each, whatever they take: the same work as the
        // landing with sleeping when that one keeps real time.
        times = field->Play(
            5.0f, [](float) {}, sleeping);
        state.SetIterationTime(times.Total() / 1000.0);
    }
    times.Report(state);
    state.counters["props"] = field->PropsInPlay();
    state.counters["awake"] = field->Awake();
    if (sleeping)
        landingWithSleeping = times.Total();
    else if (landingWithSleeping > 0.0)
        state.counters["speedup"] = times.Total() / landingWithSleeping;
}

void BM_BatchLands(benchmark::State& state) {
    Landing(state, true);
}
void BM_BatchLandsNoSleeping(benchmark::State& state) {
    Landing(state, false);
}

BENCHMARK(BM_FieldAtRest)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropIntoPile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchLands)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchLandsNoSleeping)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnloadIntoBox)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
