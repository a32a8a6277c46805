/*
 * Runs FindPlayer over a table of small scenes and checks both the parts it returns and what it
 * logs. Each case builds a player with or without its tag, IK and Animator, then looks it up on
 * behalf of a second object. Parts are reported whenever the tagged player has them, while the
 * needs only decide whether a missing part is an error.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/full_body_biped_ik.h"
#include "engine/anim/humanoid_rig.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/core/game_component.h"
#include "game/core/player_lookup.h"

namespace game {
namespace {

class Looker : public GameComponent {};

struct LookupCase {
    const char* name;
    bool tagged, withIK, withAnimator;
    PlayerNeeds needs;
    int errorLines;
    const char* errorFragment;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LookupCase. Without it a failing case could be printed as raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PlayerLookup, FindsTheCharacterAndSaysOnceWhatIsMissing) {
    const LookupCase& c = GetParam();
    engine::Log::SetStdoutEnabled(false);
    engine::Log::Capture log;
    engine::Scene scene;
    engine::GameObject& player = scene.CreateObject("Player");
    // Without the tag the object is still named "Player" and keeps its components, so this case
    // shows that the name alone is not enough.
    if (c.tagged) player.SetTag("Player");
    if (c.withIK) {
        player.AddComponent<engine::HumanoidRig>();
        player.AddComponent<engine::FullBodyBipedIK>();
    }
    if (c.withAnimator) player.AddComponent<engine::Animator>();
    const Looker& looker = scene.CreateObject("Looker").AddComponent<Looker>();

    const PlayerParts parts = FindPlayer(looker, c.needs);
    EXPECT_EQ(parts.player, c.tagged ? &player : nullptr);
    EXPECT_EQ(parts.ik != nullptr, c.tagged && c.withIK);
    EXPECT_EQ(parts.animator != nullptr, c.tagged && c.withAnimator);
    std::vector<std::string> errors;
    for (const std::string& line : log.lines())
        if (line.find("Looker") != std::string::npos) errors.push_back(line);
    ASSERT_EQ(static_cast<int>(errors.size()), c.errorLines) << ::testing::PrintToString(log.lines());
    // With no expected error the list is empty and has no first line to read.
    if (c.errorLines > 0) {
        EXPECT_NE(errors[0].find(c.errorFragment), std::string::npos) << errors[0];
    }
    engine::Log::SetStdoutEnabled(true);
}

const LookupCase kCases[] = {
    {"Complete", true, true, true, PlayerNeeds::Both, 0, ""},
    {"Untagged", false, true, true, PlayerNeeds::Both, 1, "no object tagged \"Player\""},
    {"NoIK", true, false, true, PlayerNeeds::IK, 1, "no IK rig"},
    {"NoIKNotNeeded", true, false, true, PlayerNeeds::Animator, 0, ""},
    {"NothingOnIt", true, false, false, PlayerNeeds::Both, 1, "no IK rig and no Animator"},
};

// The case names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerLookup, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
