/*
 * Resolves the character by tag and reads both parts from it, whatever `needs` says; `needs`
 * decides only which absences are logged. Callers get back whatever was found, so they must test
 * each pointer before using it.
 */
#include "game/core/player_lookup.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/scene_names.h"

namespace game {

PlayerParts FindPlayer(const engine::Component& who, PlayerNeeds needs) {
    PlayerParts parts;
    // The needs are bit flags: Both is 3, which holds 1 (IK) and 2 (Animator), so each test picks
    // out its own bit.
    const bool wantIK = (static_cast<int>(needs) & static_cast<int>(PlayerNeeds::IK)) != 0;
    const bool wantAnimator = (static_cast<int>(needs) & static_cast<int>(PlayerNeeds::Animator)) != 0;
    parts.player = who.scene().FindWithTag(scene_names::kPlayer);
    if (!parts.player) {
        engine::Log::Error("{} on '{}': no object tagged \"{}\"; the character stays as it is",
                           who.TypeName(), who.name(), scene_names::kPlayer);
        return parts;
    }
    parts.ik = parts.player->GetComponent<engine::FullBodyBipedIK>();
    parts.animator = parts.player->GetComponent<engine::Animator>();
    std::string missing;
    if (wantIK && !parts.ik) missing = "IK rig";
    // With both parts missing the text becomes "IK rig and no Animator", which the "no {}" of the
    // message completes.
    if (wantAnimator && !parts.animator) missing += missing.empty() ? "Animator" : " and no Animator";
    if (!missing.empty())
        engine::Log::Error("{} on '{}': no {} on the object tagged \"{}\"", who.TypeName(), who.name(),
                           missing, scene_names::kPlayer);
    return parts;
}

}  // namespace game
