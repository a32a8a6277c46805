// The drop and the count-down in the game's scene: `Drop` on the drop button (built active, so that
// its creation step hides it; its click runs StartDrop) with the six catch objects and the hands' and
// feet's end bones for its distance checks, and `CountDown` on the count-down object with the drop
// button and the result view. The drop trigger volume is not placed: the level's road unloads through
// the count-down, and the volume's own unload would drive the car back out after the level ended.
#include "engine/ui/button.h"
#include "game/ride/count_down.h"
#include "game/ride/drop.h"
#include "game/scene/drop_values.h"
#include "game/scene/scene_parts.h"

namespace game {

void BuildDrop(SceneParts& parts) {
    engine::GameObject& button = *parts.dropButton;
    auto& drop = button.AddComponent<Drop>();
    drop.dropTime = drop_values::kDropTime;
    drop.sphereHands = parts.sphereHands;
    drop.sphereFeet = parts.sphereFeet;
    drop.sphereLeg1 = parts.sphereLeg1;
    drop.sphereLeg2 = parts.sphereLeg2;
    drop.dynamicMeshUp = parts.dynamicMeshUp;
    drop.dynamicMeshDown = parts.dynamicMeshDown;
    drop.lHand = &parts.limbEnds[0]->transform();
    drop.rHand = &parts.limbEnds[1]->transform();
    drop.lFoot = &parts.limbEnds[2]->transform();
    drop.rFoot = &parts.limbEnds[3]->transform();
    drop.Connect(button.GetComponent<engine::Button>()->onClick, &Drop::StartDrop);

    auto& countDown = parts.countDown->AddComponent<CountDown>();
    countDown.dropBtn = &button;
    countDown.resultCam = parts.resultView;
}

}  // namespace game
