/*
 * Checks that audio clips report a consistent shape, convert samples correctly and turn bad input
 * into an empty clip with a log line instead of a failure. Clips come either from finished sample
 * data or from a function that is run on the first read of the samples. For the second kind the
 * tests follow the order of events: the shape is known at creation, the function runs once even
 * with several readers, and its result is fitted to the promised shape. Log::Capture is set up
 * before the step whose message is checked.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(AudioClip, LengthAndSamplesOfBothFormats) {
    // Evaluates to 24000 samples; over 2 channels that is 12000 frames, and at 8000 per second 1.5
    // seconds.
    const auto floats = AudioClip::FromFloat("Stereo", 2, 8000, std::vector<float>(8000 * 2 * 3 / 2, 0.5f));
    EXPECT_TRUE(floats->valid());
    EXPECT_EQ(floats->frames(), 12000u);
    EXPECT_DOUBLE_EQ(floats->length(), 1.5);
    EXPECT_EQ(floats->Sample(11999, 1), 0.5f);
    EXPECT_EQ(floats->Sample(12000, 0), 0.0f);  // past the end
    EXPECT_EQ(floats->Sample(0, 2), 0.0f);      // no such channel

    // Integer samples read back divided by 32768, so -32768 gives exactly -1 and 16384 exactly
    // 0.5. Both are exact in float, hence the plain equality.
    const auto ints = AudioClip::FromInt16("Mono", 1, 22050, {-32768, 0, 16384});
    EXPECT_EQ(ints->format(), SampleFormat::Int16);
    EXPECT_EQ(ints->frames(), 3u);
    EXPECT_EQ(ints->Sample(0, 0), -1.0f);
    EXPECT_EQ(ints->Sample(2, 0), 0.5f);
}

// One kind of unusable input; message is the part of the warning that follows the clip's name.
struct BadClip {
    const char* what;
    int channels;
    int sampleRate;
    size_t samples;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's bytes.
void PrintTo(const BadClip& value, std::ostream* out) {
    *out << value.what;
}

class BadClipData : public ::testing::TestWithParam<BadClip> {};

TEST_P(BadClipData, GivesAnEmptyClipALogLineAndNoPlay) {
    const BadClip& bad = GetParam();
    Log::Capture log;
    const auto clip =
        AudioClip::FromFloat("Broken", bad.channels, bad.sampleRate, std::vector<float>(bad.samples, 0.5f));
    // The factory still returns a clip object that keeps its name, so callers can hold and query
    // it without a null check.
    EXPECT_FALSE(clip->valid());
    EXPECT_EQ(clip->frames(), 0u);
    EXPECT_EQ(clip->length(), 0.0);
    EXPECT_EQ(clip->name(), "Broken");
    EXPECT_TRUE(log.Contains(std::string("warning: audio clip 'Broken' has ") + bad.message))
        << log.lines().at(0);

    SilentAudioBackend backend;
    // An id of 0 stands for "no voice"; the refused play must not appear in the backend's record
    // either.
    EXPECT_EQ(backend.Play(clip, 1.0f, false), 0u);
    EXPECT_TRUE(backend.plays().empty());
    EXPECT_TRUE(log.Contains("cannot play 'Broken': the clip is empty"));
}

// Each case is wrong in one respect: 9 samples do divide into 3 channels, so just the channel
// count is at fault, while 11 samples leave half a frame over with 2 channels.
INSTANTIATE_TEST_SUITE_P(AudioClip, BadClipData,
                         ::testing::Values(BadClip{"NoChannels", 0, 44100, 10, "0 channels"},
                                           BadClip{"ThreeChannels", 3, 44100, 9, "3 channels"},
                                           BadClip{"ZeroRate", 1, 0, 10, "a sample rate of 0"},
                                           BadClip{"NegativeRate", 2, -5, 10, "a sample rate of -5"},
                                           BadClip{"PartialFrame", 2, 44100, 11,
                                                   "11 samples, not whole frames of 2 channels"},
                                           BadClip{"NoSamples", 1, 44100, 0, "no samples"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DeferredClip, KnowsItsShapeAtOnceAndIsMadeOnceByWhicheverThreadReadsFirst) {
    // Atomic because the function may run on any of the reader threads.
    std::atomic<int> made{0};
    // Declared as 500 frames of 2 channels, which is the 1000 samples made here. Sample i holds i
    // / 1000, so a value tells its own index.
    const auto clip = AudioClip::Deferred("Ramp", 2, 1000, 500, [&made] {
        ++made;
        std::vector<float> samples(1000);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i) / 1000.0f;
        return samples;
    });
    ASSERT_TRUE(clip->valid());
    EXPECT_EQ(clip->frames(), 500u);
    EXPECT_DOUBLE_EQ(clip->length(), 0.5);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(made, 0);

    // Starts at -1, which the ramp never contains, so a reader that saw nothing is noticed. Each
    // thread writes its own element and is joined before the vector is read, so no lock is needed.
    std::vector<float> seen(4, -1.0f);
    std::vector<std::thread> readers;
    for (size_t r = 0; r < seen.size(); ++r)
        readers.emplace_back([&, r] { seen[r] = clip->floatSamples()[999]; });
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip->made());
    for (const float s : seen) EXPECT_FLOAT_EQ(s, 0.999f);
    // Frame 250, channel 1 is interleaved index 250 * 2 + 1 = 501.
    EXPECT_FLOAT_EQ(clip->Sample(250, 1), 0.501f);
    EXPECT_EQ(clip->floatSamples().size(), 1000u);
    EXPECT_EQ(made, 1);
}

TEST(DeferredClip, StoredAs16BitIsMadeOnFirstReadClampedAndWithoutNaN) {
    bool called = false;
    const auto clip = AudioClip::Deferred(
        "Quantised", 2, 1000, 3,
        [&called] {
            called = true;
            return std::vector<float>{0.5f, -2.0f, std::nanf(""), 1.0f, -0.25f, 0.0f};
        },
        SampleFormat::Int16);
    ASSERT_TRUE(clip->valid());
    EXPECT_EQ(clip->format(), SampleFormat::Int16);
    EXPECT_FALSE(called);
    // The values fit scaling by 32767 and rounding: 0.5 gives 16383.5 and so 16384, -0.25 gives
    // -8191.75 and so -8192. The -2 is clamped to -1 first, giving -32767, and NaN becomes
    // silence.
    const std::vector<int16_t> want{16384, -32767, 0, 32767, -8192, 0};
    const auto got = clip->int16Samples();
    EXPECT_TRUE(called);
    EXPECT_EQ(std::vector<int16_t>(got.begin(), got.end()), want);
    // Samples are kept in one format, so the float view of a 16-bit clip is empty; Sample works
    // with both.
    EXPECT_TRUE(clip->floatSamples().empty());
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), -0.25f);
}

// A function that returns the wrong number of samples: given is what it returns, against the 4
// declared.
struct MisMade {
    const char* what;
    size_t given;
    float last;  // the clip's last sample
    const char* message;
};
void PrintTo(const MisMade& value, std::ostream* out) {
    *out << value.what;
}

class DeferredClipMadeWrong : public ::testing::TestWithParam<MisMade> {};

TEST_P(DeferredClipMadeWrong, KeepsItsLengthAndSaysSo) {
    const MisMade& c = GetParam();
    Log::Capture log;
    const auto clip =
        AudioClip::Deferred("Odd", 1, 100, 4, [&c] { return std::vector<float>(c.given, 0.5f); });
    // This read runs the function and so produces the log line checked below. The declared 4
    // samples win, because the length was already announced.
    ASSERT_EQ(clip->floatSamples().size(), 4u);
    EXPECT_EQ(clip->frames(), 4u);
    EXPECT_EQ(clip->Sample(3, 0), c.last);
    EXPECT_TRUE(log.Contains(c.message)) << (log.lines().empty() ? "" : log.lines().at(0));
}

// With 3 samples the fourth is filled with 0; with 6 the fourth is the function's own 0.5 and two
// are cut.
INSTANTIATE_TEST_SUITE_P(
    AudioClip, DeferredClipMadeWrong,
    ::testing::Values(
        MisMade{"Short", 3, 0.0f, "'Odd' was made with 3 samples instead of 4; the rest is silence"},
        MisMade{"Long", 6, 0.5f, "'Odd' was made with 6 samples instead of 4; the rest is dropped"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(DeferredClip, ABadShapeIsAnEmptyClipThatIsNeverMade) {
    Log::Capture log;
    bool called = false;
    // The function would return 30 samples, right for 10 frames of 3 channels, so the channel
    // count alone is refused. That happens at creation, and reading the samples later must not run
    // the function.
    const auto clip = AudioClip::Deferred("Nothing", 3, 44100, 10, [&called] {
        called = true;
        return std::vector<float>(30, 0.5f);
    });
    EXPECT_FALSE(clip->valid());
    EXPECT_TRUE(clip->floatSamples().empty());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("warning: audio clip 'Nothing' has 3 channels"));
}

}  // namespace
}  // namespace engine
