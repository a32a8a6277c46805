#include "game/core/game_state.h"

#include <algorithm>

namespace game {

namespace {

// The states alive, oldest first: the registry of what exists, not state of the game.
std::vector<GameState*>& LiveStates() {
    static std::vector<GameState*> live;
    return live;
}

}  // namespace

GameState::GameState() {
    LiveStates().push_back(this);
    current_ = this;
}

GameState::~GameState() {
    std::vector<GameState*>& live = LiveStates();
    std::erase(live, this);
    current_ = live.empty() ? nullptr : live.back();
}

GameState& GameState::Of(engine::Scene& scene) {
    if (GameState* state = scene.GetService<GameState>()) return *state;
    return scene.AddService<GameState>();
}

size_t GameState::NextPartIndex() {
    static size_t next = 0;
    return next++;
}

}  // namespace game
