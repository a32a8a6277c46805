#pragma once
// The names and tags the game's components look objects up by. The scene gives its objects these
// names; a component spells a name only through these constants.
#include <string_view>

namespace game::scene_names {

/// The character (a tag).
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kCar = "Car";
/// The object under the car that lowers; also a tag, which the camera trigger checks.
inline constexpr std::string_view kElevator = "Elevator";
/// Where caught props ride with the character.
inline constexpr std::string_view kPropParent = "PropParent";
/// The box's trigger volume (also a tag).
inline constexpr std::string_view kBox = "Box";
/// The first bone of the pony tail, which carries the spring bone.
inline constexpr std::string_view kPonyTail = "Bone.013";
inline constexpr std::string_view kAxis = "Axis";
inline constexpr std::string_view kOfflinePanel = "OfflineIMG";
/// Children of the money panel.
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kMid = "Mid";
/// Props are tagged kProp until the box counts them, kOldProp after.
inline constexpr std::string_view kProp = "Prop";
inline constexpr std::string_view kOldProp = "OldProp";

/// The target markers and the body markers, in limb order (left hand, right hand, left foot, right
/// foot).
inline constexpr std::string_view kTargetMarkers[4] = {"LH", "RH", "LF", "RF"};
inline constexpr std::string_view kBodyMarkers[4] = {"LHSphere", "RHSphere", "LFSphere", "RFSphere"};

}  // namespace game::scene_names
