#pragma once
// GameState: the game's process state, owned by its scene. The event table and the state of the single
// services (the sound and vibration switches, the ad gate, the level number, the haptics' handles, the
// offline panel's once-a-launch flag) are parts of it, so a new scene starts them all empty and nothing
// has to put them back: a second game in one process (the simulation's sessions) is a second scene.
//
// The class-level operations the game's components call without a reference (EventCenter::Broadcast,
// VibratorManager::Trigger, VideoManager::ShowInter, ...) reach the current state: that of the newest
// game scene still alive, which is the only one while the game runs. A part is any default-constructible
// type, made on its first use and kept until the state goes:
//
//     struct VibratorManager::State { bool _vibratorEnable = false; ... };
//     if (GameState* game = GameState::Current()) game->Get<State>()._vibratorEnable = value;
//
// Outside any game scene there is no current state (Current() is null); each class-level operation says
// what it does then (most do nothing, as a fresh state would). Main thread only, like the scene.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/scene.h"

namespace game {

class GameState : public engine::SceneService {
public:
    /// A state of its own; it is the current one until a newer one is made, or it goes.
    GameState();
    ~GameState() override;
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    /// The scene's state, added on first use.
    static GameState& Of(engine::Scene& scene);
    /// The newest state still alive, or null.
    [[nodiscard]] static GameState* Current() { return current_; }

    /// The part of type T, made on first use.
    template <typename T>
    [[nodiscard]] T& Get() {
        const size_t index = PartIndex<T>();
        if (index >= parts_.size()) parts_.resize(index + 1);
        if (!parts_[index]) parts_[index] = std::make_unique<Part<T>>();
        return static_cast<Part<T>&>(*parts_[index]).value;
    }

private:
    struct PartBase {
        virtual ~PartBase() = default;
    };
    template <typename T>
    struct Part : PartBase {
        T value{};
    };
    // A number per part type, the same for every state of the process.
    static size_t NextPartIndex();
    template <typename T>
    static size_t PartIndex() {
        static const size_t index = NextPartIndex();
        return index;
    }

    std::vector<std::unique_ptr<PartBase>> parts_;
    // The newest of the states alive (kept here: every broadcast asks for it).
    static inline GameState* current_ = nullptr;
};

}  // namespace game
