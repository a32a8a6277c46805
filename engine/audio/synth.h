#pragma once
// A small synthesiser, so that the game's sounds are made in code: oscillators, ADSR envelopes and a
// buffer that notes are added to, then turned into an AudioClip. Everything is deterministic: the same
// notes give the same samples (noise comes from a hash of the note and the sample, not from a clock).
// Times are in seconds, frequencies in hertz, levels linear.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// `wave` at `phase` cycles (only the fractional part counts), in [-1, 1]. Noise ignores the phase
/// and gives the value for `noiseIndex`.
[[nodiscard]] float Oscillator(Waveform wave, double phase, uint32_t noiseIndex = 0);

/// The frequency of MIDI note `note` in equal temperament (69 = A4 = 440 Hz, 60 = middle C).
[[nodiscard]] double NoteFrequency(int note);

/// Attack (0 to 1), decay (to the sustain level) while the note is held, release (to 0) after it.
/// The attack, decay and release are linear ramps; a ramp of 0 seconds is a step.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    float sustain = 0.7f;
    double release = 0.1;

    /// The level `t` seconds into a note held for `held` seconds; 0 before it and once released.
    [[nodiscard]] float Level(double t, double held) const;
    /// Seconds from the note's start until it is silent again.
    [[nodiscard]] double Duration(double held) const { return held + release; }
};

struct Note {
    double start = 0.0;
    double held = 0.1;
    double frequency = 440.0;
    /// Frequency reached at the end of the held part, gliding linearly; 0 keeps `frequency`.
    double endFrequency = 0.0;
    Waveform wave = Waveform::Sine;
    Envelope envelope;
    float gain = 0.5f;
    /// -1 left, 0 centre, 1 right (equal-power); ignored by a mono buffer.
    float pan = 0.0f;
};

/// A mono or stereo float buffer of a fixed length that notes are mixed into.
class SynthBuffer {
public:
    /// With `wrap`, sound that runs past the end goes on at the start, which makes a seamless loop;
    /// without it, it is cut off.
    SynthBuffer(int sampleRate, int channels, double seconds, bool wrap);
    /// The same buffer, holding only its frames [`firstFrame`, `firstFrame` + `windowFrames`): notes
    /// added to it give those frames exactly the samples the whole buffer would have there.
    SynthBuffer(int sampleRate, int channels, double seconds, bool wrap, size_t firstFrame,
                size_t windowFrames);

    void Add(const Note& note);
    /// Scales every sample so that the loudest is at `peak` (a silent buffer stays silent).
    void Normalize(float peak);

    /// Frames of the whole buffer; its samples are those of the window only.
    [[nodiscard]] size_t frames() const { return frames_; }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] std::shared_ptr<const AudioClip> ToClip(std::string name) const;
    /// Hands the samples over; the buffer is silent and empty afterwards.
    [[nodiscard]] std::vector<float> TakeSamples();

private:
    int sampleRate_;
    int channels_;
    size_t frames_;
    bool wrap_;
    size_t windowStart_ = 0;
    size_t windowFrames_;
    uint32_t notesAdded_ = 0;
    std::vector<float> samples_;
};

/// The game's background music: a cheerful loop of four bars of 4/4 at 120 beats a minute (8 s),
/// chords C G Am F with bass, a simple melody and light drums; 44 100 Hz stereo, 16-bit (it is held for the
/// whole run), peak 0.8. It loops seamlessly: the notes that ring past the end go on at the start. A deferred
/// clip: the notes are played into it the first time its samples are read, a part at a time (twice: the
/// loudest sample first), so that its samples are never all held as floats.
[[nodiscard]] std::shared_ptr<const AudioClip> MakeMusicLoop();
inline constexpr double kMusicLoopSeconds = 8.0;

/// The game's UI click: a short pop, 80 ms, 44 100 Hz mono, peak 0.9, starting and ending in silence;
/// deferred like the music.
[[nodiscard]] std::shared_ptr<const AudioClip> MakeClickSound();
inline constexpr double kClickSoundSeconds = 0.08;

/// A bright bell for a goal reached: a sine with a soft octave and fifth above it, a quick attack and
/// a ringing decay; `step` (0 and up) raises it along the major scale from C6, so a row of reaches
/// climbs. 44 100 Hz mono, peak 0.7, starting and ending in silence.
[[nodiscard]] std::shared_ptr<const AudioClip> MakeChimeSound(int step);
inline constexpr double kChimeSoundSeconds = 0.45;

/// A short cheer for a task done: a rising arpeggio C E G C over a held major chord. 44 100 Hz mono,
/// peak 0.8, starting and ending in silence.
[[nodiscard]] std::shared_ptr<const AudioClip> MakeFanfareSound();
inline constexpr double kFanfareSoundSeconds = 1.0;

/// Short sound effects for a game's actions, each 44 100 Hz mono, peak 0.8, starting and ending in
/// silence, deferred like the music.
enum class SoundEffect {
    RiseSweep,  // a quick upward sweep with a bright tail: something begins (0.35 s)
    Confirm,    // two notes a fourth apart, up: something is settled (0.3 s)
    FallSweep,  // a sweep down: something drops (0.45 s)
    Thud,       // a soft low knock: something lands (0.3 s)
    Tick,       // a short high blip: something is picked up (0.08 s)
    Coin,       // a small bright ding of two notes: a coin (0.25 s)
    CashIn,     // a quick climbing run over a shimmer: money paid in (0.6 s)
    Purchase,   // a bright ka-ching: something bought (0.5 s)
    Sparkle,    // a rising sparkle over a chord: a gift claimed (0.8 s)
};
[[nodiscard]] std::shared_ptr<const AudioClip> MakeEffectSound(SoundEffect effect);
[[nodiscard]] double EffectSoundSeconds(SoundEffect effect);

}  // namespace engine
