#include "engine/audio/mixer_audio_backend.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <ostream>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/synth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's lifetime and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The mixer on SDL's disk driver, which writes the mix (44 100 Hz stereo floats) to a file at the pace
// of a real device. Tests skip when this machine's SDL cannot open it.
class MixerOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');  // a parameterised test's name has one
        file =
            fs::temp_directory_path() / ("posedrop_audio_" + std::to_string(getpid()) + "_" + test + ".raw");
        fs::remove(file);
        driver.emplace("SDL_AUDIODRIVER", "disk");
        output.emplace("SDL_DISKAUDIOFILE", file.string());
        if (!mixer.Open()) GTEST_SKIP() << "SDL cannot open an audio device here";
        if (mixer.driver() != "disk")
            GTEST_SKIP() << "SDL opened '" << mixer.driver() << "', not the disk driver";
    }
    void TearDown() override {
        mixer.Close();
        fs::remove(file);
    }

    // Waits (at most a few seconds, so that a broken mixer fails instead of hanging) for the voice to end.
    void WaitUntilOver(VoiceId voice) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixer.IsActive(voice) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(mixer.IsActive(voice)) << "the one-shot never ended";
    }

    // The loudest sample written to the file, after the device has been closed.
    float LoudestWritten() {
        mixer.Close();
        std::ifstream in(file, std::ios::binary);
        std::vector<float> samples;
        float sample = 0.0f;
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
        EXPECT_FALSE(samples.empty()) << "nothing was written to " << file;
        float loudest = 0.0f;
        for (const float s : samples) {
            if (std::isnan(s)) {
                ADD_FAILURE() << "a NaN sample was written";
                break;
            }
            loudest = std::max(loudest, std::fabs(s));
        }
        return loudest;
    }

    fs::path file;
    std::optional<ScopedEnv> driver;
    std::optional<ScopedEnv> output;
    MixerAudioBackend mixer;
};

TEST_F(MixerOnDisk, ClickIsHeard) {
    const VoiceId voice = mixer.Play(MakeClickSound(), 1.0f, false);
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(mixer.IsActive(voice));
    WaitUntilOver(voice);
    // The click peaks at 0.9; SDL's mixing of one channel at full volume keeps it near that.
    EXPECT_GT(LoudestWritten(), 0.5f);
}

TEST_F(MixerOnDisk, MutedAndSilentPlaysWriteSilence) {
    const auto click = MakeClickSound();
    const VoiceId quiet = mixer.Play(click, 0.0f, false);
    mixer.SetMuted(true);
    const VoiceId muted = mixer.Play(click, 1.0f, false);
    ASSERT_NE(quiet, 0u);
    ASSERT_NE(muted, 0u);
    WaitUntilOver(quiet);
    WaitUntilOver(muted);
    EXPECT_EQ(LoudestWritten(), 0.0f);
}

TEST_F(MixerOnDisk, LoopPlaysUntilStoppedAndTheClipIsConverted) {
    // A mono 22 050 Hz clip of 50 ms: the device takes 44 100 Hz stereo, so it is converted first.
    std::vector<int16_t> samples(1102);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 50 < 25 ? 8000 : -8000);
    const auto clip = AudioClip::FromInt16("Buzz", 1, 22050, std::move(samples));
    const VoiceId voice = mixer.Play(clip, 1.0f, true);
    ASSERT_NE(voice, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // four times the clip's length
    EXPECT_TRUE(mixer.IsActive(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsActive(voice));
    EXPECT_GT(LoudestWritten(), 0.2f);
}

// Clips already at the device's rate and channel count: in range they play from their own samples,
// and a clip with samples beyond [-1, 1] or NaN is still written clamped.
struct DeviceFormatCase {
    const char* name;
    float level;         // of the square wave
    bool withNaN;        // every tenth sample NaN
    float lowest, most;  // where the loudest written sample must lie
};

void PrintTo(const DeviceFormatCase& c, std::ostream* os) {
    *os << c.name;
}

class MixerDeviceFormat : public MixerOnDisk, public ::testing::WithParamInterface<DeviceFormatCase> {};

TEST_P(MixerDeviceFormat, ClipIsWrittenWithinFullScale) {
    const DeviceFormatCase& c = GetParam();
    std::vector<float> samples(2 * 2205);  // 50 ms of stereo at 44 100 Hz
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = (i / 2) % 50 < 25 ? c.level : -c.level;
        if (c.withNaN && i % 10 == 0) samples[i] = std::nanf("");
    }
    const VoiceId voice = mixer.Play(AudioClip::FromFloat(c.name, 2, 44100, std::move(samples)), 1.0f, false);
    ASSERT_NE(voice, 0u);
    WaitUntilOver(voice);
    const float loudest = LoudestWritten();
    EXPECT_GE(loudest, c.lowest);
    EXPECT_LE(loudest, c.most);
}

INSTANTIATE_TEST_SUITE_P(Clips, MixerDeviceFormat,
                         ::testing::Values(DeviceFormatCase{"InRange", 0.6f, false, 0.55f, 0.65f},
                                           DeviceFormatCase{"TooLoud", 3.0f, false, 0.9f, 1.0f},
                                           DeviceFormatCase{"WithNaN", 0.6f, true, 0.55f, 0.65f}),
                         [](const ::testing::TestParamInfo<DeviceFormatCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(MixerOnDisk, SixteenBitClipInTheDeviceLayoutIsWrittenAtItsLevel) {
    std::vector<int16_t> samples(2 * 2205);  // 50 ms of stereo at 44 100 Hz, a square wave at 0.6
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i / 2) % 50 < 25 ? 19661 : -19661);
    const VoiceId voice =
        mixer.Play(AudioClip::FromInt16("Square", 2, 44100, std::move(samples)), 0.5f, false);
    ASSERT_NE(voice, 0u);
    WaitUntilOver(voice);
    const float loudest = LoudestWritten();
    EXPECT_GE(loudest, 0.28f);
    EXPECT_LE(loudest, 0.32f);
}

// A steady level held for `seconds`: wherever two such voices overlap, they add up.
std::shared_ptr<const AudioClip> Level(float level, float seconds) {
    return AudioClip::FromFloat("Level", 2, 44100,
                                std::vector<float>(2 * static_cast<size_t>(44100 * seconds), level));
}

TEST_F(MixerOnDisk, VoicesPlayingTogetherAddUpAndTheSumIsClampedToFullScale) {
    // Each in range on its own (so neither is clamped when converted); together 1.2.
    const VoiceId first = mixer.Play(Level(0.6f, 0.2f), 1.0f, false);
    const VoiceId second = mixer.Play(Level(0.6f, 0.2f), 1.0f, false);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    WaitUntilOver(first);
    WaitUntilOver(second);
    const float loudest = LoudestWritten();
    EXPECT_GT(loudest, 0.95f) << "both voices are in the mix";
    EXPECT_LE(loudest, 1.0f);
}

TEST_F(MixerOnDisk, WhenEveryOneShotChannelIsBusyTheOldestOneShotGivesWay) {
    const auto longClip = Level(0.0f, 5.0f);
    const VoiceId music = mixer.Play(longClip, 1.0f, true);
    std::vector<VoiceId> shots;
    for (int i = 0; i < 14; ++i)
        shots.push_back(mixer.Play(longClip, 1.0f, false));  // every one-shot channel
    for (const VoiceId shot : shots) ASSERT_TRUE(mixer.IsActive(shot));
    const VoiceId latest = mixer.Play(longClip, 1.0f, false);
    ASSERT_NE(latest, 0u);
    EXPECT_TRUE(mixer.IsActive(latest));
    EXPECT_FALSE(mixer.IsActive(shots.front())) << "the oldest one-shot gave way";
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_TRUE(mixer.IsActive(shots[i])) << "one-shot " << i;
    EXPECT_TRUE(mixer.IsActive(music)) << "a loop keeps its own channel";
}

TEST(MixerAudioBackend, ClosedBackendPlaysNothing) {
    MixerAudioBackend mixer;
    EXPECT_FALSE(mixer.isOpen());
    EXPECT_EQ(mixer.driver(), "");
    EXPECT_EQ(mixer.Play(MakeClickSound(), 1.0f, false), 0u);
}

}  // namespace
}  // namespace engine
