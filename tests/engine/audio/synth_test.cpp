#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <vector>

namespace engine {
namespace {

struct GameSound {
    const char* name;
    std::function<std::shared_ptr<const AudioClip>()> make;
    double seconds;
    int channels;
    float peak;
    SampleFormat format = SampleFormat::Float32;
};

// Every sample of the clip as a float, whatever it holds.
std::vector<float> SamplesOf(const AudioClip& clip) {
    std::vector<float> samples;
    for (size_t frame = 0; frame < clip.frames(); ++frame)
        for (int channel = 0; channel < clip.channels(); ++channel)
            samples.push_back(clip.Sample(frame, channel));
    return samples;
}
void PrintTo(const GameSound& value, std::ostream* out) {
    *out << value.name;
}

class SynthesisedSound : public ::testing::TestWithParam<GameSound> {
protected:
    static double Rms(const AudioClip& clip) {
        double sum = 0.0;
        const std::vector<float> samples = SamplesOf(clip);
        for (const float s : samples) sum += static_cast<double>(s) * s;
        return std::sqrt(sum / static_cast<double>(samples.size()));
    }
};

TEST_P(SynthesisedSound, HasItsLengthIsAudibleAndNeverClips) {
    const GameSound& sound = GetParam();
    const auto clip = sound.make();
    ASSERT_TRUE(clip->valid());
    EXPECT_EQ(clip->format(), sound.format);
    EXPECT_EQ(clip->channels(), sound.channels);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->frames(), static_cast<size_t>(std::llround(sound.seconds * 44100)));
    EXPECT_DOUBLE_EQ(clip->length(), sound.seconds);

    EXPECT_GT(Rms(*clip), 0.05);
    float loudest = 0.0f;
    for (const float s : SamplesOf(*clip)) {
        ASSERT_TRUE(std::isfinite(s));
        loudest = std::max(loudest, std::fabs(s));
    }
    // 16-bit samples are within a step of 1/32768 of the float they were made from.
    EXPECT_NEAR(loudest, sound.peak, sound.format == SampleFormat::Int16 ? 1.0f / 32768.0f : 1e-5f);
    EXPECT_LE(loudest, 1.0f);
}

TEST_P(SynthesisedSound, IsTheSameEveryTime) {
    const auto first = GetParam().make();
    const auto second = GetParam().make();
    EXPECT_EQ(SamplesOf(*first), SamplesOf(*second));
}

INSTANTIATE_TEST_SUITE_P(
    GameSounds, SynthesisedSound,
    ::testing::Values(GameSound{"MusicLoop", MakeMusicLoop, kMusicLoopSeconds, 2, 0.8f, SampleFormat::Int16},
                      GameSound{"Click", MakeClickSound, kClickSoundSeconds, 1, 0.9f},
                      GameSound{"Chime", [] { return MakeChimeSound(0); }, kChimeSoundSeconds, 1, 0.7f},
                      GameSound{"HighChime", [] { return MakeChimeSound(9); }, kChimeSoundSeconds, 1, 0.7f},
                      GameSound{"Fanfare", MakeFanfareSound, kFanfareSoundSeconds, 1, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicLoop, LoopsSeamlessly) {
    const auto clip = MakeMusicLoop();
    const size_t last = clip->frames() - 1;
    for (int channel = 0; channel < clip->channels(); ++channel) {
        SCOPED_TRACE(channel);
        const auto at = [&](size_t frame) { return clip->Sample(frame, channel); };
        // From the last frame back to the first is a step like those just before and after it, not
        // a jump: the notes ringing at the end go on at the start.
        float nearbyStep = 0.0f;
        for (size_t i = 0; i < 20; ++i) {
            nearbyStep = std::max(nearbyStep, std::fabs(at(i + 1) - at(i)));
            nearbyStep = std::max(nearbyStep, std::fabs(at(last - i) - at(last - i - 1)));
        }
        const float seam = std::fabs(at(0) - at(last));
        EXPECT_LT(seam, 0.02f);
        EXPECT_LE(seam, 1.5f * nearbyStep);
    }
}

class OneShotSound : public ::testing::TestWithParam<GameSound> {};

TEST_P(OneShotSound, StartsAndEndsInSilence) {
    const auto clip = GetParam().make();
    EXPECT_EQ(clip->Sample(0, 0), 0.0f);
    const size_t lastMillisecond = clip->frames() - 44;
    for (size_t i = lastMillisecond; i < clip->frames(); ++i)
        ASSERT_LT(std::fabs(clip->Sample(i, 0)), 1e-3f) << i;
}

INSTANTIATE_TEST_SUITE_P(
    GameSounds, OneShotSound,
    ::testing::Values(GameSound{"Click", MakeClickSound, kClickSoundSeconds, 1, 0.9f},
                      GameSound{"Chime", [] { return MakeChimeSound(3); }, kChimeSoundSeconds, 1, 0.7f},
                      GameSound{"Fanfare", MakeFanfareSound, kFanfareSoundSeconds, 1, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChimeSound, EachStepRingsHigherThanTheOneBefore) {
    // The pitch as the number of upward zero crossings in the first 0.1 s, where the bell's base tone
    // is loudest; a step that is ignored or that goes down shows as an equal or lower count.
    auto crossings = [](int step) {
        const auto clip = MakeChimeSound(step);
        int count = 0;
        for (size_t i = 1; i < 4410; ++i)
            if (clip->Sample(i - 1, 0) < 0.0f && clip->Sample(i, 0) >= 0.0f) ++count;
        return count;
    };
    int previous = 0;
    for (const int step : {0, 1, 2, 3, 7}) {
        const int now = crossings(step);
        EXPECT_GT(now, previous) << "step " << step;
        previous = now;
    }
    const auto below = MakeChimeSound(-2), first = MakeChimeSound(0);
    EXPECT_TRUE(std::equal(below->floatSamples().begin(), below->floatSamples().end(),
                           first->floatSamples().begin(), first->floatSamples().end()))
        << "a step below 0 rings as step 0";
}

TEST(SynthBuffer, SoundPastTheEndWrapsOnlyInALoop) {
    const Note late{0.9, 0.2, 10.0, 0.0, Waveform::Sine, {0.0, 0.0, 1.0f, 0.0}, 0.5f, 0.0f};
    SynthBuffer loop(1000, 1, 1.0, /*wrap=*/true);
    SynthBuffer cut(1000, 1, 1.0, /*wrap=*/false);
    loop.Add(late);
    cut.Add(late);
    // Frame 25 of the loop is 0.125 s into the note, which began at frame 900.
    EXPECT_NEAR(loop.samples()[25], 0.5f * std::sin(2.0 * std::numbers::pi * 10.0 * 0.125), 1e-5);
    EXPECT_EQ(cut.samples()[25], 0.0f);
    EXPECT_EQ(loop.samples()[950], cut.samples()[950]);
    EXPECT_EQ(loop.samples()[150], 0.0f);  // the note is over by then
}

// A window of a buffer holds, bit for bit, the whole buffer's samples of its frames: where notes
// start and end inside it, ring past the buffer's end into its start (or are cut), or go round a loop
// more than once; a window reaching past the end holds only the frames there are.
TEST(SynthBuffer, AWindowHoldsTheWholeBuffersSamplesOfItsFrames) {
    const struct {
        const char* name;
        int channels;
        bool wrap;
        size_t first, frames;
        size_t held;  // frames the window holds
    } cases[] = {
        {"the start", 2, true, 0, 300, 300},
        {"the middle", 1, true, 400, 250, 250},
        {"past the end of a loop", 2, true, 800, 500, 200},
        {"past the end of a cut buffer", 1, false, 850, 400, 150},
        {"all of it", 2, false, 0, 5000, 1000},
        {"beyond the end", 1, true, 1200, 100, 0},
    };
    const Note notes[] = {
        {0.10, 0.30, 220.0, 440.0, Waveform::Triangle, {0.01, 0.05, 0.5f, 0.1}, 0.4f, -0.5f},
        {0.85, 0.30, 330.0, 0.0, Waveform::Noise, {0.0, 0.02, 0.7f, 0.05}, 0.3f, 0.6f},  // rings past the end
        {0.20, 2.40, 55.0, 0.0, Waveform::Saw, {0.0, 0.0, 1.0f, 0.0}, 0.2f, 0.0f},  // round the loop twice
    };
    for (const auto& c : cases) {
        SynthBuffer whole(1000, c.channels, 1.0, c.wrap);
        SynthBuffer window(1000, c.channels, 1.0, c.wrap, c.first, c.frames);
        for (const Note& note : notes) {
            whole.Add(note);
            window.Add(note);
        }
        const auto channels = static_cast<size_t>(c.channels);
        EXPECT_EQ(window.frames(), whole.frames()) << c.name;
        ASSERT_EQ(window.samples().size(), c.held * channels) << c.name;
        if (c.held == 0) continue;
        const auto from = whole.samples().begin() + static_cast<std::ptrdiff_t>(c.first * channels);
        const std::vector<float> expected(from, from + static_cast<std::ptrdiff_t>(c.held * channels));
        EXPECT_EQ(window.samples(), expected) << c.name;
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](float s) { return s != 0.0f; }))
            << c.name;
    }
}

struct EnvelopePoint {
    Envelope envelope;
    double t;
    double held;
    float level;
};
void PrintTo(const EnvelopePoint& p, std::ostream* out) {
    *out << "t=" << p.t << " held=" << p.held;
}

class EnvelopeLevel : public ::testing::TestWithParam<EnvelopePoint> {};

TEST_P(EnvelopeLevel, FollowsAttackDecaySustainRelease) {
    const EnvelopePoint& p = GetParam();
    EXPECT_NEAR(p.envelope.Level(p.t, p.held), p.level, 1e-6f);
}

constexpr Envelope kAdsr{0.1, 0.1, 0.5f, 0.2};
constexpr Envelope kSteps{0.0, 0.0, 0.6f, 0.0};

INSTANTIATE_TEST_SUITE_P(Synth, EnvelopeLevel,
                         ::testing::Values(EnvelopePoint{kAdsr, -0.01, 1.0, 0.0f},  // before the note
                                           EnvelopePoint{kAdsr, 0.05, 1.0, 0.5f},   // attack
                                           EnvelopePoint{kAdsr, 0.15, 1.0, 0.75f},  // decay
                                           EnvelopePoint{kAdsr, 0.5, 1.0, 0.5f},    // sustain
                                           EnvelopePoint{kAdsr, 1.1, 1.0, 0.25f},   // release
                                           EnvelopePoint{kAdsr, 1.2, 1.0, 0.0f},    // over
                                           // Let go during the attack: released from where it got to.
                                           EnvelopePoint{kAdsr, 0.15, 0.05, 0.25f},
                                           // Ramps of no time are steps.
                                           EnvelopePoint{kSteps, 0.0, 1.0, 0.6f},
                                           EnvelopePoint{kSteps, 1.0, 1.0, 0.0f}));

}  // namespace
}  // namespace engine
