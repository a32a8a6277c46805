/*
 * Places a pointing hand on the screen and sets it moving when an event arrives with true, and
 * takes it away when the event carries false. Awake gathers the references, scales the offset to
 * the screen and leaves the object inactive, so the handler has to activate it before a show. A
 * show turns the marker's world position into a screen point for this object, then starts two
 * separate motions: a pop of this object's scale and a sweep of its child image.
 */
#include "game/posing/guide_hand.h"

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/math/vector_text.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/event_center.h"
#include "game/core/pop.h"
#include "game/core/scene_names.h"

namespace game {

namespace {
// `world` in the local space of `parent`, as Transform::InverseTransformPoint but defined for a parent
// scaled to nothing on some axis (the guide hand is at scale 0 when a show begins): that axis maps to 0
// instead of to a non-finite value.
engine::Vector3 SafeInverseTransformPoint(const engine::Transform& parent, const engine::Vector3& world) {
    // Undoes translation, then rotation, then scale, the reverse of the order in which a transform
    // applies them. With an unrotated parent at (10, 0, 0) and scale 2, the world origin gives
    // -10, then -5 on x; with scale 0 the division is skipped and x stays 0.
    const engine::Vector3 unrotated = glm::inverse(parent.rotation()) * (world - parent.position());
    const engine::Vector3 scale = parent.lossyScale();
    engine::Vector3 local(0.0f);
    for (int axis = 0; axis < 3; ++axis)
        if (scale[axis] != 0.0f) local[axis] = unrotated[axis] / scale[axis];
    return local;
}
}  // namespace

using engine::Log;
using engine::TweenService;
using engine::Vector2;
using engine::Vector3;

GuideHand::GuideHand() {
    DeclareReference(&GuideHand::worldPos);
    DeclareReference(&GuideHand::rectTrans);
    DeclareReference(&GuideHand::childRectTrans);
    DeclareReference(&GuideHand::mainCam);
    DeclareReference(&GuideHand::childImg);
}

void GuideHand::Awake() {
    transform().SetLocalScale(Vector3(0.0f));
    Listen(MyEventType::ShowGuideHand, &GuideHand::ShowGuideHandImage);
    mainCam = engine::Camera::main(scene());
    rectTrans = GetComponent<engine::RectTransform>();
    if (engine::Transform* child = transform().GetChild(0)) {
        childImg = &child->gameObject();
        childRectTrans = child->gameObject().GetComponent<engine::RectTransform>();
    }
    if (!childRectTrans)
        Log::Warning("GuideHand '{}': no hand image (a first child with a rectangle)", name());
    const engine::Screen screen = engine::Screen::SizeOf(scene());
    screenHeight = static_cast<float>(screen.height());
    screenWidth = static_cast<float>(screen.width());
    // Scaled in place: the scene's own value is gone afterwards, and a second run would scale it
    // again.
    offset.x = offset.x * screenHeight / 2400.0f;
    offset.y = offset.y * screenWidth / 1080.0f;
    worldPos = scene().Find(scene_names::kBodyMarkers[1]);
    gameObject().SetActive(false);
}

void GuideHand::OnDisable() {
    TweenService::Of(scene()).KillTarget(gameObject(), /*complete=*/true);
}

void GuideHand::ShowGuideHandImage(bool isShow) {
    TweenService& tweens = TweenService::Of(scene());
    if (!isShow) {
        // The shrink has to start before the deactivation, because OnDisable can only complete a
        // tween that already exists.
        ShrinkAway(transform(), 0.2f);
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    // The camera may have come after this object at load (or been replaced since).
    if (!mainCam) mainCam = engine::Camera::main(scene());
    if (mainCam && worldPos) {
        const Vector3 screen = mainCam->WorldToScreenPoint(worldPos->transform().position());
        transform().SetPosition(Vector3(screen.x + offset.x, screen.y + offset.y, 0.0f));
    } else {
        Log::Warning("GuideHand '{}': no {}; the hand stays where it is", name(),
                     mainCam ? "\"RHSphere\" to point at" : "main camera");
    }
    Log::Info("7777777777");
    PopIn(transform(), 1.1f, 0.2f);
    if (!childRectTrans) return;
    engine::Transform& image = childRectTrans->transform();
    const engine::Transform* imageParent = image.parent();
    image.SetLocalPosition(imageParent ? SafeInverseTransformPoint(*imageParent, Vector3(0.0f))
                                       : Vector3(0.0f));
    Log::Info("kkkkk:" + engine::ToText(childRectTrans->anchoredPosition()));
    // The sweep starts from the position set above, and an even number of yoyo loops brings the
    // image back there.
    engine::TweenAnchorPos(tweens, *childRectTrans, Vector2(120.0f, 0.0f), 1.0f)
        .SetLoops(4, engine::LoopType::Yoyo);
}

}  // namespace game
