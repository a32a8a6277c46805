/*
 * Turns a broadcast integer into a timed blend of the rig's position weight. Awake subscribes,
 * Start fetches the rig, and the tween's getter and setter both go through Solver, which checks
 * the reference on each call.
 */
#include "game/posing/ik_switch.h"

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_service.h"
#include "game/core/event_center.h"

namespace game {

IKSwitch::IKSwitch() {
    DeclareReference(&IKSwitch::playerIK);
}

void IKSwitch::Awake() {
    Listen(MyEventType::SetIKWeight, &IKSwitch::ChengIKWeight);
}

void IKSwitch::Start() {
    // Replaces whatever the reference held before; a missing rig is logged here and throws only
    // once a blend asks for it.
    playerIK = GetComponent<engine::FullBodyBipedIK>();
    if (!playerIK) engine::Log::Error("IKSwitch on '{}': no IK rig on its object", name());
}

void IKSwitch::ChengIKWeight(int ikWeight) {
    engine::TweenService::Of(scene())
        .To([this] { return Solver().GetIKPositionWeight(); },
            [this](float weight) { Solver().SetIKPositionWeight(weight); }, static_cast<float>(ikWeight),
            1.0f)
        .SetEase(engine::Ease::InOutCubic)
        .SetTarget(transform());
}

engine::IKSolverFullBodyBiped& IKSwitch::Solver() const {
    if (!playerIK) throw std::runtime_error("IKSwitch on '" + name() + "': no IK rig to blend");
    return playerIK->solver();
}

}  // namespace game
