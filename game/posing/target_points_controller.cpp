/*
 * Switches groups of target markers on and off by level. Start fills the group array from the
 * children, and the two broadcast handlers registered in Awake work on that array.
 */
#include "game/posing/target_points_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/settings_service.h"
#include "game/core/event_center.h"
#include "game/core/pref_keys.h"

namespace game {

using engine::Log;

TargetPointsController::TargetPointsController() {
    DeclareReference(&TargetPointsController::points);
}

void TargetPointsController::Awake() {
    Listen(MyEventType::ShowTargetPoints, &TargetPointsController::ShowTargetPos);
    Listen(MyEventType::HideTargetPoints, &TargetPointsController::HideTargetPos);
}

void TargetPointsController::Start() {
    EventCenter::Broadcast(MyEventType::MoveDragColliderPosition,
                           Read(engine::Settings::Of(scene()), PrefKeys::NowLevel));
    const int children = transform().childCount();
    if (children > static_cast<int>(points.size())) {
        Log::Warning("TargetPointsController '{}': {} children, only the first {} are pose sets", name(),
                     children, points.size());
    }
    // Entries without a child stay null; ShowTargetPos reports them with a warning.
    for (int i = 0; i < GroupCount(); ++i)
        points[static_cast<size_t>(i)] = &transform().GetChild(i)->gameObject();
}

// Activates one group and leaves the others as they are, so HideTargetPoints has to come between
// two levels or both groups stay visible.
void TargetPointsController::ShowTargetPos(int level) {
    const int r = level % 4;
    if (r < 0) return;
    // Level 6 leaves 2 and gives index 1; level 8 leaves 0 and gives index 3, as does level 0.
    const int index = r == 0 ? 3 : r - 1;
    engine::GameObject* group = points[static_cast<size_t>(index)].get();
    if (group == nullptr) {
        Log::Warning("TargetPointsController '{}': no pose set {} for level {}", name(), index, level);
        return;
    }
    group->SetActive(true);
}

void TargetPointsController::HideTargetPos() {
    for (int i = 0; i < GroupCount(); ++i) {
        if (engine::GameObject* group = points[static_cast<size_t>(i)].get()) group->SetActive(false);
    }
}

int TargetPointsController::GroupCount() const {
    // Six children give 4 and two give 2, which keeps both loops inside the array and the child
    // list.
    return std::min(transform().childCount(), static_cast<int>(points.size()));
}

}  // namespace game
