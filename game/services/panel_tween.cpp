#include "game/services/panel_tween.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"

namespace game {

void PanelTween::Awake() {
    transform().SetLocalScale(engine::Vector3(0.0f));
    EventCenter::AddListener(MyEventType::ShowUpgradePanel, CallBack<bool>(this, &PanelTween::Show));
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

void PanelTween::OnDestroy() {
    engine::TweenService::Of(scene()).KillTarget(transform());
    EventCenter::RemoveListener(MyEventType::ShowUpgradePanel, CallBack<bool>(this, &PanelTween::Show));
}

}  // namespace game
