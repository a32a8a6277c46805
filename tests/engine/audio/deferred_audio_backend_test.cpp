// The deferred backend: voices kept silently while the device opens on its thread, the music moved
// onto the device as it was, later voices played there, and a device that never opens.
#include "engine/audio/deferred_audio_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

std::shared_ptr<const AudioClip> Tone(std::string name, double seconds) {
    const auto frames = static_cast<size_t>(seconds * 1000.0);
    return AudioClip::FromFloat(std::move(name), 1, 1000, std::vector<float>(frames, 0.25f));
}

// The "device" is a silent backend handed over when the test lets the opening thread go on.
struct DeferredFixture : ::testing::Test {
    std::promise<void> release;
    // Shared with the opening thread, which may outlive the test.
    std::shared_ptr<SilentAudioBackend*> opened = std::make_shared<SilentAudioBackend*>(nullptr);
    SilentAudioBackend* device = nullptr;
    std::unique_ptr<DeferredAudioBackend> backend;
    std::shared_ptr<const AudioClip> music = Tone("Music", 2.0), click = Tone("Click", 0.25);

    void Start(bool deviceOpens) {
        std::shared_future<void> go = release.get_future().share();
        backend = std::make_unique<DeferredAudioBackend>(
            [go, deviceOpens, opened = opened]() -> std::unique_ptr<AudioBackend> {
                go.wait();
                if (!deviceOpens) return nullptr;
                auto made = std::make_unique<SilentAudioBackend>();
                *opened = made.get();
                return made;
            });
    }
    void Open() {
        release.set_value();
        backend->WaitUntilOpened();
        device = *opened;
    }
};

TEST_F(DeferredFixture, TheMusicMovesOntoTheDeviceAsItWasAndLaterVoicesPlayThere) {
    Start(true);
    backend->SetMuted(true);
    const VoiceId song = backend->Play(music, 0.6f, /*loop=*/true);
    const VoiceId shot = backend->Play(click, 1.0f, /*loop=*/false);
    backend->SetPaused(song, true);
    backend->Advance(0.1);
    EXPECT_FALSE(backend->deviceOpen());
    EXPECT_EQ(backend->name(), "silent");
    EXPECT_TRUE(backend->IsActive(song));
    EXPECT_TRUE(backend->IsActive(shot)) << "a one-shot lasts its clip's length while the device opens";

    Open();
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
    EXPECT_EQ(device->plays().size(), 2u);
    backend->Stop(song);
    EXPECT_FALSE(backend->IsActive(song));
    EXPECT_TRUE(backend->IsActive(later));
}

TEST_F(DeferredFixture, WithoutADeviceEverythingStaysSilentAndSaysSoOnce) {
    Start(false);
    const VoiceId song = backend->Play(music, 1.0f, true);
    Log::Capture capture;
    Open();
    backend->Advance(1.0);
    EXPECT_FALSE(backend->deviceOpen());
    EXPECT_EQ(capture.Count("warning: audio: no sound output; sounds are recorded, not played"), 1);
    EXPECT_TRUE(backend->IsActive(song));
    const VoiceId shot = backend->Play(click, 1.0f, false);
    EXPECT_TRUE(backend->IsActive(shot));
    backend->Advance(2.0);
    EXPECT_FALSE(backend->IsActive(shot));
    EXPECT_FALSE(backend->IsActive(0));
}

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
    Open();
    ASSERT_EQ(device->plays().size(), 1u);
    EXPECT_EQ(device->plays()[0].clip, "Song");
    EXPECT_FLOAT_EQ(song->Sample(99, 0), 0.25f);
}

TEST_F(DeferredFixture, ABackendGoneBeforeTheDeviceOpenedLetsItGoLater) {
    Start(true);
    backend->Play(music, 1.0f, true);
    backend.reset();  // nothing waits for the opening thread
    release.set_value();
}

}  // namespace
}  // namespace engine
