/*
 * Builds the controller in order: parameters, then the states with clips made from the key tables,
 * then the transitions between them. States and parameters are tied together by plain strings, so
 * a renamed one must be changed in every transition that uses it and wherever the game sets it.
 */
#include "game/scene/character_animation.h"

#include <span>
#include <string>

#include "game/posing/player_idle_state_behaviour.h"
#include "game/scene/character_keys.h"

namespace game {
namespace {

namespace anim = scene_values::anim;

// Copies the key table into a new looping clip, one rotation key per row.
std::shared_ptr<engine::AnimationClip> MakeClip(const anim::ClipValues& values,
                                                std::span<const anim::Key> keys) {
    auto clip = std::make_shared<engine::AnimationClip>(std::string(values.name), /*loop=*/true);
    for (const anim::Key& key : keys) clip->AddRotationKey(key.bone, key.time, key.euler);
    // The length is set apart from the keys because the last key need not be the end: kIdle's last
    // key is at 0.8 s, its length 1.6 s.
    clip->SetLength(values.length);
    return clip;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> MakeCharacterController() {
    auto controller = std::make_shared<engine::AnimatorController>("Character");
    controller->AddBool("isDroop", false);
    controller->AddBool("isStaticIdle", false);
    controller->AddInteger("IdleState", 0);

    engine::AnimatorState& idle = controller->AddState("Idle", MakeClip(anim::kIdle, anim::kIdleKeys));
    idle.AddBehaviour<PlayerIdleStateBehaviour>();
    controller->AddState("IdleSway", MakeClip(anim::kIdleSway, anim::kIdleSwayKeys));
    controller->AddState("IdleLook", MakeClip(anim::kIdleLook, anim::kIdleLookKeys));
    controller->AddState("StaticIdle", MakeClip(anim::kStaticIdle, anim::kStaticIdleKeys));
    controller->AddState("Droop", MakeClip(anim::kDroop, anim::kDroopKeys));
    controller->SetDefaultState("Idle");

    using Condition = engine::AnimatorCondition;
    // From anywhere: the droop first (the drop sets it together with the still pose), then the still pose.
    controller->AddAnyStateTransition("Droop").When(Condition::IsTrue("isDroop")).Blend(anim::kDroopBlend);
    // The isDroop check keeps the two conditions exclusive: with both bools on, only Droop
    // matches.
    controller->AddAnyStateTransition("StaticIdle")
        .When(Condition::IsTrue("isStaticIdle"))
        .When(Condition::IsFalse("isDroop"))
        .Blend(anim::kBlend);
    // Back to the idle once neither is asked for.
    for (const char* from : {"Droop", "StaticIdle"})
        controller->AddTransition(from, "Idle")
            .When(Condition::IsFalse("isDroop"))
            .When(Condition::IsFalse("isStaticIdle"))
            .Blend(anim::kBlend);
    // The idle variants, picked by the idle's entry hook, each played once before the idle comes back.
    controller->AddTransition("Idle", "IdleSway")
        .When(Condition::IntEquals("IdleState", 0))
        .ExitTime(1.0f)
        .Blend(anim::kBlend);
    // The two variants test for exactly 0 and 1; with another IdleState neither transition matches
    // and Idle goes on looping.
    controller->AddTransition("Idle", "IdleLook")
        .When(Condition::IntEquals("IdleState", 1))
        .ExitTime(1.0f)
        .Blend(anim::kBlend);
    // No condition, only the exit time: the sway returns after its 3.0 s pass, the look after 3.2
    // s.
    controller->AddTransition("IdleSway", "Idle").ExitTime(1.0f).Blend(anim::kBlend);
    controller->AddTransition("IdleLook", "Idle").ExitTime(1.0f).Blend(anim::kBlend);
    return controller;
}

}  // namespace game
