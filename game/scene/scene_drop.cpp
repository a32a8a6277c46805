// The drop and the count-down in the game's scene: `Drop` on the drop button (built active, so that
// its creation step hides it; its click runs StartDrop) with the six catch objects and the hands' and
// feet's end bones for its distance checks, and `CountDown` on the count-down object with the drop
// button and the result view. The drop trigger volume is not placed: the level's road unloads through
// the count-down, and the volume's own unload would drive the car back out after the level ended.
#include <stdexcept>
#include <string>

#include "engine/ui/button.h"
#include "game/ride/count_down.h"
#include "game/ride/drop.h"
#include "game/scene/drop_values.h"
#include "game/scene/scene_parts.h"

namespace game {
namespace {

engine::GameObject& Named(engine::Scene& scene, const char* name) {
    engine::GameObject* object = scene.Find(name);
    if (!object) throw std::logic_error(std::string("BuildDrop: the scene has no object named ") + name);
    return *object;
}

}  // namespace

void BuildDrop(engine::Scene& scene, SceneParts& parts) {
    engine::GameObject& button = Named(scene, "DropBtn");
    auto& drop = button.AddComponent<Drop>();
    drop.dropTime = drop_values::kDropTime;
    drop.sphereHands = &Named(scene, "SphereHands");
    drop.sphereFeet = &Named(scene, "SphereFeet");
    drop.sphereLeg1 = &Named(scene, "SphereLeg1");
    drop.sphereLeg2 = &Named(scene, "SphereLeg2");
    drop.dynamicMeshUp = &Named(scene, "DynamicMeshUp");
    drop.dynamicMeshDown = &Named(scene, "DynamicMeshDown");
    drop.lHand = &parts.limbEnds[0]->transform();
    drop.rHand = &parts.limbEnds[1]->transform();
    drop.lFoot = &parts.limbEnds[2]->transform();
    drop.rFoot = &parts.limbEnds[3]->transform();
    drop.Connect(button.GetComponent<engine::Button>()->onClick, &Drop::StartDrop);

    auto& countDown = parts.countDown->AddComponent<CountDown>();
    countDown.dropBtn = &button;
    countDown.resultCam = &Named(scene, "ResultView").transform();
}

}  // namespace game
