#pragma once
// CountDown: the ride's 20 seconds and, after the drop, the unload. It sits on the count-down object
// (a ring image whose fill sweeps once a second, the seconds left on the label of its first child);
// its parent, the count-down panel, is what pops in (to 1.5) and shrinks away. The object is inactive
// until the done button's StartSliding activates it; it is created then, and its two registrations
// (StopCountTimer, MoveCar) stay for the whole run, also while it is inactive.
//
// Each enable starts a count at 20: a tick at once and every second after (CountDownTimer), each one
// sweeping the ring, showing the number with a small pop and counting down. The tick that shows 0 is
// the time-out: with the car right of x 1.5 at once, otherwise after the car has travelled to x 1.5 in
// 1 s, it schedules TimeIsUp 1 s later, broadcasts AutoDrop (the drop starts) and HideJoystick, shrinks
// the drop button away and deactivates the count-down. StopCountTimer (the drop started) ends the
// count: TimeIsUp 3 s later, and the panel shrinks away in 0.3 s before the object goes inactive.
//
// MoveCar (the elevator is back at the top) is the unload: the steering goes off and the car travels
// to x -0.2 (linear) in as many seconds as the character's world x (at once for 0 or less). On arrival
// the droop lets go and the IK weight falls (SetIKWeight 0), ChangeAnim follows 1 s later; the box
// opens at once with the caught props dropped into it 0.2 s later, or 2 s later when nothing was
// caught; "NowLevel" goes up by 1, saved in one batch with what the box will pay for the catch
// ("PendingMoney", see Box); and the main camera moves to the result pose `resultCam` in 0.6 s.
//
// The main camera is taken again at the unload: the riding camera takes the screen over only after the
// count-down's first frame, and the result view is to be seen through the camera that draws the ride.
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
