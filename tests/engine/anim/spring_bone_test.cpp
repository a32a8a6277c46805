// The spring bone: lag, settling, gravity, switching off and on, long frames.
#include "engine/anim/spring_bone.h"

#include <gtest/gtest.h>

#include "tests/engine/anim/test_character.h"

namespace engine::animtest {
namespace {

// A tail of three 0.2 m links hanging from "Bone.013", one metre above the body's origin.
class Tail : public AnimScene {
protected:
    // Each link hangs 0.2 m under its parent, which puts the tip at y = 1 - 0.6 = 0.4. The spring
    // is added once the whole chain exists, and five frames run before the test body starts.
    // links[0] is the base itself, so rotation checks include it.
    Tail() {
        Transform* parent = &base.transform();
        parent->SetLocalPosition({0.0f, 1.0f, 0.0f});
        links.push_back(parent);
        for (int i = 1; i <= 3; ++i) {
            parent = &scene.CreateObject("Link" + std::to_string(i), parent).transform();
            parent->SetLocalPosition(linkOffset);
            links.push_back(parent);
        }
        spring = &base.AddComponent<SpringBone>();
        scene.Load();
        Frames(5);
    }

    [[nodiscard]] Vector3 Tip() const { return links.back()->position(); }
    // Adds plain offsets and ignores rotation, so it holds only while the body and the chain's
    // rest pose are unrotated.
    [[nodiscard]] Vector3 RestTip() const {
        return body.transform().position() + Vector3(0.0f, 1.0f, 0.0f) + 3.0f * linkOffset;
    }
    void ExpectRestPose(float tolerance) const {
        for (const Transform* link : links)
            EXPECT_TRUE(NearRotation(link->localRotation(), Quaternion(1, 0, 0, 0), tolerance))
                << link->gameObject().name();
    }

    Vector3 linkOffset{0.0f, -0.2f, 0.0f};
    // The body must be declared before the base, whose initialiser takes it as parent.
    GameObject& body = scene.CreateObject("Body");
    GameObject& base = scene.CreateObject("Bone.013", &body.transform());
    std::vector<Transform*> links;
    SpringBone* spring = nullptr;
};

TEST_F(Tail, LagsBehindAJumpAndSettlesBack) {
    ExpectRestPose(1e-6f);
    // The chain's root moves a full metre between two frames; a rigid tail would have its tip at x
    // = 1 right away.
    body.transform().SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_LT(Tip().x, 1.0f - 0.1f);  // still trailing toward where it was
    EXPECT_GT(glm::length(Tip() - RestTip()), 0.1f);
    for (size_t i = 1; i < links.size(); ++i)  // the links keep their lengths
        EXPECT_NEAR(glm::length(links[i]->position() - links[i - 1]->position()), 0.2f, 1e-4f);
    // Three simulated seconds for the swing to die out.
    Frames(180);
    EXPECT_TRUE(NearPoint(Tip(), RestTip(), 1e-3f));
    ExpectRestPose(1e-3f);
}

TEST_F(Tail, SwitchedOffReturnsToTheAnimatedPoseAndRestartsAtRest) {
    body.transform().SetPosition({0.0f, 0.0f, 1.0f});
    Frames(2);
    ASSERT_GT(glm::length(Tip() - RestTip()), 0.1f);
    spring->SetEnabled(false);
    ExpectRestPose(1e-6f);
    body.transform().SetPosition({-1.0f, 0.0f, 0.0f});  // moves while off: nothing trails
    Frames(3);
    ExpectRestPose(1e-6f);
    // The body has moved since the spring last ran. A position or velocity kept from then would
    // show as a trailing tip in the very next frame.
    spring->SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(NearPoint(Tip(), RestTip(), 1e-5f));
}

TEST_F(Tail, GravitySagsTheChain) {
    for (Transform* link : links) link->SetLocalRotation(Quaternion(1, 0, 0, 0));
    // Turning the base by 90 about z carries the offset (0, -0.2, 0) to (0.2, 0, 0), so the unbent
    // tip lies level with the base at y = 1 and any drop comes from gravity.
    base.transform().SetLocalRotation(
        EulerToQuaternion({0.0f, 0.0f, 90.0f}));  // now the tail points along +x
    spring->gravity = Vector3(0.0f, -9.81f, 0.0f);
    const Vector3 straight = Tip();
    Frames(240);
    EXPECT_LT(Tip().y, straight.y - 0.05f);
    Frames(1);
    const Vector3 settled = Tip();
    Frames(60);
    // After another second the tip must not have moved, so the sag is a resting state and not a
    // slow fall or an oscillation.
    EXPECT_TRUE(NearPoint(Tip(), settled, 1e-4f));
}

TEST_F(Tail, StaysStableOverLongFramesAndStiffSprings) {
    spring->stiffness = 5000.0f;
    spring->damping = 2.0f;
    for (int i = 0; i < 40; ++i) {
        // Throws the base 6 m back and forth on each pass, beginning at x = -3.
        body.transform().SetPosition({i % 2 ? 3.0f : -3.0f, 0.0f, 0.0f});
        scene.Frame(1.0f / 3.0f);  // the longest frame the scene passes on
        spring->Step(10.0f);       // and an absurd one, cut to maxDeltaTime
        for (size_t l = 1; l < links.size(); ++l) {
            const float length = glm::length(links[l]->position() - links[l - 1]->position());
            // Checked before the length, and with ASSERT, so the run stops at the first frame
            // whose numbers blow up.
            ASSERT_TRUE(std::isfinite(length));
            ASSERT_NEAR(length, 0.2f, 1e-3f);
        }
    }
    // Raised from 2 so the stiff spring can come to rest within the 300 frames that follow.
    spring->damping = 8.0f;
    Frames(300);
    EXPECT_TRUE(NearPoint(Tip(), RestTip(), 1e-3f));
}

TEST_F(Tail, TimeScaleZeroHoldsTheSwing) {
    body.transform().SetPosition({1.0f, 0.0f, 0.0f});
    Frames(3);
    const Vector3 swung = Tip();
    // Set in mid-swing: frames still run, but the tip may neither trail further nor settle.
    scene.time().SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(NearPoint(Tip(), swung, 1e-6f));
}

}  // namespace
}  // namespace engine::animtest
