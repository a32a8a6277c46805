#pragma once
// The game's events: the keys of the event center's table. The values are fixed (they are the keys
// every component registers under); each comment gives the payload the event carries, which fixes the
// handler type of its listeners (none: CallBack, int: CallBack<int>, bool: CallBack<bool>).
#include <cstdint>
#include <string_view>

namespace game {

enum class MyEventType : int32_t {
    StartGame = 0,                  // none; nobody broadcasts or handles it
    DragToMove = 1,                 // bool: the handles' drag colliders on or off
    DoneBtn = 2,                    // none; nobody broadcasts or handles it
    MoveCamera = 3,                 // int: camera view, 0 start, 1 posing, 2 riding
    ShowImage = 4,                  // int: level
    HideImage = 5,                  // none
    ShowTargetPoints = 6,           // int: level
    HideTargetPoints = 7,           // none
    ShowBodySpheres = 8,            // int: level
    HideBodySpheres = 9,            // none
    MoveDragColliderPosition = 10,  // int: level
    ShowJoystick = 11,              // none
    HideJoystick = 12,              // none
    OpenCircleCollider2D = 13,      // bool: open
    AutoDrop = 14,                  // none
    StopCountTimer = 15,            // none
    ShowUpgradePanel = 16,          // bool: open
    ShowStartPanel = 17,            // none
    ResetDragPosition = 18,         // none
    ChangeCam = 19,                 // none
    SetIKWeight = 20,               // int: IK weight, 0 or 1
    RandomProp = 21,                // int: price level
    ShowGuideHand = 22,             // bool: show
    ShowDoneButton = 23,            // none
    ShowDropBtn = 24,               // none
    OpenCameraTrigger = 25,         // none
    CompareMoney = 26,              // none
    MoveCar = 27,                   // none
};

/// Number of events; the values run from 0 to kMyEventTypeCount - 1.
inline constexpr int32_t kMyEventTypeCount = 28;

/// The enumerator's name ("ShowImage"), as the event center's messages print it. A value outside the
/// enumeration gives its number ("42"); the returned text stays valid for the whole run.
[[nodiscard]] std::string_view ToString(MyEventType eventType);

}  // namespace game
