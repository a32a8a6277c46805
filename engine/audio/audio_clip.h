#pragma once
// AudioClip: a sound held in memory as PCM, shared by the sources that play it
// (std::shared_ptr<const AudioClip>). Samples are interleaved frames of 1 (mono) or 2 (stereo)
// channels, either 32-bit floats in [-1, 1] or signed 16-bit integers; the rate is in frames a second.
// A clip never changes once made. Bad data (no channels, a rate of zero, a partial last frame) gives
// an empty clip and a log line, never a crash: check valid().
// A deferred clip knows its shape (channels, rate, frames) at once and makes its samples the first time
// they are read, from any thread (once, the others wait): a run that never plays it never pays for it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class SampleFormat { Float32, Int16 };

/// A float sample as a signed 16-bit one: clamped to [-1, 1] (NaN as 0) and rounded to the nearest of
/// -32767..32767.
[[nodiscard]] int16_t ToInt16Sample(float sample);

class AudioClip {
public:
    /// A clip of interleaved float samples; values beyond [-1, 1] are played clamped.
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels,
                                                                    int sampleRate,
                                                                    std::vector<float> samples);
    /// A clip of interleaved signed 16-bit samples.
    [[nodiscard]] static std::shared_ptr<const AudioClip> FromInt16(std::string name, int channels,
                                                                    int sampleRate,
                                                                    std::vector<int16_t> samples);
    /// A clip of `frames` frames whose samples `make` gives (as floats) on first read. Samples that
    /// `make` leaves short are silence and those past the end are dropped, with a warning either way.
    /// `stored` Int16 keeps them as signed 16-bit samples (clamped to [-1, 1], NaN as 0), half the
    /// memory of floats.
    [[nodiscard]] static std::shared_ptr<const AudioClip> Deferred(
        std::string name, int channels, int sampleRate, size_t frames,
        std::function<std::vector<float>()> make, SampleFormat stored = SampleFormat::Float32);
    /// A deferred clip whose `make` gives its samples as signed 16-bit ones (see ToInt16Sample).
    [[nodiscard]] static std::shared_ptr<const AudioClip> DeferredInt16(
        std::string name, int channels, int sampleRate, size_t frames,
        std::function<std::vector<int16_t>()> make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] SampleFormat format() const { return format_; }
    /// 1 or 2; 0 for an empty clip.
    [[nodiscard]] int channels() const { return channels_; }
    /// Frames a second; 0 for an empty clip.
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    /// Number of frames (one sample per channel each).
    [[nodiscard]] size_t frames() const { return frames_; }
    /// Seconds.
    [[nodiscard]] double length() const;
    /// False for the empty clip that bad data gives.
    [[nodiscard]] bool valid() const { return channels_ > 0 && sampleRate_ > 0 && frames() > 0; }

    /// The samples of a Float32 clip (empty for an Int16 one); a deferred clip makes them here.
    [[nodiscard]] std::span<const float> floatSamples() const;
    /// The samples of an Int16 clip (empty for a Float32 one); a deferred clip makes them here.
    [[nodiscard]] std::span<const int16_t> int16Samples() const;
    /// Sample `channel` of frame `frame` as a float in [-1, 1] (Int16 scaled by 1/32768); 0 out of range.
    [[nodiscard]] float Sample(size_t frame, int channel) const;
    /// False for a deferred clip whose samples have not been read yet.
    [[nodiscard]] bool made() const;
    /// Makes a deferred clip's samples now (any thread; once); nothing for another clip.
    void Make() const;

private:
    AudioClip() = default;
    /// A clip with its name and format; with its channels and rate too when `sampleCount` samples make
    /// a valid clip (else a warning, and the clip stays empty). Returns the clip and whether it is valid.
    static std::pair<std::shared_ptr<AudioClip>, bool> Begin(std::string name, SampleFormat format,
                                                             int channels, int sampleRate,
                                                             size_t sampleCount);
    /// A deferred clip's start: valid, its samples unmade, when it has a maker (then true); silence at
    /// once when it has none; empty when its shape is bad.
    static std::pair<std::shared_ptr<AudioClip>, bool> BeginDeferred(std::string name, SampleFormat format,
                                                                     int channels, int sampleRate,
                                                                     size_t frames, bool hasMaker);

    std::string name_;
    SampleFormat format_ = SampleFormat::Float32;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t frames_ = 0;
    // A deferred clip's maker, run once under `making_` and then dropped.
    mutable std::function<std::vector<float>()> make_;
    mutable std::function<std::vector<int16_t>()> makeInts_;
    mutable std::once_flag making_;
    mutable std::atomic<bool> made_{true};
    mutable std::vector<float> floats_;
    mutable std::vector<int16_t> ints_;
};

}  // namespace engine
