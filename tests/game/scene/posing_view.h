#pragma once
// Where things of the game's scene show on the screen in the posing view: the camera rig's camera put
// at the posing view's pose, looking at a freshly built scene. Input scripts of the end-to-end and
// window tests press and drag by these points; the scene tests check them against a live run.
#include <string>

#include "engine/camera/camera.h"
#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/scene/character_values.h"
#include "game/scene/game_scene.h"
#include "game/scene/ride_values.h"
#include "game/scene/scene_values.h"

namespace game::testing {

struct PosingViewPoint {
    float x = 0.0f;
    float y = 0.0f;
};

/// The screen point (pixels, origin bottom-left) of a pose set's target marker `limb` ("LH", ...), on a
/// `width` x `height` screen, in the posing view of a level of that pose set.
inline PosingViewPoint PosingViewTarget(int poseSet, int limb, int width = 540, int height = 1200) {
    engine::Scene scene(1);
    scene.AddService<engine::Screen>(width, height);
    BuildGameScene(scene);
    engine::GameObject* rig = scene.Find("CameraRig");
    const scene_values::Pose& view = scene_values::camera::kPosingView;
    rig->transform().SetPositionAndRotation(view.position, engine::EulerToQuaternion(view.euler));
    const engine::Transform* group = scene.Find("TargetPoints")->transform().GetChild(poseSet);
    const engine::Transform* target =
        group->Find(std::string(scene_values::posing::kTargetNames[static_cast<size_t>(limb)]));
    const engine::Vector3 at = rig->GetComponent<engine::Camera>()->WorldToScreenPoint(target->position());
    scene.Shutdown();
    return {at.x, at.y};
}

}  // namespace game::testing
