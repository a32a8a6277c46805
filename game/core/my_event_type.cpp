#include "game/core/my_event_type.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

namespace game {
namespace {

constexpr std::array<std::string_view, kMyEventTypeCount> kNames = {
    "StartGame",
    "DragToMove",
    "DoneBtn",
    "MoveCamera",
    "ShowImage",
    "HideImage",
    "ShowTargetPoints",
    "HideTargetPoints",
    "ShowBodySpheres",
    "HideBodySpheres",
    "MoveDragColliderPosition",
    "ShowJoystick",
    "HideJoystick",
    "OpenCircleCollider2D",
    "AutoDrop",
    "StopCountTimer",
    "ShowUpgradePanel",
    "ShowStartPanel",
    "ResetDragPosition",
    "ChangeCam",
    "SetIKWeight",
    "RandomProp",
    "ShowGuideHand",
    "ShowDoneButton",
    "ShowDropBtn",
    "OpenCameraTrigger",
    "CompareMoney",
    "MoveCar",
};

// The text of a value outside the enumeration. Only messages about a bad value ask for it, so the few
// distinct numbers ever printed are kept for the whole run: the views handed out never dangle.
std::string_view NumberText(int32_t value) {
    static std::mutex mutex;
    static std::map<int32_t, std::string> texts;  // map nodes never move: the strings stay put
    std::lock_guard lock(mutex);
    auto [it, inserted] = texts.try_emplace(value);
    if (inserted) it->second = std::to_string(value);
    return it->second;
}

}  // namespace

std::string_view ToString(MyEventType eventType) {
    const auto value = static_cast<int32_t>(eventType);
    if (value >= 0 && value < kMyEventTypeCount) return kNames[static_cast<size_t>(value)];
    return NumberText(value);
}

}  // namespace game
