/*
 * Carries the camera rig between a level's views by tweens, and passes one child object back and
 * forth between the rig and the riding camera. The turn to the riding view ends in HandOver, which
 * gives the child away; the return to the start view takes it back, except at level 1. Both sides
 * look for it as child 0, so its place among its siblings matters. joyStickRotate, saved once in
 * Awake, is the world rotation restored at each transfer.
 */
#include "game/camera/camera_control.h"

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/pref_keys.h"

namespace game {

using engine::Log;
using engine::Transform;
using engine::TweenService;

CameraControl::CameraControl() {
    DeclareReference(&CameraControl::startPos);
    DeclareReference(&CameraControl::dragPos);
    DeclareReference(&CameraControl::playingPos);
    DeclareReference(&CameraControl::playingCam);
}

void CameraControl::Awake() {
    if (const Transform* start = startPos.get()) {
        transform().SetPositionAndRotation(start->position(), start->rotation());
    } else {
        Log::Warning("CameraControl '{}': no start view; the rig stays where it is", name());
    }
    Listen(MyEventType::MoveCamera, &CameraControl::MoveCam);
    // Read after the rig is placed, because the child's world rotation follows the rig's.
    if (const Transform* carried = transform().GetChild(0)) joyStickRotate = carried->eulerAngles();
}

void CameraControl::MoveCam(int order) {
    switch (order) {
        case 0:
            ToStartView();
            break;
        case 1:
            ToPosingView();
            break;
        case 2:
            ToRidingView();
            break;
        default:
            break;
    }
}

void CameraControl::ToPosingView() {
    const Transform* view = dragPos.get();
    if (!view) {
        Log::Warning("CameraControl '{}': no posing view to move to", name());
        return;
    }
    TweenService& tweens = TweenService::Of(scene());
    tweens.Move(transform(), view->position(), 1.0f).OnComplete([] {
        EventCenter::Broadcast(MyEventType::ShowGuideHand, true);
        Log::Info("3333333333333");
    });
    tweens.Rotate(transform(), view->rotation(), 1.0f);
}

void CameraControl::ToRidingView() {
    const Transform* view = playingPos.get();
    if (!view) {
        Log::Warning("CameraControl '{}': no riding view to move to", name());
        return;
    }
    TweenService& tweens = TweenService::Of(scene());
    tweens.Move(transform(), view->position(), 0.5f);
    // The hand-over hangs on the turn's completion, so the child stays with the rig until the view
    // has been reached.
    tweens.Rotate(transform(), view->rotation(), 0.5f).OnComplete([this] { HandOver(); });
    Log::Info("2222222222222222");
}

void CameraControl::HandOver() {
    engine::GameObject* riding = playingCam.get();
    if (!riding) {
        Log::Warning("CameraControl '{}': no riding camera to hand the carried child to", name());
        return;
    }
    if (Transform* carried = transform().GetChild(0)) carried->SetParent(&riding->transform(), true);
    riding->SetActive(true);
    if (Transform* child = riding->transform().GetChild(0)) {
        child->SetEulerAngles(joyStickRotate);
        child->gameObject().SetActive(true);
    }
}

void CameraControl::ToStartView() {
    engine::GameObject* riding = playingCam.get();
    if (!riding) {
        Log::Warning("CameraControl '{}': no riding camera to come back from", name());
        return;
    }
    // The return starts from where the ride ended, since the riding camera may have followed its
    // target away from the riding view. Only the position is copied; the turn starts from the
    // rig's own rotation.
    transform().SetPosition(riding->transform().position());
    const int32_t level = Read(engine::Settings::Of(scene()), PrefKeys::NowLevel);
    Log::Info("当前关卡：{}", level);
    // At level 1 the child stays under the riding camera and the rig stays at the position just
    // set, with no tween started.
    if (level == 1) {
        Log::Info("88888");
    } else {
        if (Transform* carried = riding->transform().GetChild(0)) {
            carried->gameObject().SetActive(false);
            carried->SetEulerAngles(joyStickRotate);
            carried->SetParent(&transform(), true);
            // Back in first place, where the next ride's hand-over looks for it.
            carried->SetSiblingIndex(0);
        }
        // With no start view the child has already been given back, and the riding camera is still
        // switched off below.
        if (const Transform* view = startPos.get()) {
            TweenService& tweens = TweenService::Of(scene());
            tweens.Move(transform(), view->position(), 1.0f);
            tweens.Rotate(transform(), view->rotation(), 1.0f);
        } else {
            Log::Warning("CameraControl '{}': no start view to move to", name());
        }
    }
    riding->SetActive(false);
}

}  // namespace game
