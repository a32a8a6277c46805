// The pictures drawn in code: a pose picture shows the character as the camera sees it (mirrored), the
// four poses give four different pictures, the vibration icons tell on from off, the wallet's icons
// are solid shapes on a clear ground, and the four outfits' cloths differ and cover their texture.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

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

// The alpha of a picture's pixel at (x, y) from the top left.
uint8_t AlphaAt(const engine::Texture& picture, int x, int y) {
    return picture.pixels()
        [(static_cast<size_t>(y) * static_cast<size_t>(picture.width()) + static_cast<size_t>(x)) * 4 + 3];
}

TEST(WalletIcons, AreSolidShapesOnAClearGround) {
    using procedural_art::UpgradeIcon;
    const std::shared_ptr<engine::Texture> icons[] = {
        procedural_art::MakeCoinIcon(64), procedural_art::MakeUpBadge(96),
        procedural_art::MakeUpgradeIcon(96, UpgradeIcon::Price),
        procedural_art::MakeUpgradeIcon(96, UpgradeIcon::Value),
        procedural_art::MakeUpgradeIcon(96, UpgradeIcon::Offline)};
    for (size_t i = 0; i < std::size(icons); ++i) {
        const engine::Texture& icon = *icons[i];
        const int last = icon.width() - 1;
        EXPECT_EQ(AlphaAt(icon, 0, last), 0) << "icon " << i << ": the corners are clear";
        EXPECT_EQ(AlphaAt(icon, last, 0), 0) << "icon " << i;
        EXPECT_EQ(AlphaAt(icon, icon.width() / 2, icon.height() / 2 + 4), 255)
            << "icon " << i << ": solid inside";
        for (size_t j = i + 1; j < std::size(icons); ++j) {
            if (icons[j]->width() == icon.width()) {
                EXPECT_NE(icons[j]->pixels(), icon.pixels()) << i << " and " << j;
            }
        }
    }
}

TEST(OutfitCloth, FourDifferentClothsEachCoveringItsTexture) {
    std::vector<std::vector<uint8_t>> cloths;
    for (int look = 0; look < 4; ++look) {
        const auto cloth = procedural_art::MakeOutfitTexture(look, 128, 64);
        for (int y = 0; y < cloth->height(); y += 7)
            for (int x = 0; x < cloth->width(); x += 5)
                ASSERT_EQ(AlphaAt(*cloth, x, y), 255) << "look " << look << " at " << x << ", " << y;
        for (const auto& other : cloths) EXPECT_NE(other, cloth->pixels()) << "look " << look;
        cloths.push_back(cloth->pixels());
    }
}

}  // namespace
}  // namespace game
