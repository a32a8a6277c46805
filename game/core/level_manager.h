#pragma once
// LevelManager: a general level sequencer. It keeps a level number in the stored "LevelNumber"
// (separate from the game's own "NowLevel"), maps it onto the layouts of its LevelOrder (its first
// child), shows the current layout as a copy under `levelParent`, and announces completion and
// failure to whoever subscribes. The game uses it only to show the current room decor at start.
//
// - LevelNumber reads the store once, then answers from its cache; writing it stores it and tells
//   every callback given to OnLevelNumberChanged, with the number as decimal text.
// - The number, the play and the callbacks are the scene's (a GameState part), reached by the
//   class-level operations; a callback is told until the connection it was given ends. Outside a game
//   scene the number reads 1 and nothing is kept.
// - The layout of level n is entry (n - 1) mod length of the order: the whole list repeats.
// - ShowLevel destroys the layout shown, copies the current one ("LevelPrefabs/" + its name) and plays
//   it. An empty order, or a name that names no layout, shows nothing, with a warning.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/signal.h"
#include "engine/core/transform.h"
#include "game/core/game_component.h"
#include "game/core/level_behaviour.h"
#include "game/core/level_order.h"

namespace game {

class LevelManager : public GameComponent {
public:
    LevelManager();
    /// Where the layouts are copied to; set by the scene.
    engine::Ref<engine::Transform> levelParent;

    /// The layout shown, or null.
    [[nodiscard]] LevelBehaviour* CurrentLevel() const { return CurrentLevel_.get(); }
    /// Shows the current level's layout; -1 stands for the current level (it reads the level number).
    void ShowLevel(int number);

    [[nodiscard]] static LevelManager* Instance();
    [[nodiscard]] static int32_t LevelNumber();
    static void SetLevelNumber(int32_t value);
    [[nodiscard]] static bool Playing();
    /// The next level: the number goes up by 1, the play stops, OnLevelComplete is told.
    static void LevelComplete();
    /// The play stops, OnLevelFail is told; the number stays.
    static void LevelFail();
    /// Adds `callback` to those told of a new level number, and tells it (alone) the current one.
    [[nodiscard]] static engine::Connection OnLevelNumberChanged(
        std::function<void(const std::string&)> callback);
    /// `callback` is told of each completion (LevelComplete) or failure (LevelFail).
    [[nodiscard]] static engine::Connection OnLevelComplete(std::function<void()> callback);
    [[nodiscard]] static engine::Connection OnLevelFail(std::function<void()> callback);
    /// The layout index of `levelNumber` in a list of `levelLength` whose first `startIndex` entries
    /// play only once (levels past the list go round the rest). A number below 1 (a stored value the
    /// game never writes) counts as 1.
    [[nodiscard]] static int GetCurrentIndex(int levelNumber, int levelLength, int startIndex);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    [[nodiscard]] int CurrentLevelLayoutIndex() const;
    [[nodiscard]] std::string CurrentLevelLayoutName() const;

    engine::Ref<LevelOrder> _levelOrder;
    engine::Ref<LevelBehaviour> CurrentLevel_;

    struct State;
    /// The current game scene's, or null.
    static State* state();
};

}  // namespace game
