#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(AudioClip, LengthAndSamplesOfBothFormats) {
    const auto floats = AudioClip::FromFloat("Stereo", 2, 8000, std::vector<float>(8000 * 2 * 3 / 2, 0.5f));
    EXPECT_TRUE(floats->valid());
    EXPECT_EQ(floats->frames(), 12000u);
    EXPECT_DOUBLE_EQ(floats->length(), 1.5);
    EXPECT_EQ(floats->Sample(11999, 1), 0.5f);
    EXPECT_EQ(floats->Sample(12000, 0), 0.0f);  // past the end
    EXPECT_EQ(floats->Sample(0, 2), 0.0f);      // no such channel

    const auto ints = AudioClip::FromInt16("Mono", 1, 22050, {-32768, 0, 16384});
    EXPECT_EQ(ints->format(), SampleFormat::Int16);
    EXPECT_EQ(ints->frames(), 3u);
    EXPECT_EQ(ints->Sample(0, 0), -1.0f);
    EXPECT_EQ(ints->Sample(2, 0), 0.5f);
}

struct BadClip {
    const char* what;
    int channels;
    int sampleRate;
    size_t samples;
    const char* message;
};
void PrintTo(const BadClip& value, std::ostream* out) {
    *out << value.what;
}

class BadClipData : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipData, GivesAnEmptyClipALogLineAndNoPlay) {
    const BadClip& bad = GetParam();
    Log::Capture log;
    const auto clip =
        AudioClip::FromFloat("Broken", bad.channels, bad.sampleRate, std::vector<float>(bad.samples, 0.5f));
    EXPECT_FALSE(clip->valid());
    EXPECT_EQ(clip->frames(), 0u);
    EXPECT_EQ(clip->length(), 0.0);
    EXPECT_EQ(clip->name(), "Broken");
    EXPECT_TRUE(log.Contains(std::string("warning: audio clip 'Broken' has ") + bad.message))
        << log.lines().at(0);

    SilentAudioBackend backend;
    EXPECT_EQ(backend.Play(clip, 1.0f, false), 0u);
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_TRUE(log.Contains("cannot play 'Broken': the clip is empty"));
}

INSTANTIATE_TEST_SUITE_P(AudioClip, BadClipData,
                         ::testing::Values(BadClip{"NoChannels", 0, 44100, 10, "0 channels"},
                                           BadClip{"ThreeChannels", 3, 44100, 9, "3 channels"},
                                           BadClip{"ZeroRate", 1, 0, 10, "a sample rate of 0"},
                                           BadClip{"NegativeRate", 2, -5, 10, "a sample rate of -5"},
                                           BadClip{"PartialFrame", 2, 44100, 11,
                                                   "11 samples, not whole frames of 2 channels"},
                                           BadClip{"NoSamples", 1, 44100, 0, "no samples"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace engine
