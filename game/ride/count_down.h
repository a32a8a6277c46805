#pragma once
// CountDown: the ride's 20 seconds and, after the drop, the unload. It sits on the count-down object
// (the ring, its first child the seconds' label); its parent, the count-down panel, is what pops in and
// shrinks away. The object is inactive until the done button activates it; its registrations
// (StopCountTimer, MoveCar) are made at that first activation and stay for the run, also while it is
// inactive, because the unload comes after the count-down has gone.
//
// At the time-out the car is first brought to kDropX at least, then the drop starts. The unload saves
// "NowLevel" and what the box will pay for the catch ("PendingMoney") in one batch: see Box for why.
//
// The main camera is looked up again at the unload: the riding camera takes the screen over only after
// the count-down's first frame, and the result view must be seen through the camera that drew the ride.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_component.h"
#include "game/ride/box.h"

namespace game {

class CountDown : public GameComponent {
public:
    CountDown();

    /// Handler of StopCountTimer: the count ends and the panel shrinks away.
    void StopCount();
    /// Handler of MoveCar: the unload.
    void DropPropToBox();
    /// Shrinks the count-down panel away.
    void TimeIsUp();
    /// One tick of the count.
    void CountDownTimer();
    /// 1 s after the car reached the box: the droop, and the IK weight to 0.
    void ChangeAnim();
    /// Opens the box: activates its object, enables Box and the box's trigger volume.
    void OpenBoxCollider();
    /// Drops every prop under the prop holder into the box.
    void DropTheProp();

    engine::Ref<engine::Image> image;          // the ring on its own object
    engine::Ref<engine::Text> _text;           // the label on its first child
    int32_t totalTime = 0;                     // seconds left
    engine::Ref<engine::Transform> car;        // the object named "Car"
    engine::Ref<engine::GameObject> dropBtn;   // the drop button; set by the scene
    engine::Ref<engine::Transform> resultCam;  // the camera pose of the result view; set by the scene
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<Box> box;                          // the Box on the object tagged "Box"
    engine::Ref<engine::BoxCollider> boxCollider;  // the box's trigger volume
    engine::Ref<engine::Transform> propParent;     // the object named "PropParent"
    engine::Ref<engine::GameObject> player;        // tagged "Player"
    engine::Ref<engine::Animator> playerAnim;
    engine::Ref<engine::Transform> myParent;  // the count-down panel

    /// Seconds a ride has.
    static constexpr int32_t kRideSeconds = 20;
    /// The car is brought at least this far right before the time-out's drop.
    static constexpr float kDropX = 1.5f;
    /// Where the car unloads, above the box.
    static constexpr float kBoxX = -0.2f;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void TimeOutSteps();
    void ArriveAtBox();
    void SetDroop(bool droop);

    float fill_ = 1.0f;                          // the ring's sweep
    engine::Ref<engine::GameObject> boxObject_;  // the object tagged "Box", opened even without its Box
};

}  // namespace game
