#pragma once
// TargetPointsController: the parent of the four pose-set groups of target markers, child i being pose
// set i (levels 1, 5, 9, ... use group 0). ShowTargetPoints(level) activates the group of the level,
// HideTargetPoints deactivates them all. Before its first frame it tells the limb handles the stored
// level (MoveDragColliderPosition), once per run, so that the handles stand at the depth of that
// level's pose before it is started. Children beyond the fourth are not groups (a warning says so), and
// a level whose group is missing shows none.
#include <array>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/core/game_component.h"

namespace game {

class TargetPointsController : public GameComponent {
public:
    TargetPointsController();
    /// The pose-set groups, child i at i; filled before the first frame.
    std::array<engine::Ref<engine::GameObject>, 4> points;

    /// Handler of ShowTargetPoints.
    void ShowTargetPos(int level);
    /// Handler of HideTargetPoints.
    void HideTargetPos();

protected:
    void Awake() override;
    void Start() override;

private:
    [[nodiscard]] int GroupCount() const;
};

}  // namespace game
