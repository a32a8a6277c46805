// The deferred backend: voices kept silently while the device opens on its thread, the music moved
// onto the device as it was, later voices played there, and a device that never opens.
#include "engine/audio/deferred_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Builds a clip at 1000 frames per second, so a length in seconds becomes a frame count by one
// multiplication: 2.0 gives 2000 frames, 0.25 gives 250. Its samples exist from the start, unlike
// those of the deferred clips further down.
std::shared_ptr<const AudioClip> Tone(std::string name, double seconds) {
    const auto frames = static_cast<size_t>(seconds * 1000.0);
    return AudioClip::FromFloat(std::move(name), 1, 1000, std::vector<float>(frames, 0.25f));
}

// The "device" is a silent backend handed over when the test lets the opening thread go on.
struct DeferredFixture : ::testing::Test {
    // A promise can be fulfilled only once and hands out its future only once; a second try at
    // either throws. So a test calls Start() and Open() at most once each.
    std::promise<void> release;
    // Shared with the opening thread, which may outlive the test.
    std::shared_ptr<SilentAudioBackend*> opened = std::make_shared<SilentAudioBackend*>(nullptr);
    // Not owned: the opening function hands the object to the backend, so this pointer must not be
    // used once `backend` is reset. It stays null until Open(), and after it when the opening gave
    // no device.
    SilentAudioBackend* device = nullptr;
    std::unique_ptr<DeferredAudioBackend> backend;
    std::shared_ptr<const AudioClip> music = Tone("Music", 2.0), click = Tone("Click", 0.25);

    // Sets up an opening that stays pending until `release` is set, so a test can act while the
    // device is still on its way. The lambda captures copies and not `this`, because it may still
    // run after the fixture is gone.
    void Start(bool deviceOpens) {
        std::shared_future<void> go = release.get_future().share();
        backend = std::make_unique<DeferredAudioBackend>(
            [go, deviceOpens, opened = opened]() -> std::unique_ptr<AudioBackend> {
                go.wait();
                if (!deviceOpens) return nullptr;
                // The raw address is noted before ownership moves to the backend; afterwards the
                // test has no other way to look inside the device.
                auto made = std::make_unique<SilentAudioBackend>();
                *opened = made.get();
                return made;
            });
    }
    // The order matters. Waiting before the release would hang, as the opening function itself
    // waits for it, and `*opened` is written during the opening, so it is read only after the
    // wait.
    void Open() {
        release.set_value();
        backend->WaitUntilOpened();
        device = *opened;
    }
};

// Follows two voices across the opening: a paused loop, which has to arrive on the device with its
// volume, pause and mute, and a one-shot, which has to run out silently. The ids given out before
// the opening must keep working after it.
TEST_F(DeferredFixture, TheMusicMovesOntoTheDeviceAsItWasAndLaterVoicesPlayThere) {
    Start(true);
    backend->SetMuted(true);
    const VoiceId song = backend->Play(music, 0.6f, /*loop=*/true);
    const VoiceId shot = backend->Play(click, 1.0f, /*loop=*/false);
    backend->SetPaused(song, true);
    // Advance takes the current time, not a step. At 0.1 the 0.25 s click is still running; at
    // 0.5, further down, it is over, whether it is counted from 0 or from 0.1.
    backend->Advance(0.1);
    EXPECT_FALSE(backend->deviceOpen());
    EXPECT_EQ(backend->name(), "silent");
    EXPECT_TRUE(backend->IsActive(song));
    EXPECT_TRUE(backend->IsActive(shot)) << "a one-shot lasts its clip's length while the device opens";

    Open();
    // These checks are assertions that end the test, since the lines after them dereference
    // `device` and index its records.
    ASSERT_TRUE(backend->deviceOpen());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->plays().size(), 1u) << "only the loop moves; the click is not heard late";
    EXPECT_EQ(device->plays()[0].clip, "Music");
    EXPECT_TRUE(device->plays()[0].loop);
    EXPECT_FLOAT_EQ(device->plays()[0].volume, 0.6f);
    EXPECT_TRUE(device->plays()[0].muted) << "the mute set before goes along";
    ASSERT_EQ(device->voices().size(), 1u);
    EXPECT_TRUE(device->voices()[0].paused);
    EXPECT_TRUE(backend->IsActive(song));

    backend->SetVolume(song, 0.2f);
    EXPECT_FLOAT_EQ(device->voices()[0].volume, 0.2f) << "the same id names the moved voice";
    backend->Advance(0.5);
    EXPECT_FALSE(backend->IsActive(shot)) << "the silent one-shot ended on time";
    const VoiceId later = backend->Play(click, 0.5f, false);
    EXPECT_NE(later, song);
    // plays() is a running record: the moved loop is the first entry and this click the second.
    EXPECT_EQ(device->plays().size(), 2u);
    backend->Stop(song);
    EXPECT_FALSE(backend->IsActive(song));
    EXPECT_TRUE(backend->IsActive(later));
}

TEST_F(DeferredFixture, WithoutADeviceEverythingStaysSilentAndSaysSoOnce) {
    Start(false);
    const VoiceId song = backend->Play(music, 1.0f, true);
    // Capturing starts just before the opening is let go, so the count below covers both the
    // failed opening and the Advance after it.
    Log::Capture capture;
    Open();
    backend->Advance(1.0);
    EXPECT_FALSE(backend->deviceOpen());
    EXPECT_EQ(capture.Count("warning: audio: no sound output; sounds are recorded, not played"), 1);
    EXPECT_TRUE(backend->IsActive(song));
    // A voice begun after the failed opening is still timed: the 0.25 s click is active when
    // played and gone at 2.0, while the loop has no end.
    const VoiceId shot = backend->Play(click, 1.0f, false);
    EXPECT_TRUE(backend->IsActive(shot));
    backend->Advance(2.0);
    EXPECT_FALSE(backend->IsActive(shot));
    // 0 names no voice; the tests of unmade clips rely on this when they check that Play did not
    // return it.
    EXPECT_FALSE(backend->IsActive(0));
}

// The device is held back until after the maker has reported its thread, so the samples must be
// started while the opening is still pending. The promise also guards against a second run of the
// maker, whose set_value would throw.
TEST_F(DeferredFixture, ALoopWaitingForTheDeviceIsSynthesisedOffTheCallersThread) {
    auto madeOn = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> maker = madeOn->get_future();
    const auto song = AudioClip::Deferred("Song", 1, 1000, 100, [madeOn] {
        madeOn->set_value(std::this_thread::get_id());
        return std::vector<float>(100, 0.25f);
    });
    Start(true);
    backend->Play(song, 1.0f, /*loop=*/true);
    // A guard against a hang, not a measure of speed: the samples are made at once, elsewhere.
    ASSERT_EQ(maker.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NE(maker.get(), std::this_thread::get_id());
    // The maker has begun elsewhere; its samples are stored once it returns. Make() waits for that
    // (a clip is made once), so the device below finds them made.
    song->Make();
    Open();
    ASSERT_EQ(device->plays().size(), 1u);
    EXPECT_EQ(device->plays()[0].clip, "Song");
    // 99 is the last of the 100 frames, so the whole clip must be there.
    EXPECT_FLOAT_EQ(song->Sample(99, 0), 0.25f);
}

// A deferred clip whose maker waits for the test's word, and tells on which thread it ran.
struct HeldClip {
    // The order of these members matters: `allowed` and `ran` are initialised from the two
    // promises, which therefore have to be declared first.
    std::shared_ptr<std::promise<void>> go = std::make_shared<std::promise<void>>();
    std::shared_ptr<std::promise<std::thread::id>> ranOn = std::make_shared<std::promise<std::thread::id>>();
    std::shared_future<void> allowed = go->get_future().share();
    std::future<std::thread::id> ran = ranOn->get_future();
    std::shared_ptr<const AudioClip> clip;

    // The maker holds copies of the shared future and the shared promise and nothing of this
    // object, so it can finish even if the HeldClip is destroyed before it.
    explicit HeldClip(std::string name) {
        clip = AudioClip::Deferred(std::move(name), 1, 1000, 500, [allowed = allowed, ranOn = ranOn] {
            ranOn->set_value(std::this_thread::get_id());
            // A guard against a hang: a maker run on the caller's thread would wait here for good.
            allowed.wait_for(std::chrono::seconds(60));
            return std::vector<float>(500, 0.25f);
        });
    }
    // Lets the maker finish and waits until the samples are there (or the guard's time is up).
    void Finish() {
        // Callable once, as the promise can be set only once. The loop makes up to 6000 checks 10
        // ms apart, about 60 s, and then ends without an error, so a test that depends on the
        // samples checks made() itself.
        go->set_value();
        for (int i = 0; i < 6000 && !clip->made(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

struct UnmadeCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    bool loop;
    bool deviceOpenFirst;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class UnmadeClips : public DeferredFixture, public ::testing::WithParamInterface<UnmadeCase> {};

TEST_P(UnmadeClips, AreMadeOffTheCallersThreadAndJoinTheDeviceOnceMade) {
    const UnmadeCase& c = GetParam();
    HeldClip held("Fanfare");
    Start(true);
    if (c.deviceOpenFirst) Open();
    const VoiceId voice = backend->Play(held.clip, 0.7f, c.loop);
    ASSERT_NE(voice, 0u);
    // Once the maker has reported its thread it is held at `allowed`, so the steps from here to
    // Finish() surely run with the samples unmade.
    ASSERT_EQ(held.ran.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_NE(held.ran.get(), std::this_thread::get_id()) << "the samples are made elsewhere";
    if (!c.deviceOpenFirst) Open();  // taking the device does not wait for them either
    ASSERT_NE(device, nullptr);
    backend->Advance(0.01);
    EXPECT_TRUE(device->plays().empty()) << "nothing reaches the device before its samples are made";
    EXPECT_TRUE(backend->IsActive(voice));

    held.Finish();
    ASSERT_TRUE(held.clip->made());
    // The backend gets its turn to hand the voice over in Advance, so time is moved once after the
    // samples are there and before the device is examined.
    backend->Advance(0.02);
    ASSERT_EQ(device->plays().size(), 1u);
    EXPECT_EQ(device->plays()[0].clip, "Fanfare");
    EXPECT_EQ(device->plays()[0].loop, c.loop);
    EXPECT_FLOAT_EQ(device->plays()[0].volume, 0.7f);
    backend->SetVolume(voice, 0.3f);
    ASSERT_EQ(device->voices().size(), 1u);
    EXPECT_FLOAT_EQ(device->voices()[0].volume, 0.3f) << "the same id names the voice on the device";
    backend->Advance(0.03);
    EXPECT_EQ(device->plays().size(), 1u) << "it moves once";
}

// The fourth combination would not meet these expectations: a one-shot begun before the device
// opens stays silent, as the first test checks with its click.
INSTANTIATE_TEST_SUITE_P(DeferredFixture, UnmadeClips,
                         ::testing::Values(UnmadeCase{"LoopOnAnOpenDevice", true, true},
                                           UnmadeCase{"OneShotOnAnOpenDevice", false, true},
                                           UnmadeCase{"LoopBeforeTheDeviceOpens", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Finish() and the Advance after it create the very moment at which the voice would have joined
// the device, so an empty record shows that Stop also cancels a pending start.
TEST_F(DeferredFixture, AVoiceStoppedWhileItsSamplesAreMadeNeverReachesTheDevice) {
    HeldClip held("Chime");
    Start(true);
    Open();
    const VoiceId voice = backend->Play(held.clip, 1.0f, /*loop=*/false);
    backend->Stop(voice);
    held.Finish();
    backend->Advance(0.01);
    EXPECT_TRUE(device->plays().empty());
    EXPECT_FALSE(backend->IsActive(voice));
}

TEST(SilentBackend, KeepsOnlyTheLatestPlaysWhenAskedTo) {
    SilentAudioBackend silent;
    const auto clip = Tone("Coin", 0.1);
    silent.KeepLatestPlays(3);
    // The volumes run from 0.0 to 0.9 in steps of 0.1, so they identify the plays: the last three
    // are 0.7, 0.8 and 0.9. Time is not advanced, so none of the 0.1 s voices ends.
    for (int i = 0; i < 10; ++i) silent.Play(clip, 0.1f * static_cast<float>(i), false);
    ASSERT_EQ(silent.plays().size(), 3u);
    EXPECT_FLOAT_EQ(silent.plays().front().volume, 0.7f) << "the oldest go";
    EXPECT_FLOAT_EQ(silent.plays().back().volume, 0.9f);
    EXPECT_EQ(silent.voices().size(), 10u) << "only the records are bounded, not the voices";
}

// The release comes only after the reset, so a destructor that waited for the opening function
// here would hang. Time has not been advanced, unlike in the last test, where the opening is under
// way and the destructor does wait.
TEST_F(DeferredFixture, ABackendGoneBeforeTheDeviceOpenedLetsItGoLater) {
    Start(true);
    backend->Play(music, 1.0f, true);
    backend.reset();  // nothing waits for the opening thread
    release.set_value();
}

// The opening's steps: `start` and `fallback` on the caller's thread (SDL's start-up is made for
// one thread), `open` on the worker, once time has moved past the first Advance.
struct StepsCase {
    const char* name;
    bool started;        // what `start` gives
    // Matters only when `started` is true: "StartRefused" has it true, yet `open` must not be
    // called.
    bool opens;          // whether `open` gives a device
    bool fallsBack;      // whether `fallback` gives one
    const char* device;  // the one taken: "open", "fallback" or ""
};

class OpeningSteps : public ::testing::TestWithParam<StepsCase> {};

TEST_P(OpeningSteps, StartOnceTimeMovesEachOnItsThread) {
    const StepsCase& c = GetParam();
    // What a step leaves behind: how often it ran and on which thread. `open` fills its record on
    // the worker, so the test reads that one only after WaitUntilOpened().
    struct Ran {
        int calls = 0;
        std::thread::id on;
    };
    auto start = std::make_shared<Ran>(), open = std::make_shared<Ran>(), fallback = std::make_shared<Ran>();
    auto opened = std::make_shared<SilentAudioBackend*>(nullptr);
    // Shared by `open` and `fallback`, so `*opened` points to the device whichever of the two made
    // it.
    auto device = [opened]() -> std::unique_ptr<AudioBackend> {
        auto made = std::make_unique<SilentAudioBackend>();
        *opened = made.get();
        return made;
    };
    // Designated initialisers must follow the order in which the members are declared. The lambdas
    // copy `c`, the whole case and not the reference, and share the records by pointer.
    DeferredAudioBackend backend(DeferredAudioBackend::Opening{
        .start =
            [start, c] {
                ++start->calls;
                start->on = std::this_thread::get_id();
                return c.started;
            },
        .open = [open, c, device]() -> std::unique_ptr<AudioBackend> {
            ++open->calls;
            open->on = std::this_thread::get_id();
            return c.opens ? device() : nullptr;
        },
        .fallback = [fallback, c, device]() -> std::unique_ptr<AudioBackend> {
            ++fallback->calls;
            fallback->on = std::this_thread::get_id();
            return c.fallsBack ? device() : nullptr;
        },
    });
    const VoiceId song = backend.Play(Tone("Music", 2.0), 0.5f, /*loop=*/true);
    backend.Advance(0.0);
    backend.Advance(0.0);  // the scene's load: nothing of the driver starts yet
    EXPECT_EQ(start->calls, 0);
    Log::Capture capture;
    // The first real movement of time. `start` has to have run by the time this call returns, and
    // on this thread, so it can be checked without waiting.
    backend.Advance(0.016);
    EXPECT_EQ(start->calls, 1);
    EXPECT_EQ(start->on, std::this_thread::get_id());
    backend.WaitUntilOpened();
    // After the worker's step is done the backend gets one more turn on the caller's thread, so a
    // fallback must have run by the end of this call.
    backend.Advance(0.032);

    EXPECT_EQ(open->calls, c.started ? 1 : 0);
    // Without a call `on` is still the default id, which equals no running thread, so the
    // comparison would pass without showing anything.
    if (open->calls > 0) {
        EXPECT_NE(open->on, std::this_thread::get_id()) << "the device opens on the worker";
    }
    // The fallback is due when either earlier step fails. "StartRefused" gives 1, 0 and 1 calls of
    // start, open and fallback; "OpenGivesNone" gives 1, 1 and 1; "OpenedOnTheWorker" gives 1, 1
    // and 0.
    const bool fellBack = !c.started || !c.opens;
    EXPECT_EQ(fallback->calls, fellBack ? 1 : 0);
    if (fellBack) {
        EXPECT_EQ(fallback->on, std::this_thread::get_id());
    }
    EXPECT_EQ(backend.deviceOpen(), *c.device != '\0');
    EXPECT_EQ(capture.Count("warning: audio: no sound output; sounds are recorded, not played"),
              backend.deviceOpen() ? 0 : 1);
    if (backend.deviceOpen()) {
        ASSERT_NE(*opened, nullptr);
        ASSERT_EQ((*opened)->plays().size(), 1u) << "the music moved onto the device taken";
        EXPECT_EQ((*opened)->plays()[0].clip, "Music");
    }
    EXPECT_TRUE(backend.IsActive(song));
    EXPECT_EQ(start->calls, 1) << "it starts once";
}

INSTANTIATE_TEST_SUITE_P(DeferredAudioBackend, OpeningSteps,
                         ::testing::Values(StepsCase{"OpenedOnTheWorker", true, true, true, "open"},
                                           StepsCase{"StartRefused", false, true, true, "fallback"},
                                           StepsCase{"OpenGivesNone", true, false, true, "fallback"},
                                           StepsCase{"NoWayAtAll", true, false, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A device that tells on which thread it was closed.
class ClosingDevice final : public AudioBackend {
public:
    explicit ClosingDevice(std::shared_ptr<std::promise<std::thread::id>> closedOn)
        : closedOn_(std::move(closedOn)) {}
    // The promise is shared with the test, so the thread id can still be read after the device is
    // gone.
    ~ClosingDevice() override { closedOn_->set_value(std::this_thread::get_id()); }
    // A copy would share the promise, and the second destructor's set_value would throw out of a
    // destructor, which ends the program.
    ClosingDevice(const ClosingDevice&) = delete;
    ClosingDevice& operator=(const ClosingDevice&) = delete;

    [[nodiscard]] std::string_view name() const override { return "closing"; }
    void Advance(double now) override { inner_.Advance(now); }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override {
        return inner_.Play(clip, volume, loop);
    }
    void Stop(VoiceId voice) override { inner_.Stop(voice); }
    void SetPaused(VoiceId voice, bool paused) override { inner_.SetPaused(voice, paused); }
    void SetVolume(VoiceId voice, float volume) override { inner_.SetVolume(voice, volume); }
    [[nodiscard]] bool IsActive(VoiceId voice) const override { return inner_.IsActive(voice); }
    void SetMuted(bool muted) override { inner_.SetMuted(muted); }
    [[nodiscard]] bool muted() const override { return inner_.muted(); }

private:
    std::shared_ptr<std::promise<std::thread::id>> closedOn_;
    // Does the actual work of a backend; the overrides above, apart from name(), just pass their
    // calls on to it.
    SilentAudioBackend inner_;
};

TEST(DeferredAudioBackend, GoneWhileTheDeviceOpensItWaitsAndClosesItOnItsOwnThread) {
    auto go = std::make_shared<std::promise<void>>();
    auto closedOn = std::make_shared<std::promise<std::thread::id>>();
    std::future<std::thread::id> closed = closedOn->get_future();
    auto backend = std::make_unique<DeferredAudioBackend>(
        [allowed = go->get_future().share(), closedOn]() -> std::unique_ptr<AudioBackend> {
            allowed.wait();
            return std::make_unique<ClosingDevice>(closedOn);
        });
    backend->Play(Tone("Music", 2.0), 1.0f, true);
    backend->Advance(0.0);
    backend->Advance(0.016);  // the device is opening now
    // The reset below blocks this thread until the opening ends, so another thread has to let it
    // go. The 20 ms give the reset time to begin while the device is still opening.
    std::thread releaser([go] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        go->set_value();
    });
    backend.reset();
    releaser.join();
    // A wait of zero seconds only asks whether the value is there already: the device must have
    // been closed by the time reset() returned, not some time later.
    ASSERT_EQ(closed.wait_for(std::chrono::seconds(0)), std::future_status::ready)
        << "the device was closed before the backend was gone";
    // The device is made on the worker but must be closed on the thread that destroys the backend.
    EXPECT_EQ(closed.get(), std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
