// The spawner: how many props of which kind each price level makes and the two log lines, batches
// adding up, every prop at its spot in the spawner's frame, and the absurd levels a corrupt store can
// send (capped at the 240 props of level 20, of the last kind, with one warning).
#include "game/ride/random_instanced_prop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/ride/props_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using ::testing::ElementsAre;

// The fixture builds four named templates and a spawner, fills the spawner's list and loads the
// scene, so a test has only to broadcast RandomProp with a level. What was made is then read from
// the spawner's children, and what was said from the captured log.
class Spawner : public testing::PropsFixture {
protected:
    Spawner() {
        // The kinds wait in an inactive holder that is moved and turned: a copy's place comes from the
        // spawn spot alone.
        GameObject& holder = scene.CreateObject("PropTemplates");
        holder.transform().SetPosition({9.0f, 9.0f, 9.0f});
        holder.transform().SetEulerAngles({0.0f, 40.0f, 0.0f});
        // Keeps the templates out of the simulation, so they neither fall nor collide while the
        // copies do.
        holder.SetActive(false);
        for (int i = 0; i < 4; ++i) {
            kinds.push_back(&Prop("Prop", Vector3(0.0f), true, &holder.transform()));
            // Replaces the running name given by Prop; copies carry the template's name, which is
            // how Made tells the kinds apart.
            kinds.back()->SetName("Kind" + std::to_string(i));
        }
        // Moved and turned by 90 degrees, so a spot wrongly taken as a world position would not
        // match.
        spawnerObject.transform().SetPosition({2.0f, 0.5f, -4.0f});
        spawnerObject.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        for (GameObject* kind : kinds) spawner.prop.emplace_back(kind);
        // Silences the console alone; the capture still receives the lines, and the base fixture
        // turns the output back on.
        engine::Log::SetStdoutEnabled(false);
        scene.Load();
    }
    /// The spawner's children by name.
    [[nodiscard]] std::map<std::string, int> Made() const {
        std::map<std::string, int> made;
        for (engine::Transform* child : spawnerObject.transform().children())
            ++made[child->gameObject().name()];
        return made;
    }

    std::vector<GameObject*> kinds;
    GameObject& spawnerObject = scene.CreateObject("PropSpawner");
    RandomInstancedProp& spawner = spawnerObject.AddComponent<RandomInstancedProp>();
};

struct LevelCase {
    int level;
    int count;         // props made
    const char* kind;  // of which template
    // The level divided by 5, cut towards zero: -7 gives -1. It is not limited to the kinds there
    // are, so level 20 logs 4 while using Kind3.
    int logged;        // the number after "aaaaaa:"
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class SpawnerLevels : public Spawner, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(SpawnerLevels, MakeTwelveALevelOfTheLevelsKind) {
    const LevelCase& c = GetParam();
    EventCenter::Broadcast(MyEventType::RandomProp, c.level);
    // With nothing made the map is empty, not a map holding a count of zero.
    if (c.count == 0)
        EXPECT_TRUE(Made().empty());
    else
        EXPECT_EQ(Made(), (std::map<std::string, int>{{c.kind, c.count}}));
    // Exactly these two lines in this order, also when the level makes no props; an extra warning
    // would fail here.
    EXPECT_THAT(log.lines(),
                ElementsAre("level:" + std::to_string(c.level), "aaaaaa:" + std::to_string(c.logged)));
}

// Rows sit on both edges of the kind ranges: 4 is the last level of Kind0 and 5 the first of
// Kind1. Counts are 12 times the level, so 14 gives 168.
INSTANTIATE_TEST_SUITE_P(Spawner, SpawnerLevels,
                         ::testing::Values(LevelCase{1, 12, "Kind0", 0}, LevelCase{4, 48, "Kind0", 0},
                                           LevelCase{5, 60, "Kind1", 1}, LevelCase{9, 108, "Kind1", 1},
                                           LevelCase{10, 120, "Kind2", 2}, LevelCase{14, 168, "Kind2", 2},
                                           LevelCase{15, 180, "Kind3", 3}, LevelCase{20, 240, "Kind3", 4},
                                           LevelCase{0, 0, "", 0}, LevelCase{-7, 0, "", -1}),
                         [](const auto& info) {
                             const int level = info.param.level;
                             // GoogleTest allows no minus sign in a test name, so -7 becomes
                             // Minus7.
                             return level < 0 ? "Minus" + std::to_string(-level) : std::to_string(level);
                         });

TEST_F(Spawner, BatchesAddUp) {
    EventCenter::Broadcast(MyEventType::RandomProp, 1);
    Run(0.5f);
    EventCenter::Broadcast(MyEventType::RandomProp, 2);
    // The second batch joins the first instead of replacing it, and levels 1 and 2 share Kind0,
    // hence 36 under one name.
    EXPECT_EQ(spawnerObject.transform().childCount(), 12 + 24);
    EXPECT_EQ(Made(), (std::map<std::string, int>{{"Kind0", 36}}));
}

TEST_F(Spawner, EveryPropAtItsSpotInTheSpawnersFrame) {
    // The top level gives the largest sample, 240 spots, for judging range and spread.
    EventCenter::Broadcast(MyEventType::RandomProp, 20);
    const auto& children = spawnerObject.transform().children();
    ASSERT_EQ(children.size(), 240u);
    // Opposite extremes, so the first child replaces both.
    Vector3 low(1e9f), high(-1e9f);
    for (engine::Transform* child : children) {
        const Vector3 p = child->localPosition();
        EXPECT_TRUE(p.x >= 1.0f && p.x <= 6.4f && p.y >= 1.0f && p.y <= 1.6f && p.z >= -0.7f && p.z <= 0.7f)
            << p.x << ", " << p.y << ", " << p.z;
        EXPECT_TRUE(child->gameObject().activeInHierarchy()) << "a copy takes part, its template does not";
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Spread over the area, not stuck at one spot.
    EXPECT_LT(low.x, 1.5f);
    // The x range is 5.4 wide; if the draws are even, about one in eleven falls within 0.5 of an
    // end, so 240 draws missing it is next to impossible.
    EXPECT_GT(high.x, 5.9f);
    EXPECT_LT(low.z, -0.5f);
    EXPECT_GT(high.z, 0.5f);
    const Vector3 last = children.back()->localPosition();
    // Equal without tolerance: the fields still hold the very numbers given to the last child as
    // its local position.
    EXPECT_EQ(Vector3(spawner.areaX, spawner.areaY, spawner.areaZ), last) << "the spot last drawn";
    // The world position goes through the spawner's turn and offset, so this one needs a
    // tolerance.
    EXPECT_NEAR(glm::length(children.back()->position() - spawnerObject.transform().TransformPoint(last)),
                0.0f, 1e-4f);
    // The copies fall: physics moves them from their spots.
    const float startY = children.front()->position().y;
    // Free fall under ordinary gravity covers about 0.5 * 9.81 * 0.04 = 0.2 in this time, twice
    // what the check asks for.
    Run(0.2f);
    EXPECT_LT(children.front()->position().y, startY - 0.1f);
}

struct AbsurdCase {
    const char* name;
    int level;
};

class AbsurdLevels : public Spawner, public ::testing::WithParamInterface<AbsurdCase> {};

TEST_P(AbsurdLevels, MakeTheTopLevelsPropsOfTheLastKindWithOneWarning) {
    const int level = GetParam().level;
    EventCenter::Broadcast(MyEventType::RandomProp, level);
    // The cap has to apply before the count is worked out: 12 times INT_MAX does not fit an int.
    EXPECT_EQ(Made(), (std::map<std::string, int>{{"Kind3", 240}}));
    const std::vector<std::string> lines = log.lines();
    // Stops the test here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "level:" + std::to_string(level));
    // The log shows the level as received and its uncapped quotient, so 25 logs 5 although Kind3
    // is used.
    EXPECT_EQ(lines[1], "aaaaaa:" + std::to_string(level / 5));
    EXPECT_EQ(lines[2], "warning: RandomInstancedProp: price level " + std::to_string(level) +
                            " is beyond 20; making the 240 props of level 20, of the last kind");
}

INSTANTIATE_TEST_SUITE_P(Spawner, AbsurdLevels,
                         ::testing::Values(AbsurdCase{"JustAboveTheTop", 21}, AbsurdCase{"KindIndexFive", 25},
                                           AbsurdCase{"AMillion", 1000000}, AbsurdCase{"Largest", INT_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

// A layer of props in the spawn height under the whole spawn area, a ball of radius 0.05 every 0.1 m
// at 1.3 m in the spawner's frame: asleep (the pile of earlier levels at rest), a new prop is raised
// above them and falls onto them (made inside them it is held from every side and shakes for ever);
// awake (a batch still landing), they push a new prop out themselves and its spot is the one drawn.
struct LayerCase {
    const char* name;
    bool asleep;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnerOverALayer : public Spawner, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(SpawnerOverALayer, RaisesANewPropAboveThePropsAtRestOnly) {
    constexpr float kLayerY = 1.3f, kApart = 0.1f;  // two fixture balls' radii
    std::vector<GameObject*> layer;
    for (float x = 1.0f; x < 6.45f; x += kApart)
        for (float z = -0.7f; z < 0.75f; z += kApart)
            layer.push_back(&Prop("Prop", spawnerObject.transform().TransformPoint({x, kLayerY, z}), false,
                                  &spawnerObject.transform()));
    Frame();
    for (GameObject* prop : layer) {
        auto* body = prop->GetComponent<engine::Rigidbody>();
        if (GetParam().asleep) body->Sleep();
        ASSERT_EQ(body->IsSleeping(), GetParam().asleep);
    }
    const size_t before = spawnerObject.transform().childCount();
    EventCenter::Broadcast(MyEventType::RandomProp, 20);
    const auto& children = spawnerObject.transform().children();
    ASSERT_EQ(children.size(), before + 240u);
    int inside = 0, below = 0;
    for (size_t i = before; i < children.size(); ++i) {
        const Vector3 p = children[i]->localPosition();
        if (p.y < kLayerY) ++below;
        for (const GameObject* rest : layer)
            if (glm::length(rest->transform().localPosition() - p) < kApart - 1e-4f) {
                ++inside;
                break;
            }
    }
    if (GetParam().asleep) {
        EXPECT_EQ(inside, 0) << "made inside the resting layer";
        EXPECT_EQ(below, 0) << "every spot is in the layer's reach: all come above it";
    } else {
        EXPECT_GT(inside, 0) << "the drawn spots, some inside the layer";
        EXPECT_GT(below, 0);
    }
    const Vector3 last = children.back()->localPosition();
    EXPECT_EQ(Vector3(spawner.areaX, spawner.areaY, spawner.areaZ), last) << "the spot last used";
}

INSTANTIATE_TEST_SUITE_P(Spawner, SpawnerOverALayer,
                         ::testing::Values(LayerCase{"Asleep", true}, LayerCase{"Awake", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Spawner, FewerKindsThanTheLevelAsksForUseTheLastOne) {
    // Level 12 asks for index 12 / 5 = 2, which a list of two lacks, so Kind1 stands in and makes
    // 12 * 12 = 144.
    spawner.prop.resize(2);
    EventCenter::Broadcast(MyEventType::RandomProp, 12);
    EXPECT_EQ(Made(), (std::map<std::string, int>{{"Kind1", 144}}));
    spawner.prop.clear();
    // Drops the lines of the first broadcast, so the message found below belongs to the empty
    // list.
    log.Clear();
    EventCenter::Broadcast(MyEventType::RandomProp, 1);
    EXPECT_EQ(spawnerObject.transform().childCount(), 144);
    EXPECT_TRUE(log.Contains("no prop kinds set"));
}

TEST_F(Spawner, ADestroyedSpawnerHearsNoMore) {
    scene.Destroy(spawnerObject);
    Frame();
    EventCenter::Broadcast(MyEventType::RandomProp, 1);
    // Counted by tag because the spawner can no longer be asked for its children. Copies would
    // carry the tag too, so finding just the four templates means none was made.
    EXPECT_EQ(scene.FindGameObjectsWithTag("Prop").size(), kinds.size());
}

}  // namespace
}  // namespace game
