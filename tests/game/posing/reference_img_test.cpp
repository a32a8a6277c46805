// The reference picture: the picture of the level's pose set, the pop and the shrink, what goes when
// the panel goes, and the delayed step.
#include "game/posing/reference_img.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "engine/ui/image.h"
#include "tests/game/posing/aids_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using testing::kFrame;

// Checks the reference panel by driving it through broadcasts and scene time, then reading back
// which pictures are active and how large the panel is. The constructor builds a panel with four
// inactive picture children and adds the component under test, but leaves loading the scene to
// each test, so a test can still change the hierarchy first. ShowImage activates a picture and
// pops the panel, while HideImage shrinks it and clears the pictures once the shrink is over. The
// remaining tests cover destroying the panel in mid-tween and the delayed action.
class ReferenceImgTest : public testing::AidsFixture {
protected:
    ReferenceImgTest() {
        engine::RectTransform& panelRect = UiObject("ReferencePanel");
        panel = &panelRect.gameObject();
        for (int i = 0; i < 4; ++i) {
            engine::RectTransform& picture = UiObject("Pose" + std::to_string(i), &panelRect.transform());
            picture.gameObject().AddComponent<engine::Image>();
            picture.gameObject().SetActive(false);
            pictures[static_cast<size_t>(i)] = &picture.gameObject();
        }
        reference = &panel->AddComponent<ReferenceImg>();
    }

    /// Which pictures are active, as "0100".
    [[nodiscard]] std::string Shown() const {
        std::string shown;
        // Reads each picture's own flag, so the result doesn't depend on whether the panel itself
        // is active.
        for (const GameObject* picture : pictures) shown += picture->activeSelf() ? '1' : '0';
        return shown;
    }
    [[nodiscard]] float Scale() const { return panel->transform().localScale().x; }

    GameObject* panel = nullptr;
    std::array<GameObject*, 4> pictures{};
    ReferenceImg* reference = nullptr;
};

struct PictureCase {
    int level;
    const char* shown;  // the active pictures afterwards
};
void PrintTo(const PictureCase& c, std::ostream* out) {
    *out << "level " << c.level;
}

class ReferencePictureOfLevel : public ReferenceImgTest, public ::testing::WithParamInterface<PictureCase> {};

// The frame run before the broadcast matters, because the component must have taken its pictures
// before one can be shown. The scale is checked first at 0, so the later 1 can only come from the
// pop.
TEST_P(ReferencePictureOfLevel, ShowsThePictureOfThePoseSetAndLogsTheLevel) {
    const PictureCase c = GetParam();
    scene.Load();
    Run(kFrame);
    EXPECT_EQ(Scale(), 0.0f) << "hidden from creation";

    EventCenter::Broadcast(MyEventType::ShowImage, c.level);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(log.Count(std::to_string(c.level)), 1);
    const bool none = std::string(c.shown) == "0000";
    EXPECT_EQ(log.Contains("no picture for level"), none);
    Run(0.4f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f) << "the panel pops even without a picture";
}

// The expected picture follows the remainder of level / 4, with 0 meaning the fourth: 9 leaves 1,
// the first picture, and 0 and -4 both leave 0. C++ remainders keep the sign, so -1 and -3 stay
// negative and match no picture.
INSTANTIATE_TEST_SUITE_P(Levels, ReferencePictureOfLevel,
                         ::testing::Values(PictureCase{1, "1000"}, PictureCase{2, "0100"},
                                           PictureCase{3, "0010"}, PictureCase{4, "0001"},
                                           PictureCase{5, "1000"}, PictureCase{9, "1000"},
                                           PictureCase{0, "0001"}, PictureCase{-1, "0000"},
                                           PictureCase{-3, "0000"}, PictureCase{-4, "0001"}));

TEST_F(ReferenceImgTest, PopsToOnePointTwoThenRestsAtOne) {
    scene.Load();
    EventCenter::Broadcast(MyEventType::ShowImage, 1);
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Run(kFrame);
        // The overshoot exists only in mid-tween, so the scale is sampled after every frame; one
        // long run would see just the final 1.
        peak = std::max(peak, Scale());
    }
    EXPECT_NEAR(peak, 1.2f, 1e-3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(panel->transform().localScale(), engine::Vector3(1.0f));
}

TEST_F(ReferenceImgTest, HideShrinksAwayAndDeactivatesEveryPictureAtTheEnd) {
    scene.Load();
    Run(kFrame);  // the pictures are taken before the first frame
    EventCenter::Broadcast(MyEventType::ShowImage, 1);
    EventCenter::Broadcast(MyEventType::ShowImage, 3);  // a second show without a hide: two pictures
    Run(0.5f);
    ASSERT_EQ(Shown(), "1010");

    EventCenter::Broadcast(MyEventType::HideImage);
    Run(0.1f);
    EXPECT_EQ(Shown(), "1010") << "the pictures stay while the panel shrinks";
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    // Brings the time since the hide to 0.25 s, by which the shrink has ended and both pictures
    // are off.
    Run(0.15f);
    EXPECT_EQ(Scale(), 0.0f);
    EXPECT_EQ(Shown(), "0000");

    EventCenter::Broadcast(MyEventType::ShowImage, 2);  // the next level
    Run(0.4f);
    EXPECT_EQ(Shown(), "0100");
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ReferenceImgTest, ExtraChildrenAreNoPictures) {
    // Added after the constructor's four, the caption is the fifth child, so level 4 must still
    // pick the fourth.
    UiObject("Caption", &panel->transform()).gameObject().SetActive(false);
    scene.Load();
    Run(kFrame);
    EXPECT_TRUE(log.Contains("5 children, only the first 4 are pictures"));
    EventCenter::Broadcast(MyEventType::ShowImage, 4);
    EventCenter::Broadcast(MyEventType::HideImage);
    Run(0.3f);
    EXPECT_EQ(Shown(), "0000");
}

TEST_F(ReferenceImgTest, ADestroyedPanelHearsNothingMore) {
    scene.Load();
    Run(kFrame);
    EventCenter::Broadcast(MyEventType::ShowImage, 2);
    EventCenter::Broadcast(MyEventType::HideImage);
    Run(kFrame);
    scene.Destroy(*panel);
    Run(0.5f);
    // Drops the lines logged so far, so the count below covers only broadcasts sent after the
    // panel is gone.
    log.Clear();
    EventCenter::Broadcast(MyEventType::ShowImage, 7);
    EventCenter::Broadcast(MyEventType::HideImage);
    EXPECT_EQ(log.Count("7"), 0);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(ReferenceImgTest, WaitForSecondsRunsTheActionOnceWhenTheTimeIsUp) {
    scene.Load();
    int runs = 0;
    reference->WaitForSeconds(0.5f, [&] { ++runs; });
    // Due at 0.2 s, so it has already ended at the 0.45 s check, while the 0.5 s action is still
    // waiting.
    engine::Sequence silent = reference->WaitForSeconds(0.2f);
    Run(0.45f);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(silent.IsActive()) << "a wait without an action simply ends";
    Run(0.1f);
    EXPECT_EQ(runs, 1);
    Run(1.0f);
    EXPECT_EQ(runs, 1);
}

TEST_F(ReferenceImgTest, WaitForSecondsIsDroppedWithThePanel) {
    scene.Load();
    int runs = 0;
    reference->WaitForSeconds(0.5f, [&] { ++runs; });
    Run(0.2f);
    scene.Destroy(*panel);
    // Runs to 0.7 s in total, past the 0.5 s at which the action would have fired.
    Run(0.5f);
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace game
