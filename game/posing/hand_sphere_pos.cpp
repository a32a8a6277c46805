/*
 * Centres an object between two others by linear interpolation, once per enable, so it does not
 * follow them afterwards.
 */
#include "game/posing/hand_sphere_pos.h"

#include "engine/core/log.h"

namespace game {

HandSpherePos::HandSpherePos() {
    DeclareReference(&HandSpherePos::lPos);
    DeclareReference(&HandSpherePos::rPos);
}

engine::Vector3 HandSpherePos::GetBetweenPoint(const engine::Vector3& start, const engine::Vector3& end,
                                               float percent) {
    const float d = glm::distance(start, end);
    // Dividing by d gives a unit direction, hence the guard. From (0, 0, 0) to (4, 0, 0) at 0.5:
    // (1, 0, 0) times 2.
    if (d > 0.00001f) return start + ((end - start) / d) * (d * percent);
    return start;
}

void HandSpherePos::OnEnable() {
    if (!lPos || !rPos) {
        engine::Log::Error("HandSpherePos on '{}': lPos and rPos must both be set", name());
        return;
    }
    transform().SetPosition(
        GetBetweenPoint(lPos->transform().position(), rPos->transform().position(), 0.5f));
}

}  // namespace game
