#pragma once
// A scene with a clean event center: the table is emptied before the test and after the scene has
// shut down (its destroy steps still remove their registrations).
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "game/core/event_center.h"

namespace game::testing {

class EventCenterTest : public ::testing::Test {
protected:
    EventCenterTest() { GameState::Of(scene); }
    ~EventCenterTest() override { scene.Shutdown(); }
    engine::Scene scene;
};

}  // namespace game::testing
