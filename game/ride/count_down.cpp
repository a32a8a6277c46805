/*
 * Counts the ride down once a second, then takes the car to the box and hands over the props. The
 * repeating tick ends in TimeOutSteps at 0, while StopCountTimer ends it early through StopCount.
 * The MoveCar broadcast starts the unload: DropPropToBox drives the car, and ArriveAtBox then
 * times the animation, the drop and the opening of the box and saves the next level with the pay
 * to come. Start gathers the references these steps share, and a missing one mostly skips its own
 * step.
 */
#include "game/ride/count_down.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/settings_service.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"
#include "game/core/player_lookup.h"
#include "game/core/pop.h"
#include "game/core/pref_keys.h"
#include "game/core/scene_names.h"
#include "game/ride/horizontal_move.h"

namespace game {

using engine::TweenService;
using engine::Vector3;

CountDown::CountDown() {
    DeclareReference(&CountDown::image);
    DeclareReference(&CountDown::_text);
    DeclareReference(&CountDown::car);
    DeclareReference(&CountDown::dropBtn);
    DeclareReference(&CountDown::resultCam);
    DeclareReference(&CountDown::mainCam);
    DeclareReference(&CountDown::box);
    DeclareReference(&CountDown::boxCollider);
    DeclareReference(&CountDown::propParent);
    DeclareReference(&CountDown::player);
    DeclareReference(&CountDown::playerAnim);
    DeclareReference(&CountDown::myParent);
    DeclareReference(&CountDown::boxObject_);
    DeclareMethod("CountDownTimer", &CountDown::CountDownTimer);
    DeclareMethod("TimeIsUp", &CountDown::TimeIsUp);
    DeclareMethod("ChangeAnim", &CountDown::ChangeAnim);
    DeclareMethod("OpenBoxCollider", &CountDown::OpenBoxCollider);
    DeclareMethod("DropTheProp", &CountDown::DropTheProp);
}

void CountDown::Awake() {
    Listen(MyEventType::StopCountTimer, &CountDown::StopCount);
    Listen(MyEventType::MoveCar, &CountDown::DropPropToBox);
    // Set here and not in Start because OnEnable already scales the parent.
    myParent = transform().parent();
}

void CountDown::Start() {
    engine::Scene& world = scene();
    if (engine::GameObject* found = world.Find(scene_names::kCar))
        car = found->transform();
    else
        engine::Log::Error("CountDown: no object named \"Car\"");
    image = GetComponent<engine::Image>();
    if (transform().childCount() > 0)
        _text = transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    if (!_text) engine::Log::Error("CountDown: no Text on its first child; the seconds are not shown");
    mainCam = engine::Camera::main(world);
    boxObject_ = world.FindWithTag(scene_names::kBox);
    if (boxObject_) {
        box = boxObject_->GetComponent<Box>();
        boxCollider = boxObject_->GetComponent<engine::BoxCollider>();
        if (!box)
            engine::Log::Error("CountDown: no Box on the object tagged \"Box\"; the catch is not counted");
    } else {
        engine::Log::Error("CountDown: no object tagged \"Box\"; the unload opens no box");
    }
    if (engine::GameObject* found = world.Find(scene_names::kPropParent))
        propParent = found->transform();
    else
        engine::Log::Error("CountDown: no object named \"PropParent\"");
    const PlayerParts character = FindPlayer(*this, PlayerNeeds::Animator);
    player = character.player;
    playerAnim = character.animator;
}

void CountDown::OnEnable() {
    totalTime = kRideSeconds;
    if (myParent) TweenService::Of(scene()).Scale(*myParent, 1.5f, 0.3f);
    // The first tick comes without delay, so a count of 3 shows 3, 2, 1, 0 and reaches 0 about
    // three seconds after the enable.
    InvokeRepeating("CountDownTimer", 0.0f, 1.0f);
}

void CountDown::CountDownTimer() {
    TweenService& tweens = TweenService::Of(scene());
    // Each tick sweeps the ring afresh from full to empty.
    tweens.To([] { return 1.0f; }, [this](float fill) { fill_ = fill; }, 0.0f, 1.0f)
        .SetTarget(transform())
        .OnUpdate([this] {
            if (image) image->fillAmount = fill_;
        });
    if (totalTime == 0) {
        // Without this the repeat would go on below 0, as the count is still lowered at the end of
        // this tick.
        CancelInvoke("CountDownTimer");
        // A car already past kDropX times out at once. One at or before it is first driven there
        // in 1 s, so the time-out steps wait for the car.
        if (car && car->position().x > kDropX)
            TimeOutSteps();
        else if (car)
            tweens.MoveX(*car, kDropX, 1.0f).OnComplete([self = engine::Ref<CountDown>(*this)] {
                // The move can outlast this object, so the callback goes through a reference that
                // it tests first.
                if (self) self->TimeOutSteps();
            });
        else
            TimeOutSteps();
    }
    if (_text) {
        _text->text = std::to_string(totalTime);
        engine::Transform& label = _text->transform();
        tweens.Scale(label, 1.2f, 0.2f).OnComplete([&tweens, &label] { tweens.Scale(label, 1.0f, 0.1f); });
    }
    --totalTime;
}

void CountDown::TimeOutSteps() {
    Invoke("TimeIsUp", 1.0f);
    EventCenter::Broadcast(MyEventType::AutoDrop);
    EventCenter::Broadcast(MyEventType::HideJoystick);
    if (dropBtn) {
        // The end step keeps its own copy of the button reference and so does not need this
        // object.
        ShrinkAway(dropBtn->transform(), 0.3f, [button = dropBtn] {
            if (button) button->SetActive(false);
        });
    }
    gameObject().SetActive(false);
}

void CountDown::StopCount() {
    CancelInvoke("CountDownTimer");
    Invoke("TimeIsUp", 3.0f);
    // Deactivation normally waits for the end of the parent's shrink; without a parent there is
    // nothing to wait for.
    if (!myParent) {
        gameObject().SetActive(false);
        return;
    }
    ShrinkAway(*myParent, 0.3f, [self = engine::Ref<CountDown>(*this)] {
        if (self) self->gameObject().SetActive(false);
    });
}

// TimeOutSteps deactivates only this object and leaves the parent at its size; this step shrinks
// the parent 1 s later.
void CountDown::TimeIsUp() {
    if (myParent) ShrinkAway(*myParent, 0.3f);
}

// Steering is switched off before the tween takes over the car's x. A character at x 2.5 makes the
// drive last 2.5 s.
void CountDown::DropPropToBox() {
    if (car) {
        if (auto* steering = car->gameObject().GetComponent<HorizontalMove>()) steering->SetEnabled(false);
    }
    if (!car || !player) {
        engine::Log::Error("CountDown: no car or character to unload; the box opens where the car is");
        ArriveAtBox();
        return;
    }
    // The character's world x sets the time; 0 or less ends the move at once.
    TweenService::Of(scene())
        .MoveX(*car, kBoxX, player->transform().position().x)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self = engine::Ref<CountDown>(*this)] {
            if (self) self->ArriveAtBox();
        });
}

// The droop is cleared on arrival and set again 1 s later by ChangeAnim. Since the box ends the
// level 3 s after it is enabled, the level ends about 3 s after arrival with props and about 5 s
// after it without any.
void CountDown::ArriveAtBox() {
    SetDroop(false);
    EventCenter::Broadcast(MyEventType::SetIKWeight, 0);
    Invoke("ChangeAnim", 1.0f);
    if (!propParent || propParent->childCount() == 0) {
        Invoke("OpenBoxCollider", 2.0f);
    } else {
        Invoke("DropTheProp", 0.2f);
        // The box opens now, ahead of the drop 0.2 s later, so its trigger is ready when the first
        // prop falls.
        OpenBoxCollider();
    }
    // The level moves on now, the box pays for the catch over the next seconds: what it will pay is
    // saved with the level, so that a run killed in between has it paid at the next start.
    int32_t caught = 0;
    // Counted while the props still hang on propParent, since DropTheProp moves them to the box
    // container. Children with another tag are dropped too but earn nothing.
    if (propParent) {
        for (const engine::Transform* prop : propParent->children())
            if (prop->gameObject().CompareTag(scene_names::kProp)) ++caught;
    }
    engine::SettingsStore& store = engine::Settings::Of(scene());
    {
        // The batch lives to the end of this block, which holds both writes and nothing else.
        const engine::SettingsStore::Batch advance(store);
        const int32_t level = Read(store, PrefKeys::NowLevel);
        // At the largest 32-bit value the level stays put, because adding 1 would overflow.
        Write(store, PrefKeys::NowLevel, level < std::numeric_limits<int32_t>::max() ? level + 1 : level);
        // PayFor counts on from the box's present counters, so it has to run before the first of
        // these props enters. Without a Box nothing will be paid, hence 0.
        Write(store, PrefKeys::PendingMoney, box ? box->PayFor(caught) : int32_t{0});
    }
    // The camera that draws the ride now (the riding camera), not the one of the count-down's first frame.
    if (engine::Camera* drawing = engine::Camera::main(scene())) mainCam = drawing;
    if (mainCam && resultCam) {
        TweenService& tweens = TweenService::Of(scene());
        // Move and turn share 0.6 s, so place and view direction arrive together.
        tweens.Move(mainCam->transform(), resultCam->position(), 0.6f);
        tweens.Rotate(mainCam->transform(), resultCam->rotation(), 0.6f);
    } else if (!resultCam) {
        engine::Log::Error("CountDown: no result view set; the camera stays where it is");
    }
}

void CountDown::DropTheProp() {
    // Counted afresh, since 0.2 s have passed since ArriveAtBox looked.
    const int count = propParent ? propParent->childCount() : 0;
    engine::Log::Info("propparent子物体数量：{}", count);
    if (count == 0) return;
    engine::Transform* boxParent = boxObject_ ? boxObject_->transform().parent() : nullptr;
    if (!boxParent) engine::Log::Error("CountDown: the box has no container; the props fall where they are");
    // From the last child down: each move takes a child out of the list being walked.
    for (int i = count - 1; i >= 0; --i) {
        engine::Transform* prop = propParent->GetChild(i);
        // Physics takes over only here: no longer kinematic and with gravity on, the prop can
        // fall. A prop without a body is still handed to the container.
        if (auto* body = prop->gameObject().GetComponent<engine::Rigidbody>()) {
            body->SetIsKinematic(false);
            body->SetUseGravity(true);
        }
        // As children of the container the props come within reach of ClearTheBox, which destroys
        // all but the first child when it empties the box.
        if (boxParent) prop->SetParent(boxParent, true);
    }
}

void CountDown::ChangeAnim() {
    SetDroop(true);
    EventCenter::Broadcast(MyEventType::SetIKWeight, 0);
}

void CountDown::OpenBoxCollider() {
    if (!boxObject_) return;
    // Activating the object leads to Box::OnEnable and so starts the timers that end the level.
    // Component and collider are enabled separately because either can be off on an active object.
    boxObject_->SetActive(true);
    if (box) box->SetEnabled(true);
    if (boxCollider) boxCollider->SetEnabled(true);
}

// Holds the null test for both callers, so the unload also runs without an animator.
void CountDown::SetDroop(bool droop) {
    if (playerAnim) playerAnim->SetBool("isDroop", droop);
}

}  // namespace game
