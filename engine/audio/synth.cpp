/*
 * Makes the game's sounds out of notes. SynthBuffer::Add turns a note into samples: PhaseAt gives
 * the cycles done, Oscillator the wave at that phase and Envelope::Level the loudness, and the
 * product is added to what is already there. The Make functions describe a sound as a function
 * that adds its notes, and hand AudioClip a function that renders them and scales the loudest
 * sample to a set peak. Nothing here is random: noise is a hash of the note's number and the
 * sample's, which lets the music be rendered twice, in windows, with the same result.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>

namespace engine {
namespace {

// Also the rate a SynthBuffer falls back to when given 0 or less.
constexpr int kSampleRate = 44100;

// A well-mixed 32-bit hash (the finaliser of MurmurHash3).
uint32_t Hash(uint32_t x) {
    // A product carries bits only upwards; the shifts bring the high ones back down. 0 hashes to
    // 0.
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    x *= 0xc2b2ae35u;
    x ^= x >> 16;
    return x;
}

// Cycles done `t` seconds into a note whose frequency glides linearly over its held part.
double PhaseAt(const Note& note, double t) {
    // The phase is the sum of the frequency over time, not the current frequency times `t`.
    // Gliding from 1400 to 650 Hz in 0.025 s makes (1400 + 650) / 2 * 0.025 = 25.6 cycles, while
    // 650 * 0.025 would give 16.3 and the pitch would drop too far on the way.
    const double f0 = note.frequency;
    // An end frequency of 0 or less means no glide.
    const double f1 = note.endFrequency > 0.0 ? note.endFrequency : f0;
    if (note.held <= 0.0 || f1 == f0) return f0 * t;
    if (t < note.held) return f0 * t + (f1 - f0) * t * t / (2.0 * note.held);
    // In the release the pitch stays at the end frequency, counted on from the cycles the glide
    // made, so the wave does not jump when the note is let go.
    return (f0 + f1) * note.held / 2.0 + f1 * (t - note.held);
}

}  // namespace

float Oscillator(Waveform wave, double phase, uint32_t noiseIndex) {
    // The fraction of the cycle, in [0, 1); with floor it holds for a negative phase too: -0.25
    // gives 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
        case Waveform::Triangle:
            // Rises from -1 at 0 through 0 at a quarter to 1 at the half, then falls back the same
            // way.
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Waveform::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Noise:
            // Dividing by 2^31 spreads the 32-bit hash over 0 to 2, and the subtraction centres
            // it. The phase is not used, so noise notes can leave their frequency at 0.
            return static_cast<float>(Hash(noiseIndex)) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

double NoteFrequency(int note) {
    // Note 69 is the A at 440 Hz and 12 steps double the frequency: 81 gives 880, 57 gives 220.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Rises to 1 over the attack, falls to the sustain level over the decay, stays there while held,
// then fades to 0 over the release.
float Envelope::Level(double t, double held) const {
    if (t < 0.0) return 0.0f;
    // The level while held, at time `u`.
    const auto heldLevel = [this](double u) -> double {
        // An attack or decay of 0 fails its comparison, so neither is ever divided by.
        if (u < attack) return u / attack;
        // With an attack of 0.008, a decay of 0.18 and a sustain of 0.25, the level at 0.098 s,
        // halfway down, is 1 - 0.75 * 0.5 = 0.625.
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < held) return static_cast<float>(heldLevel(t));
    // The fade starts from the level reached, not from the sustain level, so a note let go during
    // its attack or decay does not jump.
    const double from = heldLevel(held);
    // Comes before the division, so a release of 0 ends the note at once.
    if (t >= held + release) return 0.0f;
    return static_cast<float>(from * (1.0 - (t - held) / release));
}

SynthBuffer::SynthBuffer(int sampleRate, int channels, double seconds, bool wrap)
    : SynthBuffer(sampleRate, channels, seconds, wrap, 0, SIZE_MAX) {}

// Holds samples for a window of a longer buffer, while `frames_` keeps the full length that
// wrapping needs. The window is cut to fit: of 10 000 frames, one of 8192 starting at 8192 holds
// 1808, and one starting past the end holds none. A channel count other than 2 gives mono.
SynthBuffer::SynthBuffer(int sampleRate, int channels, double seconds, bool wrap, size_t firstFrame,
                         size_t windowFrames)
    : sampleRate_(sampleRate > 0 ? sampleRate : kSampleRate),
      channels_(channels == 2 ? 2 : 1),
      frames_(seconds > 0.0 ? static_cast<size_t>(std::llround(seconds * sampleRate_)) : 0),
      wrap_(wrap),
      windowStart_(std::min(firstFrame, frames_)),
      windowFrames_(std::min(windowFrames, frames_ - windowStart_)),
      samples_(windowFrames_ * static_cast<size_t>(channels_), 0.0f) {}

void SynthBuffer::Add(const Note& note) {
    // Counted before the early return, so the nth note gets the same noise in each window, whether
    // or not the window holds any of it. The notes must be added in the same order each time.
    const uint32_t seed = Hash(++notesAdded_ * 0x9e3779b9u);
    // A negative start would become a huge frame number in the unsigned conversion below.
    if (frames_ == 0 || windowFrames_ == 0 || note.start < 0.0) return;
    const auto first = static_cast<size_t>(std::llround(note.start * sampleRate_));
    const auto count = static_cast<size_t>(std::ceil(note.envelope.Duration(note.held) * sampleRate_));
    // Turns a pan of -1 to 1 into an angle from 0 to a quarter turn. The squares of cosine and
    // sine add up to 1, so a sound keeps its power wherever it sits: the centre gives about 0.707
    // on both sides, -1 gives 1 and 0.
    const double angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const auto left = static_cast<float>(std::cos(angle));
    const auto right = static_cast<float>(std::sin(angle));
    const size_t windowEnd = windowStart_ + windowFrames_;
    // Sample i of the note falls on frame first + i, less the buffer's length once for every time a
    // loop has gone round (`lap`); only the samples that fall inside the window are made.
    for (size_t lap = 0; first + count > lap * frames_ && (lap == 0 || wrap_); ++lap) {
        // In a wrapping buffer of 1000 frames, a note of 300 frames from frame 900 fills 900 to
        // 999 on lap 0 and 0 to 199 on lap 1. Without wrapping there is only lap 0, and the tail
        // is cut off.
        const size_t lapStart = lap * frames_;  // where the lap starts, counted without wrapping
        const size_t from = std::max(first, lapStart + windowStart_);
        // When the note misses the window on this lap, `to` is not above `from` and nothing is
        // made.
        const size_t to = std::min(first + count, lapStart + windowEnd);
        for (size_t at = from; at < to; ++at) {
            // Counted from the note's start, not the lap's or the window's, so pitch, envelope and
            // noise run on unbroken across the seams.
            const size_t i = at - first;
            const size_t frame = at - lapStart - windowStart_;
            const double t = static_cast<double>(i) / sampleRate_;
            const float level = note.envelope.Level(t, note.held);
            if (level == 0.0f) continue;
            const float value =
                Oscillator(note.wave, PhaseAt(note, t), seed + static_cast<uint32_t>(i)) * level * note.gain;
            // Mono ignores the pan.
            if (channels_ == 1) {
                samples_[frame] += value;
            } else {
                // Left and right samples alternate, two to a frame.
                samples_[2 * frame] += value * left;
                samples_[2 * frame + 1] += value * right;
            }
        }
    }
}

// Looks only at the samples this buffer holds. On a window it would scale each piece differently,
// which is why DeferredSynth16 finds the peak over all windows itself.
void SynthBuffer::Normalize(float peak) {
    float loudest = 0.0f;
    for (const float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Silence stays as it is; there is nothing to divide by.
    if (loudest == 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples_) s *= scale;
}

std::shared_ptr<const AudioClip> SynthBuffer::ToClip(std::string name) const {
    return AudioClip::FromFloat(std::move(name), channels_, sampleRate_, samples_);
}

std::vector<float> SynthBuffer::TakeSamples() {
    // With no frames left, a later Add returns early instead of writing into the emptied vector.
    frames_ = 0;
    return std::exchange(samples_, {});
}

namespace {

// A deferred clip of `seconds` at the game's rate, whose samples `play` puts into a buffer of that
// length and which are then scaled so that the loudest is at `peak`.
template <typename Play>
std::shared_ptr<const AudioClip> DeferredSynth(std::string name, int channels, double seconds, bool wrap,
                                               float peak, Play play) {
    // Rounded as in SynthBuffer's constructor, so the length announced matches the samples
    // delivered.
    const auto frames = static_cast<size_t>(std::llround(seconds * kSampleRate));
    // Captures by copy, since the function may run after this call has returned.
    return AudioClip::Deferred(std::move(name), channels, kSampleRate, frames, [=] {
        SynthBuffer buffer(kSampleRate, channels, seconds, wrap);
        play(buffer);
        buffer.Normalize(peak);
        return buffer.TakeSamples();
    });
}

// The same, kept as 16-bit samples and made a window of frames at a time, twice: the first pass finds
// the loudest sample, the second scales and keeps each window. Every sample comes out as it would from
// the whole buffer, and only a window's floats are held at once.
template <typename Play>
std::shared_ptr<const AudioClip> DeferredSynth16(std::string name, int channels, double seconds, bool wrap,
                                                 float peak, Play play) {
    // For stereo that is 16 384 floats, or 64 KiB, held at a time.
    constexpr size_t kWindowFrames = 8192;
    const auto frames = static_cast<size_t>(std::llround(seconds * kSampleRate));
    return AudioClip::DeferredInt16(std::move(name), channels, kSampleRate, frames, [=] {
        const auto eachWindow = [&](auto&& take) {
            for (size_t start = 0; start < frames; start += kWindowFrames) {
                // Each window plays the whole list of notes again, and Add makes just the part
                // that falls inside. The constructor shortens the last window, so the windows
                // together give each frame once, in order.
                SynthBuffer window(kSampleRate, channels, seconds, wrap, start, kWindowFrames);
                play(window);
                for (const float s : window.samples()) take(s);
            }
        };
        float loudest = 0.0f;
        eachWindow([&](float s) { loudest = std::max(loudest, std::fabs(s)); });
        // Needs the loudest sample of the whole sound, so the second pass cannot begin before the
        // first is done. Silence keeps a scale of 1.
        const float scale = loudest == 0.0f ? 1.0f : peak / loudest;
        std::vector<int16_t> samples;
        samples.reserve(frames * static_cast<size_t>(channels));
        eachWindow([&](float s) { samples.push_back(ToInt16Sample(s * scale)); });
        return samples;
    });
}

constexpr double kBeat = 0.5;  // 120 beats a minute
constexpr double kEighth = kBeat / 2.0;
// A bar lasts 2 s, so the four chords below take 8 s.
constexpr double kBar = 4.0 * kBeat;

struct Chord {
    int root;        // bass note
    int voicing[3];  // the triad in the middle register
};
// C, G, Am, F: the roots in the bass's octave, the triads voiced close together around middle C.
constexpr Chord kChords[4] = {{36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};

struct MelodyNote {
    int eighth;  // start, in eighths from the loop's start
    int eighths;
    int note;
};
// A row is a bar of eight eighths: {10, 2, 83} starts 2.5 s into the loop and takes half a second.
// The last note ends at eighth 32, where the fourth bar does.
constexpr MelodyNote kMelody[] = {
    {0, 1, 76},  {1, 1, 79},  {2, 2, 81},  {4, 1, 79},  {5, 1, 76},  {6, 2, 72},   // C
    {8, 1, 74},  {9, 1, 79},  {10, 2, 83}, {12, 1, 81}, {13, 1, 79}, {14, 2, 74},  // G
    {16, 1, 76}, {17, 1, 81}, {18, 2, 84}, {20, 1, 83}, {21, 1, 81}, {22, 2, 76},  // Am
    {24, 1, 77}, {25, 1, 81}, {26, 2, 84}, {28, 1, 81}, {29, 1, 79}, {30, 2, 74},  // F
};

void PlayMusicLoop(SynthBuffer& music) {
    const Envelope pluck{0.008, 0.18, 0.25, 0.12};
    const Envelope bassShape{0.006, 0.12, 0.6, 0.06};
    const Envelope lead{0.01, 0.1, 0.55, 0.09};
    // With a sustain of 0 a note dies away by itself over its decay, as a struck sound does; the
    // drums share this shape.
    const Envelope kick{0.002, 0.14, 0.0, 0.02};
    const Envelope tick{0.001, 0.03, 0.0, 0.01};
    const Envelope snap{0.001, 0.09, 0.0, 0.02};

    // The last chord stab starts at 7.75 s and fades until 8.03 s, past the end of the fourth bar.
    // The buffer has to wrap for such a tail to sound on at the loop's start.
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = kChords[bar];
        const double barStart = bar * kBar;
        // Chord stabs on the off-beats.
        for (int beat = 0; beat < 4; ++beat) {
            for (const int n : chord.voicing) {
                // Beat 2 of bar 1, both counted from 0, gives 2 + 1 + 0.25 = 3.25 s.
                music.Add({barStart + beat * kBeat + kEighth, 0.16, NoteFrequency(n), 0.0, Waveform::Triangle,
                           pluck, 0.11f, -0.35f});
            }
        }
        // Bass: root, root, fifth, octave, fifth.
        constexpr struct {
            int eighth;
            int interval;
        } kBassLine[] = {{0, 0}, {2, 0}, {3, 7}, {4, 12}, {6, 7}};
        // Intervals are semitones above the root: over G, at 43, the fifth is 50 and the octave
        // 55.
        for (const auto& step : kBassLine) {
            music.Add({barStart + step.eighth * kEighth, 0.2, NoteFrequency(chord.root + step.interval), 0.0,
                       Waveform::Triangle, bassShape, 0.42f, 0.0f});
        }
        // Drums: kick on 1 and 3, a snap on 2 and 4, a tick on every off-beat.
        for (int beat = 0; beat < 4; ++beat) {
            const double at = barStart + beat * kBeat;
            // The fall from 150 to 45 Hz within 0.12 s makes the thump.
            if (beat % 2 == 0) music.Add({at, 0.12, 150.0, 45.0, Waveform::Sine, kick, 0.6f, 0.0f});
            if (beat % 2 == 1) {
                // The snap is two notes at one moment: noise for the rattle and a short falling
                // tone for its body.
                music.Add({at, 0.08, 0.0, 0.0, Waveform::Noise, snap, 0.16f, 0.1f});
                music.Add({at, 0.05, 220.0, 180.0, Waveform::Sine, snap, 0.2f, 0.1f});
            }
            music.Add({at + kEighth, 0.02, 0.0, 0.0, Waveform::Noise, tick, 0.07f, 0.45f});
        }
    }
    // The melody, with a quiet sine an octave up for sparkle.
    for (const MelodyNote& m : kMelody) {
        const double start = m.eighth * kEighth;
        // Stops 40 ms short of the next note's start. An eighth is held for 0.21 s and its release
        // takes 0.09 s, so neighbours overlap by 50 ms and still sound apart.
        const double held = m.eighths * kEighth - 0.04;
        music.Add({start, held, NoteFrequency(m.note), 0.0, Waveform::Triangle, lead, 0.12f, 0.25f});
        music.Add({start, held, NoteFrequency(m.note + 12), 0.0, Waveform::Sine, lead, 0.06f, 0.25f});
    }
}

void PlayClickSound(SynthBuffer& click) {
    // A quick downward blip with a tiny burst of noise at its front: a soft "pop".
    click.Add({0.0, 0.025, 1400.0, 650.0, Waveform::Sine, {0.001, 0.035, 0.0, 0.02}, 0.8f, 0.0f});
    // Starts an octave above the blip but glides in 15 ms instead of 25, so it falls faster than
    // the blip does.
    click.Add({0.0, 0.015, 2800.0, 1300.0, Waveform::Sine, {0.001, 0.02, 0.0, 0.01}, 0.15f, 0.0f});
    // Over after 6 ms, so it colours only the onset.
    click.Add({0.0, 0.004, 0.0, 0.0, Waveform::Noise, {0.0005, 0.005, 0.0, 0.002}, 0.25f, 0.0f});
}

}  // namespace

std::shared_ptr<const AudioClip> MakeMusicLoop() {
    // Wrapped, so tails cross the seam when the clip repeats. Kept as 16-bit, half the size of
    // floats.
    return DeferredSynth16("MusicLoop", 2, kMusicLoopSeconds, /*wrap=*/true, 0.8f, PlayMusicLoop);
}

std::shared_ptr<const AudioClip> MakeClickSound() {
    return DeferredSynth("Click", 1, kClickSoundSeconds, /*wrap=*/false, 0.9f, PlayClickSound);
}

std::shared_ptr<const AudioClip> MakeChimeSound(int step) {
    constexpr std::array<int, 7> kMajorScale{0, 2, 4, 5, 7, 9, 11};
    // A negative step would give a negative remainder and an index outside the scale, so it plays
    // as step 0.
    const int degree = std::max(step, 0);
    // Seven steps make an octave: step 0 is note 84, step 7 is 96, and step 9 is 84 + 12 + 4 =
    // 100.
    const int note = 84 + 12 * (degree / 7) + kMajorScale[static_cast<size_t>(degree % 7)];
    const double base = NoteFrequency(note);
    return DeferredSynth(
        "Chime" + std::to_string(degree), 1, kChimeSoundSeconds, /*wrap=*/false, 0.7f,
        [base](SynthBuffer& chime) {
            // The decay is over before the 0.36 s are, so the chime rings out to silence by
            // itself.
            const Envelope ring{0.003, 0.34, 0.0, 0.05};
            chime.Add({0.0, 0.36, base, 0.0, Waveform::Sine, ring, 0.6f, 0.0f});
            // The second and third harmonics are quieter and die sooner, so the tone is bright
            // when struck and then turns pure.
            chime.Add({0.0, 0.22, base * 2.0, 0.0, Waveform::Sine, {0.002, 0.2, 0.0, 0.03}, 0.18f, 0.0f});
            chime.Add({0.0, 0.16, base * 3.0, 0.0, Waveform::Sine, {0.002, 0.14, 0.0, 0.02}, 0.08f, 0.0f});
        });
}

std::shared_ptr<const AudioClip> MakeFanfareSound() {
    return DeferredSynth("Fanfare", 1, kFanfareSoundSeconds, /*wrap=*/false, 0.8f, [](SynthBuffer& fanfare) {
        // The arpeggio, a note every 90 ms, the last one held; under it the chord swells in and fades.
        constexpr std::array<int, 4> kArpeggio{72, 76, 79, 84};
        for (size_t i = 0; i < kArpeggio.size(); ++i) {
            // The last note starts at 0.27 s, is held for 0.4 and fades for 0.3, ending at 0.97 s.
            // The others last 0.13 s with the release, 40 ms into the next.
            const bool last = i + 1 == kArpeggio.size();
            fanfare.Add({0.09 * static_cast<double>(i),
                         last ? 0.4 : 0.08,
                         NoteFrequency(kArpeggio[i]),
                         0.0,
                         Waveform::Triangle,
                         {0.004, 0.06, 0.6f, last ? 0.3 : 0.05},
                         0.5f,
                         0.0f});
        }
        // Comes in with the last note of the arpeggio, at 0.27 s, and is gone by 0.92 s, a little
        // before it.
        for (const int note : {60, 64, 67})
            fanfare.Add(
                {0.27, 0.35, NoteFrequency(note), 0.0, Waveform::Sine, {0.05, 0.1, 0.7f, 0.3}, 0.22f, 0.0f});
    });
}

// The clip's length. Effects do not wrap, so a note that runs past it is cut off; the notes below
// end earlier, as in FallSweep, whose last one ends at 0.42 s of 0.45.
double EffectSoundSeconds(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::RiseSweep:
            return 0.35;
        case SoundEffect::Confirm:
            return 0.3;
        case SoundEffect::FallSweep:
            return 0.45;
        case SoundEffect::Thud:
            return 0.3;
        case SoundEffect::Tick:
            return 0.08;
        case SoundEffect::Coin:
            return 0.25;
        case SoundEffect::CashIn:
            return 0.6;
        case SoundEffect::Purchase:
            return 0.5;
        case SoundEffect::Sparkle:
            return 0.8;
    }
    // For a value that is none of the effects.
    return 0.1;
}

std::shared_ptr<const AudioClip> MakeEffectSound(SoundEffect effect) {
    const char* names[] = {"RiseSweep", "Confirm", "FallSweep", "Thud",   "Tick",
                           "Coin",      "CashIn",  "Purchase",  "Sparkle"};
    // The effect's number picks the name, so the names must stay in the order of the enum. A
    // number past the end gets a plain name and, matching no case below, a silent clip.
    const auto index = static_cast<size_t>(effect);
    const std::string name = index < std::size(names) ? names[index] : "Effect";
    return DeferredSynth(
        name, 1, EffectSoundSeconds(effect), /*wrap=*/false, 0.8f, [effect](SynthBuffer& out) {
            const Envelope pluck{0.003, 0.12, 0.0, 0.04};
            switch (effect) {
                case SoundEffect::RiseSweep:
                    // Triples its frequency on the way up, with a quieter sine an octave above
                    // doing the same.
                    out.Add(
                        {0.0, 0.18, 330.0, 990.0, Waveform::Triangle, {0.01, 0.1, 0.6f, 0.08}, 0.5f, 0.0f});
                    out.Add({0.0, 0.18, 660.0, 1980.0, Waveform::Sine, {0.01, 0.1, 0.5f, 0.08}, 0.2f, 0.0f});
                    // Starts at 0.16 s, just before the sweep is let go, so the two join without a
                    // gap.
                    out.Add({0.16,
                             0.05,
                             NoteFrequency(88),
                             0.0,
                             Waveform::Sine,
                             {0.002, 0.1, 0.0, 0.05},
                             0.3f,
                             0.0f});
                    break;
                case SoundEffect::Confirm:
                    out.Add({0.0, 0.08, NoteFrequency(72), 0.0, Waveform::Triangle, pluck, 0.5f, 0.0f});
                    // Five semitones above the first note, with a faint octave on top from the
                    // next call.
                    out.Add({0.1,
                             0.1,
                             NoteFrequency(77),
                             0.0,
                             Waveform::Triangle,
                             {0.003, 0.15, 0.0, 0.05},
                             0.55f,
                             0.0f});
                    out.Add({0.1,
                             0.1,
                             NoteFrequency(89),
                             0.0,
                             Waveform::Sine,
                             {0.003, 0.12, 0.0, 0.04},
                             0.12f,
                             0.0f});
                    break;
                case SoundEffect::FallSweep:
                    out.Add(
                        {0.0, 0.34, 900.0, 180.0, Waveform::Triangle, {0.01, 0.1, 0.7f, 0.08}, 0.5f, 0.0f});
                    // The slow attack lets the noise swell in under the sweep like air.
                    out.Add({0.0, 0.3, 0.0, 0.0, Waveform::Noise, {0.05, 0.2, 0.2f, 0.05}, 0.06f, 0.0f});
                    break;
                case SoundEffect::Thud:
                    // Let go at 0.12 s, before its decay is over: it has fallen to about 0.26 by
                    // then and fades from there.
                    out.Add({0.0, 0.12, 140.0, 55.0, Waveform::Sine, {0.002, 0.16, 0.0, 0.05}, 0.8f, 0.0f});
                    out.Add({0.0, 0.02, 0.0, 0.0, Waveform::Noise, {0.001, 0.04, 0.0, 0.02}, 0.25f, 0.0f});
                    break;
                case SoundEffect::Tick:
                    out.Add(
                        {0.0, 0.02, 2600.0, 1900.0, Waveform::Sine, {0.001, 0.04, 0.0, 0.02}, 0.7f, 0.0f});
                    out.Add(
                        {0.0, 0.003, 0.0, 0.0, Waveform::Noise, {0.0005, 0.004, 0.0, 0.002}, 0.15f, 0.0f});
                    break;
                case SoundEffect::Coin:
                    out.Add({0.0, 0.05, NoteFrequency(95), 0.0, Waveform::Square, pluck, 0.18f, 0.0f});
                    // Five semitones up, coming in while the first note dies away.
                    out.Add({0.06,
                             0.1,
                             NoteFrequency(100),
                             0.0,
                             Waveform::Sine,
                             {0.002, 0.16, 0.0, 0.04},
                             0.5f,
                             0.0f});
                    break;
                case SoundEffect::CashIn:
                    // Climbs through 79, 81, 83, 86 and 88, a note every 60 ms; the extra semitone
                    // from the fourth on widens the step in the middle to three.
                    for (int i = 0; i < 5; ++i)
                        out.Add({0.06 * i, 0.05, NoteFrequency(79 + 2 * i + (i > 2 ? 1 : 0)), 0.0,
                                 Waveform::Triangle, pluck, 0.4f, 0.0f});
                    // Arrives at 0.3 s, where a sixth note of the run would fall, and rings longer
                    // as its goal.
                    out.Add({0.3,
                             0.15,
                             NoteFrequency(91),
                             0.0,
                             Waveform::Sine,
                             {0.003, 0.25, 0.0, 0.1},
                             0.4f,
                             0.0f});
                    out.Add({0.0, 0.4, 0.0, 0.0, Waveform::Noise, {0.05, 0.3, 0.1f, 0.1}, 0.03f, 0.0f});
                    break;
                case SoundEffect::Purchase:
                    out.Add({0.0, 0.03, 0.0, 0.0, Waveform::Noise, {0.001, 0.05, 0.0, 0.02}, 0.3f, 0.0f});
                    out.Add({0.05, 0.06, NoteFrequency(84), 0.0, Waveform::Square, pluck, 0.15f, 0.0f});
                    // Seven semitones above the note before it; the next call adds the octave of
                    // that note at the same moment.
                    out.Add({0.12,
                             0.2,
                             NoteFrequency(91),
                             0.0,
                             Waveform::Sine,
                             {0.002, 0.3, 0.0, 0.05},
                             0.55f,
                             0.0f});
                    out.Add({0.12,
                             0.2,
                             NoteFrequency(96),
                             0.0,
                             Waveform::Sine,
                             {0.002, 0.25, 0.0, 0.05},
                             0.25f,
                             0.0f});
                    break;
                case SoundEffect::Sparkle:
                    // The remainder and the quotient together climb four semitones at a time: 84,
                    // 88, 92, then 96, 100, 104 an octave higher.
                    for (int i = 0; i < 6; ++i)
                        out.Add({0.07 * i,
                                 0.06,
                                 NoteFrequency(84 + 4 * (i % 3) + 12 * (i / 3)),
                                 0.0,
                                 Waveform::Sine,
                                 {0.002, 0.2, 0.0, 0.06},
                                 0.35f,
                                 0.0f});
                    // A soft chord that swells in under the run and fades by 0.7 s, after the
                    // run's last note has ended at 0.47 s.
                    for (const int note : {60, 64, 67, 72})
                        out.Add({0.1,
                                 0.4,
                                 NoteFrequency(note),
                                 0.0,
                                 Waveform::Triangle,
                                 {0.05, 0.1, 0.6f, 0.2},
                                 0.15f,
                                 0.0f});
                    break;
            }
        });
}

}  // namespace engine
