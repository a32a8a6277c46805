/*
 * Keeps a transform beside a moving target in the frame's axes, recomputed from world positions on
 * each call.
 */
#include "game/scene/corner_follow.h"

namespace game {

CornerFollow::CornerFollow() {
    DeclareReference(&CornerFollow::target);
    DeclareReference(&CornerFollow::frame);
    DeclareReference(&CornerFollow::awayFrom);
}

void CornerFollow::Follow() {
    if (!target || !frame) return;
    const engine::Quaternion turn = frame->rotation();
    const engine::Quaternion back = glm::inverse(turn);
    const engine::Vector3 at = back * (target->position() - frame->position());
    engine::Vector3 local(at.x + offset.x, offset.y, at.z + offset.z);
    // The distance is signed: feet at x -0.36 and 0.36 with reach 1.4 shift their corners by
    // -1.008 and +1.008.
    if (awayFrom) local.x += reach * (back * (target->position() - awayFrom->position())).x;
    transform().SetPosition(frame->position() + turn * local);
}

}  // namespace game
