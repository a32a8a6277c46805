#pragma once
// The props' values: the drain around the field where props that escaped it leave play. (The prop
// kinds' shapes and sizes are among the field's values in scene_values.h.) Units: metres, world axes.
#include <array>

#include "engine/math/math.h"

namespace game::scene_values::props {

using engine::Vector3;

/// One box of the drain: centre and size.
struct DrainPart {
    Vector3 center;
    Vector3 size;
};

/// The drain ("PropDrain", DestroyProp): a thin trigger layer on the floor (y -0.02 to 0.02, so a prop
/// lying or rolling on the floor reaches into it) everywhere outside the field's border (x 0.76 to
/// 6.84, z -5.14 to -2.86 with its thickness) and outside the box container's footprint (x -0.75 to
/// 0.35, z -4.55 to -3.45), out to the floor's edges (x -2.6 to 9.2, z -6.5 to 2.5).
inline constexpr float kDrainY = 0.0f;
inline constexpr float kDrainThickness = 0.04f;
inline constexpr std::array<DrainPart, 7> kDrain{{
    {{3.3f, kDrainY, -5.82f}, {11.8f, kDrainThickness, 1.36f}},    // behind the field, wall to wall
    {{3.3f, kDrainY, -0.18f}, {11.8f, kDrainThickness, 5.36f}},    // in front of it, to the floor's edge
    {{-1.675f, kDrainY, -4.0f}, {1.85f, kDrainThickness, 2.28f}},  // left of the box
    {{0.555f, kDrainY, -4.0f}, {0.41f, kDrainThickness, 2.28f}},   // between the box and the field
    {{-0.2f, kDrainY, -4.845f}, {1.1f, kDrainThickness, 0.59f}},   // behind the box
    {{-0.2f, kDrainY, -3.155f}, {1.1f, kDrainThickness, 0.59f}},   // in front of the box
    {{8.02f, kDrainY, -4.0f}, {2.36f, kDrainThickness, 2.28f}},    // right of the field
}};

}  // namespace game::scene_values::props
