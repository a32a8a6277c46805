// The prop volumes: Trigger and PropTrigger switching their box on a second after their first frame
// and catching props (PropTrigger each one a second after its own entry), Hold catching and
// DropMoney releasing, DestroyProp taking the collider and then the cost of the prop, "OldProp" and
// untagged colliders passing every volume unchanged, and CloseDoor going a second after its first frame.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/physics/collider.h"
#include "game/ride/close_door.h"
#include "game/ride/destroy_prop.h"
#include "game/ride/hold.h"
#include "game/ride/prop_trigger.h"
#include "game/ride/trigger.h"
#include "tests/game/ride/props_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class PropVolumes : public testing::PropsFixture {
protected:
    PropVolumes() {
        holder.transform().SetPosition({3.0f, 2.0f, 1.0f});
        holder.transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
        // The character hangs from a hanger: PropTrigger catches under the character's parent.
        player.SetTag("Player");
        player.transform().SetParent(&hanger.transform(), false);
        hanger.transform().SetPosition({-2.0f, 1.0f, 0.0f});
    }
    /// A prop floating at the volume's centre: it enters on the next step.
    GameObject& PropAt(const std::string& tag, const GameObject& volume) {
        return Prop(tag, volume.transform().position());
    }

    GameObject& holder = scene.CreateObject("PropParent");
    GameObject& hanger = scene.CreateObject("Hanger");
    GameObject& player = scene.CreateObject("Player");
};

// --- every volume and what it leaves alone ---

enum class Kind { Trigger, PropTrigger, Hold, DestroyProp };

struct VolumeCase {
    const char* name;
    Kind kind;
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryVolume : public PropVolumes, public ::testing::WithParamInterface<VolumeCase> {
protected:
    /// The volume of the case at the origin, open (its box switched on) once Open() has run.
    GameObject& MakeVolume() {
        GameObject& volume = Volume("Volume", Vector3(0.0f));
        switch (GetParam().kind) {
            case Kind::Trigger:
                volume.AddComponent<Trigger>().myParent = &holder.transform();
                break;
            case Kind::PropTrigger:
                volume.AddComponent<PropTrigger>();
                break;
            case Kind::Hold:
                volume.AddComponent<Hold>().propParent = &holder.transform();
                break;
            case Kind::DestroyProp:
                volume.AddComponent<DestroyProp>();
                break;
        }
        return volume;
    }
    void Open() {
        scene.Load();
        Run(1.1f);  // Trigger and PropTrigger switch their box on after a second
    }
};

TEST_P(EveryVolume, PassesCountedPropsAndOtherCollidersUnchanged) {
    GameObject& volume = MakeVolume();
    Open();
    GameObject& counted = PropAt("OldProp", volume);
    GameObject& other = PropAt("Untagged", volume);
    Run(2.5f);  // past PropTrigger's and DestroyProp's second
    for (GameObject* prop : {&counted, &other}) {
        EXPECT_EQ(prop->transform().parent(), nullptr) << prop->tag();
        EXPECT_FALSE(Kinematic(*prop)) << prop->tag();
        EXPECT_NE(prop->GetComponent<engine::Collider>(), nullptr) << prop->tag();
        EXPECT_TRUE(prop->activeSelf()) << prop->tag();
    }
    EXPECT_EQ(holder.transform().childCount(), 0);
    EXPECT_EQ(hanger.transform().childCount(), 1) << "the character only";
}

TEST_P(EveryVolume, TakesAProp) {
    GameObject& volume = MakeVolume();
    Open();
    GameObject& prop = PropAt("Prop", volume);
    const Vector3 at = prop.transform().position();
    Run(1.5f);
    switch (GetParam().kind) {
        case Kind::Trigger:
        case Kind::Hold:
            EXPECT_EQ(prop.transform().parent(), &holder.transform());
            EXPECT_TRUE(Kinematic(prop));
            EXPECT_NEAR(glm::length(prop.transform().position() - at), 0.0f, 1e-4f) << "caught where it was";
            break;
        case Kind::PropTrigger:
            EXPECT_EQ(prop.transform().parent(), &hanger.transform());
            EXPECT_TRUE(Kinematic(prop));
            break;
        case Kind::DestroyProp:
            EXPECT_EQ(prop.GetComponent<engine::Collider>(), nullptr);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Props, EveryVolume,
                         ::testing::Values(VolumeCase{"Trigger", Kind::Trigger},
                                           VolumeCase{"PropTrigger", Kind::PropTrigger},
                                           VolumeCase{"Hold", Kind::Hold},
                                           VolumeCase{"DestroyProp", Kind::DestroyProp}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the two volumes that open themselves ---

TEST_F(PropVolumes, TriggerAndPropTriggerSwitchTheirBoxOnASecondAfterTheirFirstFrame) {
    GameObject& a = Volume("TriggerVolume", Vector3(0.0f));
    a.AddComponent<Trigger>().myParent = &holder.transform();
    GameObject& b = Volume("PropTriggerVolume", Vector3(5.0f, 0.0f, 0.0f));
    b.AddComponent<PropTrigger>();
    for (GameObject* volume : {&a, &b}) volume->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Props already inside while the boxes are off.
    GameObject& inA = PropAt("Prop", a);
    GameObject& inB = PropAt("Prop", b);
    scene.Load();
    Run(0.9f);
    EXPECT_FALSE(a.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(b.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(Kinematic(inA));
    Run(0.2f);
    EXPECT_TRUE(a.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(b.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_EQ(inA.transform().parent(), &holder.transform()) << "caught as the box came on";
    EXPECT_TRUE(Kinematic(inA));
    EXPECT_FALSE(Kinematic(inB)) << "PropTrigger waits a second from the entry";
    Run(1.0f);
    EXPECT_EQ(inB.transform().parent(), &hanger.transform());
}

TEST_F(PropVolumes, PropTriggerCatchesEachPropASecondAfterItsOwnEntry) {
    GameObject& volume = Volume("PropTriggerVolume", Vector3(0.0f));
    volume.AddComponent<PropTrigger>();
    scene.Load();
    Run(1.1f);
    // Two props come in 0.5 s apart, and wander on inside.
    GameObject& first = PropAt("Prop", volume);
    Frame();  // enters on this frame's step
    Run(0.5f);
    GameObject& second = PropAt("Prop", volume);
    Frame();
    first.GetComponent<engine::Rigidbody>()->SetVelocity({0.2f, 0.0f, 0.0f});
    Run(0.45f);  // first: 0.95 s since its entry
    EXPECT_EQ(first.transform().parent(), nullptr);
    Run(0.1f);  // first: 1.05 s; second: 0.55 s
    EXPECT_EQ(first.transform().parent(), &hanger.transform());
    EXPECT_TRUE(Kinematic(first));
    EXPECT_EQ(second.transform().parent(), nullptr);
    EXPECT_FALSE(Kinematic(second));
    Run(0.4f);  // second: 0.95 s
    EXPECT_EQ(second.transform().parent(), nullptr);
    Run(0.1f);
    EXPECT_EQ(second.transform().parent(), &hanger.transform());
    EXPECT_TRUE(Kinematic(second));
    // Caught wherever it wandered to, and it stays there relative to its new parent.
    const Vector3 local = first.transform().localPosition();
    hanger.transform().SetPosition({-2.0f, 3.0f, 0.0f});
    Run(0.2f);
    EXPECT_NEAR(glm::length(first.transform().localPosition() - local), 0.0f, 1e-4f);
}

TEST_F(PropVolumes, PropTriggerSkipsAPropDestroyedWhileItWaits) {
    GameObject& volume = Volume("PropTriggerVolume", Vector3(0.0f));
    volume.AddComponent<PropTrigger>();
    scene.Load();
    Run(1.1f);
    GameObject& gone = PropAt("Prop", volume);
    Frame();
    GameObject& stays = PropAt("Prop", volume);
    Frame();
    scene.Destroy(gone);
    Run(1.1f);
    EXPECT_EQ(stays.transform().parent(), &hanger.transform());
}

// --- Hold ---

TEST_F(PropVolumes, HoldGathersPropsAndDropMoneyLetsThemAllFall) {
    GameObject& sphere = scene.CreateObject("SphereHands");
    auto& catcher = sphere.AddComponent<engine::SphereCollider>();
    catcher.SetRadius(0.3f);
    catcher.SetIsTrigger(true);
    auto& hold = sphere.AddComponent<Hold>();
    hold.propParent = &holder.transform();
    GameObject& a = Prop("Prop", {0.1f, 0.0f, 0.0f}, true);
    GameObject& b = Prop("Prop", {-0.1f, 0.0f, 0.0f}, true);
    scene.Load();
    Frame();
    ASSERT_EQ(holder.transform().childCount(), 2);
    EXPECT_TRUE(Kinematic(a) && Kinematic(b));
    // They ride with the holder.
    const float caughtAt = a.transform().position().y;
    holder.transform().SetPosition({3.0f, 5.0f, 1.0f});
    Run(0.2f);
    EXPECT_NEAR(a.transform().position().y, caughtAt + 3.0f, 1e-4f);
    hold.DropMoney();
    EXPECT_FALSE(Kinematic(a) || Kinematic(b));
    Run(0.3f);
    EXPECT_LT(a.transform().position().y, 2.9f) << "falling again";
    EXPECT_LT(b.transform().position().y, 2.9f);
}

// --- DestroyProp ---

TEST_F(PropVolumes, DestroyPropTakesTheColliderThenTheCostOfTheProp) {
    GameObject& floor = scene.CreateObject("Floor");
    floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
    GameObject& drain = Volume("PropDrain", {4.0f, 0.0f, 0.0f}, {2.0f, 0.04f, 2.0f});
    drain.AddComponent<DestroyProp>();
    GameObject& resting = Prop("Prop", {0.0f, 0.05f, 0.0f}, true);
    GameObject& escaping = Prop("Prop", {2.5f, 0.05f, 0.0f}, true);
    scene.Load();
    Run(2.0f);
    ASSERT_EQ(physics.sleepingBodyCount(), physics.bodyCount()) << "both at rest on the floor";
    escaping.GetComponent<engine::Rigidbody>()->SetVelocity({3.0f, 0.0f, 0.0f});
    Run(1.0f / 3.0f);
    // Its collider is gone; the object stays, and sinks through the floor.
    EXPECT_EQ(escaping.GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(escaping.activeSelf());
    EXPECT_LT(escaping.transform().position().y, 0.0f);
    Run(1.0f);
    // A second later it is switched off: no body falling for ever, nothing awake.
    EXPECT_FALSE(escaping.activeSelf());
    EXPECT_FALSE(escaping.isDestroyed());
    EXPECT_EQ(physics.bodyCount(), 1);
    EXPECT_EQ(physics.sleepingBodyCount(), 1);
    EXPECT_EQ(resting.GetComponent<engine::Collider>()->inWorld(), true);
    const int64_t steps = physics.stepCount();
    Run(0.5f);
    EXPECT_EQ(physics.stepCount(), steps + 30) << "the world keeps stepping (asleep), nothing more";
}

// --- CloseDoor ---

TEST_F(PropVolumes, CloseDoorGoesASecondAfterItsFirstFrame) {
    GameObject& door = scene.CreateObject("Door");
    door.AddComponent<CloseDoor>();
    scene.Load();
    Run(0.95f);
    EXPECT_TRUE(door.activeSelf());
    Run(0.1f);
    EXPECT_FALSE(door.activeSelf());
    door.SetActive(true);
    Run(2.0f);
    EXPECT_TRUE(door.activeSelf()) << "it acts once";
}

}  // namespace
}  // namespace game
