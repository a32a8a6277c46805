/*
 * Switches its own object on and off when ShowUpgradePanel is raised; activation leads to
 * OnEnable, which starts the pop, so Show itself never animates.
 */
#include "game/services/panel_tween.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"

namespace game {

void PanelTween::Awake() {
    transform().SetLocalScale(engine::Vector3(0.0f));
    Listen(MyEventType::ShowUpgradePanel, &PanelTween::Show);
}

void PanelTween::Show(bool isOpen) {
    gameObject().SetActive(isOpen);
}

void PanelTween::OnEnable() {
    PopIn(transform(), 1.1f, 0.2f);
}

}  // namespace game
