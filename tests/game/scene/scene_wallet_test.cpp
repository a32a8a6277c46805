// The wallet in the game's scene: what the scene gives DataManager, the looks it dresses the body in,
// "Axis" around the body, and the upgrade panel played with the pointer.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/economy/data_manager.h"
#include "tests/game/scene/game_scene_fixture.h"

namespace game::testing {
namespace {

using engine::GameObject;
using GameSceneWallet = GameSceneTest;

// References are checked on the scene as built: unlike the tests below, this one never calls
// scene.Load itself. A reference the scene builder forgets to wire fails here rather than as a
// null access in a later test.
TEST_F(GameSceneWallet, TheSceneGivesTheWalletEverythingItUses) {
    GameObject& object = Named("DataManager");
    // The parent is tested before its name is read, because an object at the root has no parent to
    // dereference.
    ASSERT_TRUE(object.transform().parent() && object.transform().parent()->gameObject().name() == "Services")
        << "the wallet starts before the panels that read it";
    auto* w = object.GetComponent<DataManager>();
    ASSERT_NE(w, nullptr);
    // EXPECT rather than ASSERT inside the loop lets every entry be checked in one run, even after
    // one has failed.
    for (const bool set : {bool(w->price.button),
                           bool(w->price.levelText),
                           bool(w->price.costText),
                           bool(w->price.effectText),
                           bool(w->playerMesh),
                           bool(w->fx),
                           bool(w->priceFx),
                           bool(w->value.fx),
                           bool(w->offline.fx),
                           bool(w->fxPos),
                           bool(w->value.button),
                           bool(w->value.levelText),
                           bool(w->value.costText),
                           bool(w->value.effectText),
                           bool(w->value.img),
                           bool(w->offline.button),
                           bool(w->offline.levelText),
                           bool(w->offline.costText),
                           bool(w->offline.effectText),
                           bool(w->offline.img),
                           bool(w->totalMoneyText),
                           bool(w->cashPos)})
        EXPECT_TRUE(set);
    // The pointers must be identical, not just of the same type: a bought look is written into
    // playerMesh, so any other renderer would leave the visible body unchanged.
    EXPECT_EQ(w->playerMesh.get(), Named("Body").GetComponent<engine::SkinnedMeshRenderer>());
    // Effects are added as children of fxPos, so placing it below Player makes them move with the
    // character.
    EXPECT_TRUE(w->fxPos->transform().IsChildOf(Named("Player").transform()));
    EXPECT_FALSE(w->fx->activeInHierarchy()) << "a template never plays itself";
    EXPECT_FALSE(w->priceFx->activeInHierarchy());
    // A zero scale hides both images at the start without making their objects inactive.
    EXPECT_EQ(w->value.img->transform().localScale(), engine::Vector3(0.0f));
    EXPECT_EQ(w->offline.img->transform().localScale(), engine::Vector3(0.0f));
    EXPECT_TRUE(w->price.button->transform().IsChildOf(Named("UpgradePanel").transform()));

    // Four looks, each its own shape and cloth, none of them the body's own.
    ASSERT_EQ(w->womanMesh.size(), 4u);
    // The set starts with the body's own mesh, so four distinct looks give 1 + 4 = 5 entries. A
    // look that reuses the body's mesh, or another look's, leaves the set smaller. The cloth set
    // starts empty, so the textures are compared among the looks only and give 4.
    std::set<const engine::Mesh*> meshes{w->playerMesh->sharedMesh.get()};
    std::set<const engine::Texture*> cloths;
    for (const engine::Ref<engine::SkinnedMeshRenderer>& look : w->womanMesh) {
        ASSERT_TRUE(look);
        // A look only supplies a mesh and materials to the body's renderer, so its own object
        // stays inactive and is never drawn beside the body.
        EXPECT_FALSE(look->gameObject().activeInHierarchy());
        // This has to stop the test, because front() on an empty list is undefined behaviour.
        ASSERT_FALSE(look->materials.empty());
        meshes.insert(look->sharedMesh.get());
        cloths.insert(look->materials.front().texture.get());
        EXPECT_TRUE(look->sharedMesh->IsValid());
    }
    EXPECT_EQ(meshes.size(), 5u);
    EXPECT_EQ(cloths.size(), 4u);
}

// Each card says what its upgrade does, and every word on the panel is 12 px or more on a 360 x 640
// screen (the canvas scales the 540 x 1200 reference by 640 / 1200 there) and stays on its card.
TEST_F(GameSceneWallet, TheUpgradeCardsExplainThemselvesInWordsReadableOnASmallScreen) {
    // The line breaks are part of the expected notes, so rewrapping a note in the scene means
    // changing this table too.
    const struct {
        const char* card;
        const char* note;
    } kCards[] = {{"PriceBtn", "more props,\nnew kinds"},
                  {"ValueBtn", "coins\nper prop"},
                  {"OfflineBtn", "coins\nwhile away"}};
    // The scale is about 0.533, so 12 px on the small screen needs 12 / 0.533 = 22.5 units. A font
    // size of 22 gives 11.7 and fails, while 23 gives 12.3 and passes. Height is the tighter side
    // here, as 360 / 540 would be 0.667.
    constexpr float kSmallScreenScale = 640.0f / 1200.0f;
    scene.Load();
    // The wait covers the panel's pop-in, so the rectangles below are measured after it.
    Run(0.5f);
    for (const auto& c : kCards) {
        SCOPED_TRACE(c.card);
        const GameObject& card = Named(c.card);
        // Dropping the last three characters turns "PriceBtn" into "Price", and with it
        // "PriceNote". A new card in the table must therefore end in "Btn" and have a note object
        // named after the same stem.
        const std::string name = std::string(c.card).substr(0, std::string(c.card).size() - 3);
        EXPECT_EQ(Named(name + "Note").GetComponent<engine::Text>()->text, c.note);
        const engine::UiRect face = card.GetComponent<engine::RectTransform>()->ScreenRect();
        for (const engine::Text* text : card.GetComponentsInChildren<engine::Text>(true)) {
            EXPECT_GE(static_cast<float>(text->fontSize) * kSmallScreenScale, 12.0f)
                << text->gameObject().name();
            const engine::UiRect r = text->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
            // The comparisons include equality, so a text that exactly fills its card passes and
            // one that crosses an edge on either axis fails.
            EXPECT_TRUE(r.min.x >= face.min.x && r.max().x <= face.max().x && r.min.y >= face.min.y &&
                        r.max().y <= face.max().y)
                << text->gameObject().name() << " leaves its card";
        }
    }
    const engine::UiRect panel = Named("UpgradePanel").GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::UiRect start = Named("StartBtn").GetComponent<engine::RectTransform>()->ScreenRect();
    // The edges may touch, but an overlap along y fails wherever the two lie along x.
    EXPECT_LE(panel.max().y, start.min.y) << "the panel reaches under the start button";
}

TEST_F(GameSceneWallet, AxisCarriesTheBodyAtATenthOfItsScale) {
    int count = 0;
    // Named hands back a single object and would not reveal a duplicate, so the whole scene is
    // walked to prove that the name is unique before it is used.
    scene.ForEachObject([&](GameObject& o) { count += o.name() == "Axis" ? 1 : 0; });
    EXPECT_EQ(count, 1);
    GameObject& axis = Named("Axis");
    EXPECT_FLOAT_EQ(axis.transform().localScale().x, 0.1f);
    // With Axis at 0.1, a direct child shrinks tenfold unless its own scale makes up for it: a
    // local scale of 10 gives 10 * 0.1 = 1. That is why the world scale is compared with the
    // torso's, with a small tolerance for float rounding.
    EXPECT_EQ(Named("Body").transform().parent(), &axis.transform());
    // The body keeps the size it has without Axis: the torso's own scale.
    EXPECT_NEAR(Named("Body").transform().lossyScale().y, Named("Spine").transform().lossyScale().y, 1e-4f);
}

TEST_F(GameSceneWallet, BuyingThePriceUpgradeWithThePointer) {
    // The store is filled before scene.Load, so the wallet finds the balance when it starts.
    store.SetInt("TotalMoney", 100);
    scene.Load();
    Run(0.5f);  // the upgrade panel pops in
    auto& w = *Named("DataManager").GetComponent<DataManager>();
    EXPECT_TRUE(w.price.button->interactable);
    EXPECT_FALSE(w.value.button->interactable);
    EXPECT_EQ(w.totalMoneyText->text, "100");

    Click(Named("ValueBtn"));  // not for sale: nothing happens
    // The default of 1 accepts both a key that was never written and a stored level of 1, so only
    // a raised level fails.
    EXPECT_EQ(store.GetInt("ValueLv", 1), 1);
    Click(Named("PriceBtn"));
    EXPECT_EQ(w.price.levelText->text, "Lv.2");
    // The whole balance of 100 is spent, which leaves 0. The default of -1 keeps a lost key from
    // passing as an empty wallet.
    EXPECT_EQ(store.GetInt("TotalMoney", -1), 0);
    EXPECT_FALSE(w.price.button->interactable);
    // The level and the stored balance are checked straight after the click, but the money text
    // and the scale of Axis only after another second, when their animations have ended.
    Run(1.0f);
    EXPECT_EQ(w.totalMoneyText->text, "0");
    EXPECT_FLOAT_EQ(Named("Axis").transform().localScale().x, 0.1f) << "the pulse is over";
}

TEST_F(GameSceneWallet, TheFifthPriceLevelDressesTheCharacter) {
    store.SetInt("PriceLv", 4);
    // 940 is within the 1000 coins set below, so the click can buy the step from level 4 to level
    // 5, where the first look appears.
    store.SetInt("PriceMoney", 940);
    store.SetInt("TotalMoney", 1000);
    scene.Load();
    Run(0.5f);
    auto& w = *Named("DataManager").GetComponent<DataManager>();
    Click(Named("PriceBtn"));
    // The renderer stays the same component. Only its mesh and materials are replaced with those
    // of the look, so both are compared with the first entry of the list.
    EXPECT_EQ(w.playerMesh->sharedMesh, w.womanMesh[0]->sharedMesh);
    EXPECT_EQ(w.playerMesh->materials, w.womanMesh[0]->materials);
    EXPECT_EQ(w.fxPos->transform().childCount(), 2) << "one effect at the start, one for the new look";
}

// Each stored value is out of range in its own way, and all are loaded together. The wallet has to
// bring them into range without crashing or blocking the start of the level.
TEST_F(GameSceneWallet, AStoreTheGameNeverWroteKeepsTheLevelPlayable) {
    store.SetInt("PriceLv", 1000);
    store.SetInt("PriceMoney", -5);
    // This is the largest int32, so simply adding one to the level would overflow.
    store.SetInt("OfflineLv", std::numeric_limits<int32_t>::max());
    // Every ordered comparison with NaN is false, so a range check that only asks "too small?" or
    // "too large?" lets it through.
    store.SetFloat("PropPriceRatio", std::numeric_limits<float>::quiet_NaN());
    store.SetInt("TotalMoney", std::numeric_limits<int32_t>::max());
    scene.Load();
    Run(0.5f);
    auto& w = *Named("DataManager").GetComponent<DataManager>();
    // Level 1000 lies far beyond the four looks, so the choice must stop at the last entry instead
    // of indexing past it.
    EXPECT_EQ(w.playerMesh->sharedMesh, w.womanMesh.back()->sharedMesh) << "the last look";
    EXPECT_EQ(w.price.effectText->text, "100%");
    EXPECT_FALSE(w.price.button->interactable) << "past level 20 nothing more is for sale";
    // Taking the stored cost of -5 from the balance would give 2147483647 + 5, which does not fit
    // in int32. The balance is expected to stay at the maximum.
    w.Price();  // the click handler has no level check of its own
    Run(1.0f);
    EXPECT_EQ(store.GetInt("TotalMoney", 0), std::numeric_limits<int32_t>::max()) << "saturated, not wrapped";
    EXPECT_EQ(w.totalMoneyText->text, std::to_string(std::numeric_limits<int32_t>::max()));
    // The level still starts.
    Click(Named("StartBtn"));
    Run(0.5f);
    EXPECT_FALSE(Named("UpgradePanel").activeSelf());
}

}  // namespace
}  // namespace game::testing
