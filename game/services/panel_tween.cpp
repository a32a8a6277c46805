#include "game/services/panel_tween.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"

namespace game {

void PanelTween::Awake() {
    transform().SetLocalScale(engine::Vector3(0.0f));
    Listen(MyEventType::ShowUpgradePanel, &PanelTween::Show);
}

void PanelTween::Show(bool isOpen) {
    gameObject().SetActive(isOpen);
}

void PanelTween::OnEnable() {
    auto& tweens = engine::TweenService::Of(scene());
    tweens.Scale(transform(), engine::Vector3(1.1f), 0.2f).OnComplete([this, &tweens] {
        tweens.Scale(transform(), engine::Vector3(1.0f), 0.1f);
    });
}

}  // namespace game
