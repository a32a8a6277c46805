// The cameras: the riding camera (first in the hierarchy, so that it is the main camera while it is on),
// the camera rig with its carried child, the joystick model, and the view poses the rig moves between.
#include "engine/camera/camera.h"
#include "engine/render/primitives.h"
#include "engine/ui/on_screen_joystick.h"
#include "game/camera/camera_control.h"
#include "game/camera/camera_movement.h"
#include "game/ride/change_stick_pos.h"
#include "game/ride/game_joystick.h"
#include "game/ride/horizontal_move.h"
#include "game/ride/stick.h"
#include "game/scene/camera_takeover.h"
#include "game/scene/ride_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/scene_values.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using scene_kit::AddObject;
using scene_kit::AddShape;
using scene_kit::Lit;
namespace sv = scene_values;
namespace cam = scene_values::camera;
namespace js = scene_values::joystick;
namespace palette = scene_values::palette;
namespace d = scene_values::detail;

engine::Camera& AddCamera(GameObject& object, float depth) {
    object.SetTag("MainCamera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = cam::kFieldOfView;
    camera.nearClipPlane = cam::kNearClip;
    camera.farClipPlane = cam::kFarClip;
    camera.backgroundColor = palette::kSky;
    camera.depth = depth;
    return camera;
}

// The joystick model: a base with a rim and a stick that tilts with the on-screen joystick. The stick
// turns about its own x; its lever runs along its +z, which the model's turn sets upright and leaning
// left or right as the riding camera sees it.
GameObject& BuildJoystickModel(engine::Scene& scene, engine::Transform& rig) {
    GameObject& model = AddObject(scene, "Joystick", &rig);
    model.transform().SetRotation(engine::EulerToQuaternion(js::kWorldEuler));
    engine::Transform* t = &model.transform();
    AddShape(scene, "JoystickRim", t,
             engine::MakeCylinder(js::kRimRadius, js::kRimHeight, d::kLarge.segments),
             Lit(palette::kJoystickRim), Vector3(0.0f, js::kRimHeight * 0.5f, 0.0f));
    AddShape(scene, "JoystickBase", t,
             engine::MakeCylinder(js::kBaseRadius, js::kBaseHeight, d::kLarge.segments),
             Lit(palette::kJoystickBase), Vector3(0.0f, js::kBaseHeight * 0.5f, 0.0f));
    GameObject& stick = AddObject(scene, "Stick", t, js::kStickPivot, js::kStickRestEuler);
    AddShape(scene, "StickLever", &stick.transform(),
             engine::MakeCylinder(js::kLeverRadius, js::kLeverLength, d::kSmall.segments),
             Lit(palette::kStickLever), Vector3(0.0f, 0.0f, js::kLeverLength * 0.5f), d::kTurnYToZ);
    AddShape(scene, "StickKnob", &stick.transform(),
             engine::MakeSphere(js::kKnobRadius, d::kMedium.segments, d::kMedium.rings),
             Lit(palette::kStickKnob), Vector3(0.0f, 0.0f, js::kLeverLength));
    stick.AddComponent<Stick>();
    model.AddComponent<GameJoystick>();
    model.AddComponent<ChangeStickPos>();
    return model;
}

}  // namespace

void BuildCameras(engine::Scene& scene, SceneParts& parts) {
    // The riding camera: off except during the ride, when it takes the screen over from the rig's
    // camera (it is first in the hierarchy, so it is the main camera then), starting from the riding view.
    GameObject& riding =
        AddObject(scene, "PlayingCam", nullptr, cam::kRidingView.position, cam::kRidingView.euler);
    AddCamera(riding, cam::kRidingCameraDepth);
    auto& follow = riding.AddComponent<CameraMovement>();
    follow.moveSpeed = cam::kFollowRate;
    riding.SetActive(false);

    // The rig, at the start view; its only child is the carried child, the joystick model, which the
    // riding camera carries during the ride.
    GameObject& rig = AddObject(scene, "CameraRig", nullptr, cam::kStartView.position, cam::kStartView.euler);
    engine::Camera& rigCamera = AddCamera(rig, 0.0f);
    riding.AddComponent<CameraTakeover>().replaced = &rigCamera;
    parts.cameraRig = &rig;
    parts.joystickModel = &BuildJoystickModel(scene, rig.transform());

    // The view poses the rig moves between, and the result view of the unload.
    GameObject& views = AddObject(scene, "CameraViews", nullptr);
    auto view = [&](const char* name, const sv::Pose& pose) -> engine::Transform& {
        return AddObject(scene, name, &views.transform(), pose.position, pose.euler).transform();
    };
    auto& control = rig.AddComponent<CameraControl>();
    control.startPos = &view("StartView", cam::kStartView);
    control.dragPos = &view("PosingView", cam::kPosingView);
    control.playingPos = &view("RidingView", cam::kRidingView);
    control.playingCam = &riding;
    parts.resultView = &view("ResultView", cam::kResultView);
}

void ConnectCameras(SceneParts& parts) {
    engine::OnScreenJoystick* joystick = parts.onScreenJoystick;
    parts.car->GetComponent<HorizontalMove>()->joystick = joystick;
    parts.joystickModel->GetComponent<ChangeStickPos>()->joyStick = &joystick->transform();
    parts.joystickModel->transform().Find("Stick")->gameObject().GetComponent<Stick>()->virtualJoystick =
        joystick;
    engine::GameObject* riding = parts.cameraRig->GetComponent<CameraControl>()->playingCam.get();
    // The point the riding camera follows rides with the car, as far right of it as the riding view
    // stands right of the car's resting place.
    GameObject& focus = AddObject(parts.car->scene(), "CameraFocus", &parts.car->transform(),
                                  Vector3(cam::kFocusOffset, 0.0f, 0.0f));
    riding->GetComponent<CameraMovement>()->followTarget = &focus;
}

}  // namespace game
