#pragma once
// DropTrigger: a trigger volume that unloads the elevator's catch into the box when the elevator enters
// it with props aboard (nothing happens, and nothing is logged, when the prop holder is empty), then
// sends the car back to ride on. The game's own road unloads through the count-down instead; this volume
// serves a scene that wants the car to unload on its way. Its steps are named delayed calls, so they
// run to the end although the elevator leaves the volume at once.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/trigger_receiver.h"
#include "game/core/game_component.h"

namespace game {

class DropTrigger : public GameComponent, public engine::TriggerReceiver {
public:
    DropTrigger();

    /// Unloads: the car over the box, the elevator up, the props into the box, the car back.
    void DropProp();
    void ChangeIk();
    void DropTheProp();
    /// Not the event of the same name: the car back to x 1.5, then the steering and the button.
    void MoveCar();
    /// Kills the tweens that target this volume's own transform, completing them.
    void KillTweens();

    void OnTriggerEnter(engine::Collider& other) override;

    engine::Ref<engine::GameObject> player;  // tagged "Player"
    engine::Ref<engine::Animator> playerAnim;
    engine::Ref<engine::Transform> car;         // the object named "Car"
    engine::Ref<engine::Transform> elevator;    // the object named "Elevator"
    engine::Ref<engine::Transform> propParent;  // the object named "PropParent"
    engine::Ref<engine::Transform> box;         // the object named "Box"
    engine::Ref<engine::GameObject> dropBtn;    // the drop button; set by the scene

    /// Where the car unloads, and where it goes back to.
    static constexpr float kBoxX = -0.2f;
    static constexpr float kBackX = 1.5f;

protected:
    void Start() override;

private:
    void SetSteering(bool on);
};

}  // namespace game
