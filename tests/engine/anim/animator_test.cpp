// The animator: clips, parameters and transitions, entry hooks, speed, and its complaints.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/anim/test_character.h"

namespace engine::animtest {
namespace {

// Poses in these tests turn about z alone, so a single angle describes a bone and AngleAboutZ can
// read it back.
Quaternion AboutZ(float degrees) {
    return EulerToQuaternion({0.0f, 0.0f, degrees});
}

// For a turn about z by an angle a, z is sin(a/2) and w is cos(a/2), so twice the arc tangent
// gives a. It holds only when x and y are zero. A quaternion and its negative are the same
// rotation but read 360 degrees apart here.
float AngleAboutZ(const Quaternion& q) {
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

// Each time goes through WrapTime before sampling, so the table covers wrapping and interpolation
// together. In the looping clip 2.25 wraps to 0.25 and gives 22.5 degrees, while -0.5 wraps to
// 1.5, half way back from 90 to 0. The other clip clamps: 5.0 stays on its last key and -1.0 on
// its first.
TEST(AnimationClip, SamplesBetweenKeysAndWrapsWhenLooping) {
    AnimationClip looping("Swing", true);
    looping.AddRotationKey("Spine", 0.0f, AboutZ(0.0f)).AddRotationKey("Spine", 1.0f, AboutZ(90.0f));
    looping.SetLength(2.0f);  // from 1 s to 2 s it swings back to the first key
    AnimationClip once("Once", false);
    once.AddRotationKey("Spine", 1.0f, AboutZ(90.0f))
        .AddRotationKey("Spine", 0.0f, AboutZ(0.0f));  // any order

    struct Case {
        const AnimationClip* clip;
        float time;
        float degrees;
    };
    const Case cases[] = {
        {&looping, 0.0f, 0.0f},  {&looping, 0.5f, 45.0f},  {&looping, 1.0f, 90.0f},
        {&looping, 1.5f, 45.0f}, {&looping, 2.25f, 22.5f}, {&looping, -0.5f, 45.0f},
        {&once, 0.25f, 22.5f},   {&once, 5.0f, 90.0f},     {&once, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip->name() << " at " << c.time);
        Quaternion q;
        ASSERT_TRUE(c.clip->SampleRotation(c.clip->curves()[0], c.clip->WrapTime(c.time), q));
        EXPECT_NEAR(AngleAboutZ(q), c.degrees, 1e-3f);
    }
    // No SetLength was called on this clip, so its length comes from its latest key, even though
    // that key was added first.
    EXPECT_EQ(once.length(), 1.0f);
}

// From 170 to -170 degrees is 20 degrees through 180, or 340 through 0. The two quaternions have a
// negative dot product, so blending them without flipping one would pass through 0 instead.
TEST(AnimationClip, RotationsTakeTheShortWayRound) {
    AnimationClip clip("Turn", false);
    clip.AddRotationKey("Head", 0.0f, AboutZ(170.0f)).AddRotationKey("Head", 1.0f, AboutZ(-170.0f));
    Quaternion q;
    ASSERT_TRUE(clip.SampleRotation(clip.curves()[0], 0.5f, q));
    // Compared as a rotation, because AngleAboutZ may read 180 or -180 here depending on the
    // quaternion's sign.
    EXPECT_TRUE(NearRotation(q, AboutZ(180.0f), 1e-4f));
}

// Records every state entry it sees.
struct EntryRecorder : StateMachineBehaviour {
    // The animator is kept with the name because one recorder sits on a controller state and so
    // hears from each animator that shares the controller. The name is copied into a string of its
    // own, so an entry does not depend on the state info passed to the hook.
    std::vector<std::pair<Animator*, std::string>> entries;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) override {
        entries.emplace_back(&animator, std::string(state.name));
    }
};

// Sets an int parameter on entry, as the game's idle hook does.
struct PickVariant : StateMachineBehaviour {
    // Tests set this after adding the hook and before the first frame, since Idle is entered on
    // that frame.
    int value = 0;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        animator.SetInteger("IdleState", value);
    }
};

// A character whose spine shows which clip plays: Idle holds the spine at 0°, each variant and the
// droop at their own angle; "Nod" turns the head from 0° to 90° over one second and holds.
class AnimatorStates : public AnimScene {
protected:
    // The controller is filled before the Animator is added and the scene is loaded last, so the
    // first frame already sees the whole graph. Idle is added first and is the state the animator
    // starts in.
    AnimatorStates() {
        auto pose = [](const char* name, float spineDegrees, bool loop = true) {
            auto clip = std::make_shared<AnimationClip>(name, loop);
            // A single key holds the spine still, so the spine angle depends on the state and any
            // blend, not on the clip's time. SetLength gives the pose a pass of one second.
            clip->AddRotationKey("Spine", 0.0f, AboutZ(spineDegrees)).SetLength(1.0f);
            return clip;
        };
        controller->AddBool("isDroop");
        controller->AddBool("isStaticIdle");
        controller->AddInteger("IdleState");
        controller->AddFloat("lean");
        controller->AddTrigger("wave");
        controller->AddState("Idle", pose("Idle", 0.0f));
        controller->AddState("Idle1", pose("Idle1", 10.0f));
        controller->AddState("Idle2", pose("Idle2", 20.0f));
        controller->AddState("Droop", pose("Droop", 60.0f));
        controller->AddState("Lean", pose("Lean", -30.0f));
        auto nod = std::make_shared<AnimationClip>("Nod", false);
        nod->AddRotationKey("Head", 0.0f, AboutZ(0.0f)).AddRotationKey("Head", 1.0f, AboutZ(90.0f));
        controller->AddState("Nod", nod);
        // Idle1 needs exactly 1 and Idle2 anything above 1, so the two never compete. Zero or a
        // negative value leaves Idle playing.
        controller->AddTransition("Idle", "Idle1").When(AnimatorCondition::IntEquals("IdleState", 1));
        controller->AddTransition("Idle", "Idle2").When(AnimatorCondition::IntGreater("IdleState", 1));
        for (const char* variant : {"Idle1", "Idle2"})
            controller->AddTransition(variant, "Idle").When(AnimatorCondition::IntEquals("IdleState", 0));
        // The only transition here with a blend. The others switch within one step, which is why
        // many tests check the new state after a single frame.
        controller->AddAnyStateTransition("Droop").When(AnimatorCondition::IsTrue("isDroop")).Blend(0.25f);
        controller->AddTransition("Droop", "Idle").When(AnimatorCondition::IsFalse("isDroop"));
        controller->AddTransition("Idle", "Lean").When(AnimatorCondition::FloatGreater("lean", 0.5f));
        controller->AddTransition("Lean", "Idle").When(AnimatorCondition::FloatLess("lean", 0.5f));
        controller->AddTransition("Idle", "Nod").When(AnimatorCondition::Triggered("wave"));
        // No condition, only an exit time counted in passes of the clip: Nod returns to Idle after
        // one full pass, a second at normal speed.
        controller->AddTransition("Nod", "Idle").ExitTime(1.0f);
        // The pointer refers to the behaviour held by the controller's state. Some tests add more
        // behaviours to Idle and still read it, so adding one must not move those already there.
        recorder = &controller->state(controller->FindState("Idle")).AddBehaviour<EntryRecorder>();
        animator = &character.root->AddComponent<Animator>(controller);
        scene.Load();
    }

    [[nodiscard]] std::string State() const {
        return std::string(animator->GetCurrentAnimatorStateInfo().name);
    }
    [[nodiscard]] float Spine() const {
        return AngleAboutZ(character.Bone(HumanBone::Spine)->localRotation());
    }
    [[nodiscard]] float Head() const { return AngleAboutZ(character.Bone(HumanBone::Head)->localRotation()); }

    // The controller and character are initialised in this order before the constructor body runs,
    // and the character needs the base class's scene. The two raw pointers below are filled in by
    // the body.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Character");
    Character character = MakeCharacter(scene, "Player");
    Animator* animator = nullptr;
    EntryRecorder* recorder = nullptr;
};

TEST_F(AnimatorStates, BoolTransitionBlendsIntoItsState) {
    Frames(1);
    EXPECT_EQ(State(), "Idle");
    animator->SetBool("isDroop", true);
    Frames(6);  // 0.1 s of a 0.25 s blend
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetNextAnimatorStateInfo().name, "Droop");
    // The bounds are wide on purpose: the blend is about 40% through, so the spine must have left
    // 0 without reaching 60, and the exact blend curve is not fixed by the test.
    EXPECT_GT(Spine(), 5.0f);
    EXPECT_LT(Spine(), 55.0f);
    // Eighteen frames in all make 0.3 s, past the 0.25 s blend.
    Frames(12);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(State(), "Droop");
    EXPECT_NEAR(Spine(), 60.0f, 1e-3f);
    Frames(5);
    EXPECT_EQ(State(), "Droop");  // the any-state transition does not re-enter the state it plays

    animator->SetBool("isDroop", false);
    Frames(1);
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(Spine(), 0.0f, 1e-3f);
}

// One entry at the start and one for each of the two returns from Droop make three. The 30 frames
// let the blend into Droop finish before the flag is cleared.
TEST_F(AnimatorStates, EntryHookRunsOnEveryEntryWithTheAnimator) {
    Frames(1);
    ASSERT_EQ(recorder->entries.size(), 1u);  // the default state is entered on the first step
    for (int round = 0; round < 2; ++round) {
        animator->SetBool("isDroop", true);
        Frames(30);
        animator->SetBool("isDroop", false);
        Frames(2);
    }
    ASSERT_EQ(recorder->entries.size(), 3u);
    for (const auto& [who, state] : recorder->entries) {
        EXPECT_EQ(who, animator);
        EXPECT_EQ(state, "Idle");
    }
}

// The parameter is set on the original after copying, so only the original may leave Idle. The
// shared recorder still hears both animators enter Idle, the original first.
TEST_F(AnimatorStates, CopiesShareTheControllerButNotTheParameters) {
    GameObject& copy = scene.Instantiate(*character.root);
    Animator* other = copy.GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    animator->SetInteger("IdleState", 2);
    Frames(2);
    EXPECT_EQ(State(), "Idle2");
    EXPECT_EQ(other->GetCurrentAnimatorStateInfo().name, "Idle");
    // Looked up by path under the copy, because character.Bone returns the original's bones.
    EXPECT_NEAR(AngleAboutZ(copy.transform().Find("Hips/Spine")->localRotation()), 0.0f, 1e-3f);
    ASSERT_EQ(recorder->entries.size(), 2u);
    EXPECT_EQ(recorder->entries[1].first, other);
}

TEST_F(AnimatorStates, IntParameterSelectsTheVariant) {
    struct Case {
        int idleState;
        const char* state;
        float spine;
    };
    // Seven passes the "greater than 1" test just as 2 does, and -3 matches neither variant.
    for (const Case& c : {Case{1, "Idle1", 10.0f}, Case{0, "Idle", 0.0f}, Case{2, "Idle2", 20.0f},
                          Case{7, "Idle2", 20.0f}, Case{-3, "Idle", 0.0f}}) {
        SCOPED_TRACE(c.idleState);
        // The variants have no transition between them and go back to Idle only at exactly 0.
        // Without this reset, 2 would not lead out of Idle1, and -3 would leave Idle2 playing.
        animator->SetInteger("IdleState", 0);
        Frames(2);  // back to Idle first
        animator->SetInteger("IdleState", c.idleState);
        Frames(2);
        EXPECT_EQ(State(), c.state);
        EXPECT_NEAR(Spine(), c.spine, 1e-3f);
        EXPECT_EQ(animator->GetInteger("IdleState"), c.idleState);
    }
}

// The hook runs while Idle is being entered, and its value feeds the same transitions as one set
// from outside. Idle2 returns only at 0, so the state then stays put.
TEST_F(AnimatorStates, ParameterSetByAnEntryHookSelectsTheVariant) {
    controller->state(controller->FindState("Idle")).AddBehaviour<PickVariant>().value = 2;
    Frames(1);
    EXPECT_EQ(animator->GetInteger("IdleState"), 2);
    Frames(1);
    EXPECT_EQ(State(), "Idle2");
}

TEST_F(AnimatorStates, FloatAndTriggerConditions) {
    animator->SetFloat("lean", 0.75f);
    Frames(1);
    EXPECT_EQ(State(), "Lean");
    animator->SetFloat("lean", 0.25f);
    Frames(1);
    EXPECT_EQ(State(), "Idle");

    animator->SetTrigger("wave");
    Frames(1);
    EXPECT_EQ(State(), "Nod");
    // The step that fires the transition leaves Nod at its start, so these 30 frames alone bring
    // the head to 30 × 1.5 = 45 degrees.
    Frames(30);  // half of the clip: the exit time (one pass) is not reached
    EXPECT_EQ(State(), "Nod");
    EXPECT_NEAR(Head(), 45.0f, 1e-2f);
    // The pass is complete after 60 steps; the 61st leaves room for rounding in the summed time.
    Frames(31);
    EXPECT_EQ(State(), "Idle");
    // Were the trigger still set, Idle would go straight to Nod again.
    Frames(3);
    EXPECT_EQ(State(), "Idle");  // the trigger was used up by the transition that fired
}

TEST_F(AnimatorStates, SpeedZeroFreezesTheClipAndOneResumesIt) {
    animator->Play("Nod");
    Frames(15);
    const float time = animator->GetCurrentAnimatorStateInfo().normalizedTime;
    const float head = Head();
    EXPECT_GT(head, 10.0f);
    animator->speed = 0.0f;
    Frames(40);
    // Exact equality is meant: at speed 0 the time must not move at all, not even by rounding.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, time);
    EXPECT_EQ(Head(), head);
    EXPECT_EQ(State(), "Nod");  // nor does its exit time come
    animator->speed = 1.0f;
    Frames(15);
    // Fifteen frames are a quarter of the one-second clip, so time resumes from where it stopped,
    // without catching up on the frozen frames.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo().normalizedTime, time + 0.25f, 1e-4f);
}

struct Throws : StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        throw std::runtime_error("no idle today");
    }
};

// Idle then has three hooks, run in the order added: the recorder, the throwing one and
// PickVariant. The exception must be caught around each hook, or the last would not run. Idle1
// after one frame also shows that transitions are tested in the same step, after the entry hooks.
TEST_F(AnimatorStates, ThrowingHookIsLoggedAndTheAnimatorGoesOn) {
    controller->state(controller->FindState("Idle")).AddBehaviour<Throws>();
    controller->state(controller->FindState("Idle")).AddBehaviour<PickVariant>().value = 1;  // after it
    Log::Capture log;
    Frames(1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "error: exception in Animator.OnStateEnter on 'Player': no idle today"});
    EXPECT_EQ(recorder->entries.size(), 1u);
    EXPECT_EQ(animator->GetInteger("IdleState"), 1);  // the hooks after it ran
    EXPECT_EQ(State(), "Idle1");
}

TEST_F(AnimatorStates, PlaySwitchesAtTheNextStepAndRunsTheEntryHook) {
    Frames(1);
    animator->Play("Nod", 0.5f);
    EXPECT_EQ(State(), "Idle");
    Frames(1);
    EXPECT_EQ(State(), "Nod");
    // Unlike a fired transition, Play takes effect before the clip advances, so the entering step
    // already adds 1/60 s, or 1.5 degrees.
    EXPECT_NEAR(Head(), 45.0f + 1.5f, 1e-2f);  // from half way, plus this step
    animator->Play("Idle");
    Frames(1);
    // The first step's entry and this one: Play runs the hooks as a transition does.
    EXPECT_EQ(recorder->entries.size(), 2u);
}

// Repeated misuse of a name gives one line, not one per call. Getters fall back to false or 0, and
// a setter of the wrong type leaves the parameter unchanged.
TEST_F(AnimatorStates, UnknownNamesAreLoggedOnceAndIgnored) {
    Log::Capture log;
    animator->SetBool("isJumping", true);
    animator->SetBool("isJumping", false);
    EXPECT_FALSE(animator->GetBool("isJumping"));
    EXPECT_EQ(animator->GetFloat("speedy"), 0.0f);
    animator->SetInteger("isDroop", 1);  // a bool, not an int
    animator->SetInteger("isDroop", 2);
    animator->Play("Fly");
    Frames(2);
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->GetBool("isDroop"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "error: Animator on 'Player': parameter 'isJumping' does not exist",
                               "error: Animator on 'Player': parameter 'speedy' does not exist",
                               "error: Animator on 'Player': parameter 'isDroop' is a bool, not an int",
                               "error: Animator on 'Player': no state 'Fly' to play",
                           }));
}

// The first three transitions are faulty and each is reported once, however many frames run. The
// last is well formed and unreported, but all its conditions must hold: flag is true while 3 is
// not less than 3, so A keeps playing.
TEST(AnimatorControllerBuilding, BadTransitionsAreLoggedAndNeverFire) {
    Log::SetStdoutEnabled(false);
    Log::Capture log;
    Scene scene;
    // This test does not use the fixture, so it adds the animation service itself.
    scene.AddService<AnimationSystem>(scene);
    auto controller = std::make_shared<AnimatorController>("Broken");
    controller->AddBool("flag", true);
    controller->AddInteger("count", 3);
    controller->AddState("A");
    controller->AddState("B");
    controller->AddTransition("A", "Nowhere");
    controller->AddTransition("A", "B").When(AnimatorCondition::IsTrue("missing"));
    controller->AddTransition("A", "B").When(AnimatorCondition::IsTrue("count"));
    controller->AddTransition("A", "B")
        .When(AnimatorCondition::IsTrue("flag"))
        .When(AnimatorCondition::IntLess("count", 3));
    auto& animator = scene.CreateObject("Thing").AddComponent<Animator>(controller);
    scene.Load();
    for (int i = 0; i < 5; ++i) scene.Frame(kDt);
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, "A");
    EXPECT_EQ(
        log.lines(),
        (std::vector<std::string>{
            "error: animator controller 'Broken': transition from 'A' to 'Nowhere' names an unknown state; "
            "it never fires",
            "error: animator controller 'Broken': a transition tests unknown parameter 'missing'; it never "
            "fires",
            "error: animator controller 'Broken': parameter 'count' is an int and cannot be tested that way; "
            "the transition never fires",
        }));
    // Output was turned off at the top and must come back on for later tests. The checks above are
    // EXPECTs, which do not return early and skip this.
    Log::SetStdoutEnabled(true);
}

// The service is added after loading, so it has to find the animators already in the scene. It
// counts only the enabled one, and disabling that later brings the count to 0.
TEST(AnimationSystemJoining, ComponentsEnabledBeforeTheServiceArePlayed) {
    Log::SetStdoutEnabled(false);
    Scene scene;
    Character character = MakeCharacter(scene, "Late");
    auto clip = std::make_shared<AnimationClip>("Bow", true);
    // The only key is at 0 and no length is set, so the looping clip must still give a steady 30
    // degrees.
    clip->AddRotationKey("Spine", 0.0f, AboutZ(30.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Bow", clip);
    auto& animator = character.root->AddComponent<Animator>(controller);
    auto& idle = scene.CreateObject("Idle").AddComponent<Animator>(controller);
    idle.SetEnabled(false);
    scene.Load();
    auto& system = scene.AddService<AnimationSystem>(scene);
    EXPECT_EQ(system.animatorCount(), 1);
    scene.Frame(kDt);
    EXPECT_NEAR(AngleAboutZ(character.Bone(HumanBone::Spine)->localRotation()), 30.0f, 1e-3f);
    animator.SetEnabled(false);
    EXPECT_EQ(system.animatorCount(), 0);
    Log::SetStdoutEnabled(true);
}

}  // namespace
}  // namespace engine::animtest
