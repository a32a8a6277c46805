// The pictures drawn in code: a pose picture shows the character as the camera sees it (mirrored), the
// four poses give four different pictures, and the vibration icons tell on from off.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/scene/character_values.h"
#include "game/scene/procedural_art.h"
#include "game/scene/scene_values.h"

namespace game {
namespace {

namespace sv = scene_values;

TEST(PosePicture, ShowsTheCharactersLeftHandOnTheRightAsTheCameraSeesIt) {
    // The dance pose raises the left hand high and holds the right one out low.
    const auto picture = procedural_art::MakePosePicture(sv::posing::kPoseSets[2], 198, 224);
    const auto& px = picture->pixels();
    const sv::Vector4 joint = sv::palette::kFigureJoint * 255.0f;
    int topRow = -1, topColumn = -1;
    for (int y = 0; y < picture->height() && topRow < 0; ++y)
        for (int x = 0; x < picture->width(); ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(picture->width()) +
                                    static_cast<size_t>(x)) *
                                   4];
            if (p[3] == 255 && std::abs(p[0] - joint.r) < 8 && std::abs(p[1] - joint.g) < 8 &&
                std::abs(p[2] - joint.b) < 8) {
                topRow = y;
                topColumn = x;
                break;
            }
        }
    ASSERT_GE(topRow, 0) << "the hands and feet are marked";
    EXPECT_LT(topRow, picture->height() / 4) << "the raised hand is near the top";
    EXPECT_GT(topColumn, picture->width() / 2) << "the character's left hand shows on the right";
}

TEST(PosePicture, TheFourPosesLookDifferent) {
    for (size_t a = 0; a < sv::posing::kPoseSets.size(); ++a)
        for (size_t b = a + 1; b < sv::posing::kPoseSets.size(); ++b)
            EXPECT_NE(procedural_art::MakePosePicture(sv::posing::kPoseSets[a], 99, 112)->pixels(),
                      procedural_art::MakePosePicture(sv::posing::kPoseSets[b], 99, 112)->pixels())
                << a << " and " << b;
}

TEST(VibrationIcon, OnAndOffDifferAndStayRound) {
    const auto on = procedural_art::MakeVibrationIcon(96, true);
    const auto off = procedural_art::MakeVibrationIcon(96, false);
    EXPECT_NE(on->pixels(), off->pixels());
    for (const auto& icon : {on, off}) {
        EXPECT_EQ(icon->pixels()[3], 0) << "the corners are clear";
        EXPECT_EQ(icon->pixels()[(48 * 96 + 48) * 4 + 3], 255) << "the badge is solid";
    }
}

}  // namespace
}  // namespace game
