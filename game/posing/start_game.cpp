/*
 * Hands over between the start panel and a level. Awake finds the label and the character and
 * wires the press; OnEnable, run at each showing, uses those references to put label, animator and
 * IK weight into their idle state. A press sends the stage broadcasts, then hides the button,
 * which ShowStartPanel brings back. Camera, picture and markers are reached through broadcasts
 * alone, while the character's IK rig and animator are touched directly.
 */
#include "game/posing/start_game.h"

#include "engine/anim/full_body_biped_ik.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/button.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"
#include "game/core/pref_keys.h"

namespace game {

StartGame::StartGame() {
    DeclareReference(&StartGame::_text);
    DeclareReference(&StartGame::player);
    DeclareReference(&StartGame::playerAnim);
}

void StartGame::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener captures the scene and not this component, since the static click step
        // needs nothing else.
        engine::Scene* owningScene = &scene();
        Connect(button->onClick, [owningScene] { ClickStep(*owningScene); });
        Connect(button->onClick, &StartGame::StartPlay);
    } else {
        engine::Log::Error("StartGame on '{}': no Button on its object, so nothing starts a level", name());
    }
    Listen(MyEventType::ShowStartPanel, &StartGame::Show);

    const PlayerParts character = FindPlayer(*this, PlayerNeeds::Animator);
    player = character.player;
    playerAnim = character.animator;
    _text = transform().GetChild(0);
    if (!_text) engine::Log::Error("StartGame on '{}': the button has no child label to pulse", name());
}

void StartGame::OnEnable() {
    if (_text) {
        auto& tweens = engine::TweenService::Of(scene());
        // A pulse left from an earlier showing would fight the new one: start from rest each time.
        tweens.KillTarget(*_text);
        _text->SetLocalScale(engine::Vector3(1.0f));
        // A full pulse takes 1 s: 0.5 s down to 0.8 and 0.5 s back to 1. It has no last loop, so
        // OnDestroy has to end it.
        tweens.Scale(*_text, engine::Vector3(0.8f), 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (playerAnim) {
        playerAnim->SetBool("isStaticIdle", false);
        playerAnim->speed = 1.0f;
    }
    EventCenter::Broadcast(MyEventType::SetIKWeight, 0);
}

void StartGame::ClickStep(engine::Scene& scene) {
    // Read once, so that the picture, the targets and the body markers get the same level even if
    // a listener changes the stored one.
    const int level = Read(engine::Settings::Of(scene), PrefKeys::NowLevel);
    EventCenter::Broadcast(MyEventType::MoveCamera, 1);
    EventCenter::Broadcast(MyEventType::ShowImage, level);
    EventCenter::Broadcast(MyEventType::ShowTargetPoints, level);
    EventCenter::Broadcast(MyEventType::ShowBodySpheres, level);
    EventCenter::Broadcast(MyEventType::OpenCircleCollider2D, true);
    EventCenter::Broadcast(MyEventType::SetIKWeight, 1);
    EventCenter::Broadcast(MyEventType::OpenCameraTrigger);
    engine::Log::Info("点击开始按钮");
}

void StartGame::Show() {
    gameObject().SetActive(true);
}

void StartGame::StartPlay() {
    EventCenter::Broadcast(MyEventType::ShowUpgradePanel, false);
    if (player) {
        if (auto* ik = player->GetComponent<engine::FullBodyBipedIK>())
            ik->SetEnabled(true);
        else
            engine::Log::Error("StartGame: the object tagged \"Player\" has no IK rig to enable");
    }
    gameObject().SetActive(false);
    if (playerAnim) playerAnim->SetBool("isStaticIdle", true);
}

void StartGame::OnDestroy() {
    if (auto* tweens = scene().GetService<engine::TweenService>(); tweens && _text)
        tweens->KillTarget(*_text);
}

}  // namespace game
