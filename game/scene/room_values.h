#pragma once
// The room, the rail the car rides on, the play field with its prop kinds, and the box: the decor and
// the layout of a level. Units and conventions as in scene_values.h.
#include <array>

#include "game/scene/scene_values.h"

namespace game::scene_values {

// ---------------------------------------------------------------------------------------------------
namespace room {
/// The floor: its top at y = 0; a solid slab below it, from x -2.6 to 9.2 and z -6.5 to 2.5. The room
/// reaches 2.4 m past the field's right end, so that the riding camera, which stands 2.5 m right of
/// the car, stays inside it at the far end of the ride.
inline constexpr Vector3 kFloorCenter{3.3f, -0.25f, -2.0f};
inline constexpr Vector3 kFloorSize{11.8f, 0.5f, 9.0f};
inline constexpr int kFloorTiles = 14;       // tiles along each side of the floor (an even number)
inline constexpr int kFloorTileTexels = 37;  // pixels along a tile's side
inline constexpr Vector3 kBackWallCenter{3.3f, 3.5f, -6.55f};
inline constexpr Vector3 kBackWallSize{11.8f, 7.0f, 0.1f};
inline constexpr Vector3 kLeftWallCenter{-2.65f, 3.5f, -2.0f};
inline constexpr Vector3 kRightWallCenter{9.25f, 3.5f, -2.0f};
inline constexpr Vector3 kSideWallSize{0.1f, 7.0f, 9.0f};
inline constexpr Vector3 kSkirtingCenter{3.3f, 0.06f, -6.47f};
inline constexpr Vector3 kSkirtingSize{11.8f, 0.12f, 0.06f};
inline constexpr Vector3 kWindowCenter{-1.2f, 2.7f, -6.48f};
inline constexpr Vector3 kWindowSize{1.3f, 1.5f, 0.04f};
inline constexpr Vector3 kWindowFrameSize{1.46f, 1.66f, 0.03f};
inline constexpr Vector3 kWindowBarSize{0.05f, 1.5f, 0.05f};
inline constexpr Vector3 kWindowCrossSize{1.3f, 0.05f, 0.05f};
inline constexpr float kWindowGlassDepth = 0.01f;  // how far the glass and the bars stand out of the frame
inline constexpr float kWindowBarsDepth = 0.03f;
/// Bunting across the back wall: a string with triangular flags in the props' colours.
inline constexpr float kBuntingHeight = 5.1f;
inline constexpr float kBuntingZ = -6.42f;
inline constexpr float kBuntingFromX = -2.5f;
inline constexpr float kBuntingToX = 9.1f;
inline constexpr float kBuntingSag = 0.35f;   // how far the string hangs down in the middle of a span
inline constexpr float kBuntingSpan = 2.55f;  // between two nails
inline constexpr float kFlagSpacing = 0.42f;
inline constexpr float kFlagRadius = 0.18f;
inline constexpr float kFlagThickness = 0.01f;
inline constexpr float kFlagTurn = 30.0f;  // about the flag's own axis, so that a corner points down
inline constexpr float kBuntingStringRadius = 0.008f;
/// A plant in the corner behind the box.
inline constexpr Vector3 kPlantPosition{-2.1f, 0.0f, -5.9f};
inline constexpr float kPotRadius = 0.22f;
inline constexpr float kPotHeight = 0.42f;
inline constexpr float kLeavesRadius = 0.42f;
inline constexpr float kLeavesHeight = 0.34f;  // the leaves' centre above the pot's rim
inline constexpr float kPlantShadowRadius = 0.35f;
/// A small table with a globe that turns when the player swipes sideways.
inline constexpr Vector3 kTablePosition{-1.75f, 0.0f, -2.6f};
inline constexpr float kTableHeight = 0.62f;
inline constexpr float kTableTopRadius = 0.30f;
inline constexpr float kTableTopThickness = 0.04f;
inline constexpr float kTableLegRadius = 0.04f;
inline constexpr float kTableShadowRadius = 0.40f;
inline constexpr Vector2 kGlobeStandSize{0.08f, 0.05f};  // radius, height
inline constexpr float kGlobeLift = 0.07f;               // the globe's bottom above the table top
inline constexpr Vector3 kGlobeLandSize{0.16f, 0.12f, 0.05f};
inline constexpr Vector3 kGlobeLandCenter{0.0f, 0.04f, 0.184f};
inline constexpr float kGlobeRadius = 0.20f;
inline constexpr float kGlobeTurnSpeed = 24.0f;  // degrees per pixel per second
}  // namespace room

// ---------------------------------------------------------------------------------------------------
namespace rail {
inline constexpr float kHeight = 3.58f;  // the beam's centre
inline constexpr float kZ = -4.0f;
inline constexpr float kFromX = -2.5f;
inline constexpr float kToX = 7.7f;
inline constexpr Vector2 kBeamSection{0.16f, 0.12f};  // height, depth
inline constexpr float kPillarRadius = 0.07f;
inline constexpr std::array<float, 2> kPillarX{-2.35f, 7.55f};
}  // namespace rail

// ---------------------------------------------------------------------------------------------------
namespace field {
/// The play field: a mat on the floor with a low border; the spawner drops the props over it at local
/// x 1 to 6.4, y 1 to 1.6, z -0.7 to 0.7.
inline constexpr Vector3 kSpawnerPosition{0.0f, 0.0f, -4.0f};
inline constexpr Vector3 kMatCenter{3.8f, 0.005f, -4.0f};
inline constexpr Vector2 kMatSize{6.0f, 2.2f};
inline constexpr float kBorderHeight = 0.5f;     // in front and behind
inline constexpr float kEndBorderHeight = 1.0f;  // at the ends, where the bowl rises highest
inline constexpr float kBorderThickness = 0.08f;
/// The border: from x 0.8 to 6.8 and z -5.1 to -2.9.
inline constexpr float kBorderMinX = 0.8f;
inline constexpr float kBorderMaxX = 6.8f;
inline constexpr float kBorderMinZ = -5.1f;
inline constexpr float kBorderMaxZ = -2.9f;
/// A bowl in the field: a flat bottom on the mat under the rail's line, in the middle of the field,
/// with slopes of about 20 degrees up to the border all round. The props that land on a slope slide
/// down into the bottom and come to rest on it, so that a level's props lie in one loose heap about
/// 1.5 m across instead of scattered over 5.4 m: a drop steered over the heap, in a pose that spreads
/// the feet, reaches about half of it, and one in the still pose a quarter. Each slope is a wedge,
/// solid (a hull), its top edge at the border's foot.
inline constexpr float kBowlCenterX = 3.8f;
inline constexpr float kBowlBottomWidth = 2.6f;  // along x
inline constexpr float kBowlBottomDepth = 0.9f;  // along z, centred on the rail's line (z -4)
inline constexpr float kBowlRiseX = 0.8f;        // the height at the field's ends
inline constexpr float kBowlRiseZ = 0.3f;        // the height at the border in front and behind
/// The prop kinds (templates for the spawner): ball, cube, can, gem, one colour each, big enough to
/// tell apart at a glance at 360 x 640 (a ball some 12 px across there in the riding view). The 2 520
/// props of a run bought up to price level 20 fill the bowls and stand above the border; those that
/// roll over it leave play through the drain. Each collider is a primitive (sphere, box, capsule),
/// never a hull.
inline constexpr float kBallRadius = 0.085f;
inline constexpr float kCubeSize = 0.15f;
inline constexpr Vector2 kCanSize{0.065f, 0.19f};  // radius, height
inline constexpr float kGemRadius = 0.095f;
inline constexpr float kGemColliderRadius = 0.09f;
inline constexpr float kPropMass = 0.2f;
inline constexpr float kPropShadowOpacity = 0.35f;
}  // namespace field

// ---------------------------------------------------------------------------------------------------
namespace box {
/// The box container stands under the car's resting place; the box ("Box", its first child) is its
/// trigger volume. Props dropped into it become the container's later children.
inline constexpr Vector3 kContainerPosition{-0.2f, 0.0f, -4.0f};
inline constexpr Vector3 kOuterSize{1.1f, 0.7f, 1.1f};
inline constexpr float kWallThickness = 0.07f;
inline constexpr Vector3 kTriggerCenter{0.0f, 0.36f, 0.0f};
inline constexpr Vector3 kTriggerSize{0.96f, 0.62f, 0.96f};
inline constexpr float kShadowRadius = 0.82f;
/// A hopper on the rim: four boards slanting out and up from the top of each wall, so that the props
/// the catch holds around the feet (up to about 0.75 m out, character_values.h) fall into the box at
/// the unload. Each board reaches this far out and up from the rim, widening from the rim to the mouth
/// so that the four meet at the corners.
inline constexpr float kHopperReach = 0.5f;
inline constexpr float kHopperRise = 0.32f;
inline constexpr float kHopperThickness = 0.04f;
}  // namespace box

}  // namespace game::scene_values
