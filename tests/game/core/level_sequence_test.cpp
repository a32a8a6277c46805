// The level sequencer: the index rule, the order read from its XML resource (and kept when that
// fails), the cached and stored level number with its callbacks, and showing a layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/settings_service.h"
#include "game/core/level_manager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Up to length, the index is level - 1. Beyond it, the index is start + (level - length - 1) %
// (length - start), so the entries before start are not repeated. Level 9 of 5 from 2 gives 2 + 3
// % 3 = 2, and level 17 of 10 from 3 gives 3 + 6 % 7 = 9.
TEST(LevelIndex, PlaysTheFirstEntriesOnceAndGoesRoundTheRest) {
    struct Case {
        int level, length, start, index;
    };
    const std::vector<Case> cases = {
        {1, 5, 2, 0},
        {5, 5, 2, 4},
        {6, 5, 2, 2},
        {7, 5, 2, 3},
        {8, 5, 2, 4},
        {9, 5, 2, 2},
        {10, 5, 2, 3},
        {11, 10, 3, 3},
        {17, 10, 3, 9},
        {18, 10, 3, 3},
        {6, 5, 0, 0},
        {11, 5, 0, 0},
        // Outside what callers pass: no division by zero, no index outside the list.
        {4, 0, 0, 0},
        {7, 3, 3, 2},
        // A stored level number below 1 (the game never writes one) plays the first layout.
        {0, 5, 2, 0},
        {-3, 5, 2, 0},
        {INT32_MIN, 5, 2, 0},
        {INT32_MAX, 5, 2, 2 + (INT32_MAX - 5 - 1) % 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::GetCurrentIndex(c.level, c.length, c.start), c.index)
            << c.level << " of " << c.length << " from " << c.start;
}

// Gives each test a scene with an in-memory settings store, a resource folder on disk and captured
// log lines. A test writes its order files first if they are to be read on load, then calls Build
// once, which sets parent and order; both are null until then.
class LevelSequence : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests running at the same time do not delete each
    // other's files. It is emptied first, in case an earlier run ended before its destructor, and
    // it exists before the resource service is given its path.
    LevelSequence()
        : folder(fs::temp_directory_path() /
                 ("posedrop-levels-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))),
          store(scene.AddService<engine::Settings>(std::make_unique<engine::MemorySettingsStore>()).store()) {
        fs::remove_all(folder);
        fs::create_directories(folder / "Xml");
        scene.AddService<engine::Resources>(folder);
        GameState::Of(scene);
        engine::Log::SetStdoutEnabled(false);
    }
    // The scene is shut down while its services and the folder still exist; only then are the
    // files removed.
    ~LevelSequence() override {
        scene.Shutdown();
        engine::Log::SetStdoutEnabled(true);
        fs::remove_all(folder);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read at once.
    void WriteOrder(int id, const std::string& text) {
        std::ofstream(folder / "Xml" / ("LevelOrder" + std::to_string(id) + ".xml")) << text;
    }
    /// A manager with its order as first child, a parent for the layouts and the layouts A, B, C.
    LevelManager& Build(std::vector<std::string> initial = {"A", "B", "C"}, bool autoLoad = false) {
        engine::GameObject& holder = scene.CreateObject("Layouts");
        // The layouts below serve as templates. Under an inactive holder they are inactive in the
        // hierarchy, so their behaviours do not run, while a shown copy under the level parent
        // does.
        holder.SetActive(false);
        for (const char* name : {"A", "B", "C"}) {
            engine::GameObject& layout = scene.CreateObject(name, &holder.transform());
            layout.AddComponent<LevelBehaviour>();
            scene.CreateObject(std::string(name) + "Part", &layout.transform());
            // The key is the folder name plus the entry of the order, so entry "A" is looked up as
            // "LevelPrefabs/A".
            engine::Resources::Of(scene).AddPrefab(std::string("LevelPrefabs/") + name, layout);
        }
        parent = &scene.CreateObject("LevelParent");
        engine::GameObject& managerObject = scene.CreateObject("LevelManager");
        order = &scene.CreateObject("LevelOrder", &managerObject.transform()).AddComponent<LevelOrder>();
        // The list and the flag are set before the scene loads, because an automatic load happens
        // then and replaces the initial list.
        order->levelOrder = std::move(initial);
        order->autoLoadOrder = autoLoad;
        auto& manager = managerObject.AddComponent<LevelManager>();
        manager.levelParent = &parent->transform();
        scene.Load();
        return manager;
    }
    // Names of the layouts under the level parent, in child order. After a replacement the tests
    // run a frame before asking, so the old layout has had time to go.
    [[nodiscard]] std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const engine::Transform* child : parent->transform().children())
            names.push_back(child->gameObject().name());
        return names;
    }

    fs::path folder;
    engine::Log::Capture log;
    // Declared before store, which refers into a service that this scene owns: members are built
    // in declaration order, and the initializer of store needs a finished scene.
    engine::Scene scene;
    engine::SettingsStore& store;
    engine::GameObject* parent = nullptr;
    LevelOrder* order = nullptr;
};

// Any element under the root counts as an entry, whatever its tag. X has no id and still takes a
// place as an empty name, so the entries after it would keep their positions. The initial "old" is
// replaced, not added to.
TEST_F(LevelSequence, ReadsTheOrderInDocumentOrderWithEmptyNamesForMissingIds) {
    WriteOrder(1,
               "<?xml version=\"1.0\"?>\n<LevelOrder>\n  <L id=\"C\"/>\n  <Level id=\"A\"/>\n  "
               "<X/>\n</LevelOrder>\n");
    Build({"old"}, /*autoLoad=*/true);
    EXPECT_EQ(order->levelOrder, (std::vector<std::string>{"C", "A", ""}));
}

TEST_F(LevelSequence, AnOrderThatCannotBeReadKeepsTheEarlierListWithAWarning) {
    struct Case {
        const char* name;
        const char* text;  // null: no resource at all
        const char* why;
    };
    const Case cases[] = {
        {"missing", nullptr, "no resource"},
        {"malformed", "<LevelOrder><L id=\"A\"></LevelOrder>", "malformed XML"},
        {"other root", "<Levels><L id=\"A\"/></Levels>", "no root element"},
        {"a comment among the elements", "<LevelOrder><L id=\"A\"/><!-- later --><L id=\"B\"/></LevelOrder>",
         "not an element"},
        {"text among the elements", "<LevelOrder><L id=\"A\"/>B</LevelOrder>", "not an element"},
    };
    Build({"A", "B"});
    // The cases share one order and one file name, so the file is removed first; otherwise the
    // case without text would read the one before. The list must survive every failure whole: in
    // the last case a list filled while reading would end up as just A.
    for (const Case& c : cases) {
        fs::remove(folder / "Xml" / "LevelOrder2.xml");
        if (c.text) WriteOrder(2, c.text);
        order->orderId = 2;
        log.Clear();
        order->LoadXml();
        EXPECT_EQ(order->levelOrder, (std::vector<std::string>{"A", "B"})) << c.name;
        // Exactly one line, naming both the resource and the reason.
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find("Xml/LevelOrder2"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.why), std::string::npos) << c.name << ": " << log.lines()[0];
    }
}

TEST_F(LevelSequence, TheLevelNumberIsReadOnceStoredWhenSetAndTold) {
    Build();
    EXPECT_EQ(LevelManager::LevelNumber(), 1);  // nothing stored
    // Written straight to the store, so only a second read could bring up the 9. The number
    // staying 1 proves that it is cached.
    store.SetInt("LevelNumber", 9);             // behind the manager's back
    EXPECT_EQ(LevelManager::LevelNumber(), 1);

    std::vector<std::string> first, second;
    const engine::Connection toFirst =
        LevelManager::OnLevelNumberChanged([&first](const std::string& n) { first.push_back(n); });
    const engine::Connection toSecond =
        LevelManager::OnLevelNumberChanged([&second](const std::string& n) { second.push_back(n); });
    // Subscribing calls back at once with the current number, so a label is right before the first
    // change.
    EXPECT_EQ(first, (std::vector<std::string>{"1"}));
    EXPECT_EQ(second, (std::vector<std::string>{"1"}));

    int completed = 0, failed = 0;
    const engine::Connection completion = LevelManager::OnLevelComplete([&completed] { ++completed; });
    const engine::Connection failure = LevelManager::OnLevelFail([&failed] { ++failed; });
    LevelManager::Instance()->ShowLevel(-1);
    EXPECT_TRUE(LevelManager::Playing());
    // Completing ends the play, raises the cached 1 to 2, writes it over the 9 in the store and
    // tells both listeners, in addition to the completion callback.
    LevelManager::LevelComplete();
    EXPECT_FALSE(LevelManager::Playing());
    EXPECT_EQ(LevelManager::LevelNumber(), 2);
    EXPECT_EQ(store.GetInt("LevelNumber", 0), 2);
    EXPECT_EQ(first, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(second, (std::vector<std::string>{"1", "2"}));
    // Failing leaves the number alone, so the same level is played again. The callback runs
    // although the play has already ended.
    LevelManager::LevelFail();
    EXPECT_EQ(LevelManager::LevelNumber(), 2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 1);
}

TEST_F(LevelSequence, ShowLevelReplacesTheLayoutShownAndTimesThePlay) {
    LevelManager& manager = Build();
    manager.ShowLevel(-1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A"}));
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_TRUE(manager.CurrentLevel()->gameObject().activeInHierarchy());
    for (int i = 0; i < 5; ++i) scene.Frame(0.1f);
    // Five frames of 0.1 s, compared with a tolerance because the timer is a sum of floats.
    EXPECT_NEAR(manager.CurrentLevel()->playTimer, 0.5f, 1e-5f);

    LevelManager::SetLevelNumber(5);  // 5 of 3 layouts: the list repeats, entry 1
    manager.ShowLevel(7);             // any number shows the current level
    scene.Frame(0.1f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"B"}));
    LevelManager::LevelFail();
    // Read after the fail, so the frame that follows would show up as a difference if the timer
    // still ran.
    const float timer = manager.CurrentLevel()->playTimer;
    scene.Frame(0.1f);
    EXPECT_FLOAT_EQ(manager.CurrentLevel()->playTimer, timer) << "the timer stops with the play";
}

TEST_F(LevelSequence, NothingToShowIsSaidAndTheOldLayoutIsGone) {
    // The second entry has no prefab registered, so level 2 gives index 1 and finds nothing. The
    // layout A shown before must still go, instead of staying on under the wrong number.
    LevelManager& manager = Build({"A", "Nowhere"});
    manager.ShowLevel(-1);
    scene.Frame(0.1f);
    LevelManager::SetLevelNumber(2);
    log.Clear();
    manager.ShowLevel(-1);
    scene.Frame(0.1f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(manager.CurrentLevel(), nullptr);
    EXPECT_TRUE(log.Contains("no level layout \"LevelPrefabs/Nowhere\""));
    order->levelOrder.clear();
    manager.ShowLevel(-1);
    EXPECT_TRUE(log.Contains("the level order is empty"));
    // A name from the order is data, never a path.
    for (const std::string& name :
         {std::string("../Xml/LevelOrder1"), std::string("/etc/passwd"), std::string("A\\..\\B"),
          std::string("A\0B", 3), std::string("A/../../Xml/LevelOrder1")}) {
        order->levelOrder = {name};
        // Level 1 gives index 0, the only entry of the list.
        LevelManager::SetLevelNumber(1);
        log.Clear();
        manager.ShowLevel(-1);
        EXPECT_EQ(manager.CurrentLevel(), nullptr) << name;
        EXPECT_TRUE(log.Contains("is not a plain name; no level is shown"))
            << ::testing::PrintToString(log.lines());
    }
    // A number below 1 gives index 0, so one layout is shown, and the refused names before it have
    // left nothing behind.
    LevelManager::SetLevelNumber(-4);  // a stored number the game never writes
    order->levelOrder = {"A", "B", "C"};
    manager.ShowLevel(-1);
    scene.Frame(0.1f);
    EXPECT_EQ(Shown().size(), 1u);
}

}  // namespace
}  // namespace game
