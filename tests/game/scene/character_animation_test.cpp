// The character's animator controller: which state the game's two bools lead to, the idle variants the
// idle hook picks among, and poses that really move the character's bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/scene/character_animation.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

class CharacterAnimator : public ::testing::Test {
protected:
    CharacterAnimator() {
        scene.AddService<engine::AnimationSystem>(scene);
        animator = &scene.CreateObject("Character").AddComponent<engine::Animator>(MakeCharacterController());
    }
    void SetUp() override {
        engine::Log::SetStdoutEnabled(false);
        scene.Load();
    }
    void TearDown() override {
        scene.Shutdown();
        engine::Log::SetStdoutEnabled(true);
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) scene.Frame(1.0f / 60.0f);
    }
    [[nodiscard]] std::string State() const {
        return std::string(animator->GetCurrentAnimatorStateInfo().name);
    }

    engine::Log::Capture log;
    engine::Scene scene{7};
    engine::Animator* animator = nullptr;
};

TEST_F(CharacterAnimator, TheTwoBoolsPickTheStateAndTheDroopWinsOverTheStillPose) {
    struct Case {
        bool isDroop, isStaticIdle;
        std::set<std::string> states;
    };
    const std::set<std::string> idle = {"Idle", "IdleSway", "IdleLook"};
    const Case cases[] = {
        {false, true, {"StaticIdle"}}, {true, false, {"Droop"}},
        {true, true, {"Droop"}},  // the drop sets both: the limp hang shows
        {false, false, idle},     // back to the idle from either
        {true, false, {"Droop"}},      {false, false, idle},
    };
    for (const Case& c : cases) {
        animator->SetBool("isDroop", c.isDroop);
        animator->SetBool("isStaticIdle", c.isStaticIdle);
        Run(1.0f);
        EXPECT_TRUE(c.states.contains(State()))
            << "isDroop " << c.isDroop << ", isStaticIdle " << c.isStaticIdle << ": " << State();
    }
}

TEST_F(CharacterAnimator, TheIdleGoesThroughBothVariantsAndBackEachTime) {
    std::set<std::string> seen;
    std::string last;
    int enteredIdle = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        scene.Frame(1.0f / 60.0f);
        const std::string now = State();
        if (now != last) {
            if (last == "IdleSway" || last == "IdleLook") {
                EXPECT_EQ(now, "Idle") << "a variant goes back to the idle";
            }
            if (now == "Idle") ++enteredIdle;
            last = now;
        }
        seen.insert(now);
    }
    EXPECT_TRUE(seen.contains("IdleSway"));
    EXPECT_TRUE(seen.contains("IdleLook"));
    // The idle hook logs the number of variants each time the idle is entered.
    EXPECT_EQ(log.Count("2"), enteredIdle);
}

using CharacterPoses = GameSceneTest;

TEST_F(CharacterPoses, TheDroopHangsTheHeadLowerThanTheStillPose) {
    scene.Load();
    auto* animator = Named("Player").GetComponent<engine::Animator>();
    auto headHeight = [&](bool droop) {
        animator->SetBool("isDroop", droop);
        animator->SetBool("isStaticIdle", !droop);
        Run(1.5f);
        return Named("HeadMesh").transform().position().y;
    };
    const float still = headHeight(false);
    const float droop = headHeight(true);
    EXPECT_LT(droop, still - 0.03f);
}

TEST_F(CharacterPoses, TheDroopedHeadStillFacesTheCamerasAndLeansToASide) {
    // A head bent far forward shows its crown and sinks behind the collar; the limp hang tilts it
    // instead, so that the face stays in view all along the swing.
    scene.Load();
    auto* animator = Named("Player").GetComponent<engine::Animator>();
    animator->SetBool("isDroop", true);
    Run(1.0f);
    const engine::Transform& head = Named("Head").transform();
    const engine::Transform& player = Named("Player").transform();
    for (int sample = 0; sample < 12; ++sample) {
        Run(0.2f);
        // The face's direction and the head's up, in the character's space (its face looks along -z).
        const engine::Quaternion turn = glm::inverse(player.rotation()) * head.rotation();
        const engine::Vector3 face = turn * engine::Vector3(0.0f, 0.0f, -1.0f);
        const engine::Vector3 up = turn * engine::Vector3(0.0f, 1.0f, 0.0f);
        const float downward = glm::degrees(std::asin(std::clamp(-face.y, -1.0f, 1.0f)));
        const float sideways = glm::degrees(std::asin(std::clamp(std::fabs(up.x), 0.0f, 1.0f)));
        EXPECT_LT(downward, 30.0f) << "at sample " << sample;
        EXPECT_GT(sideways, 8.0f) << "at sample " << sample;
    }
}

}  // namespace
}  // namespace game::testing
