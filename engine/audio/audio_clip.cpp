/*
 * Builds clips of PCM samples, filled at once or on first read. The factories all go through
 * Begin, which checks the shape; a bad one still yields a clip, but with zero channels, rate and
 * frames. A deferred clip gets made_ cleared and its maker stored before it is handed out. The
 * sample readers call Make, which runs the maker once and publishes the buffer through made_. The
 * format decides which of the two buffers is filled.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

// What is wrong with the shape of the data, or empty when it is fine.
std::string Fault(int channels, int sampleRate, size_t sampleCount) {
    // Checked first, so the remainder below never divides by zero. Seven samples in 2 channels are
    // refused, since one is left over.
    if (channels != 1 && channels != 2) return fmt::format("{} channels (1 or 2 are supported)", channels);
    if (sampleRate <= 0) return fmt::format("a sample rate of {}", sampleRate);
    if (sampleCount == 0) return "no samples";
    if (sampleCount % static_cast<size_t>(channels) != 0)
        return fmt::format("{} samples, not whole frames of {} channels", sampleCount, channels);
    return {};
}

}  // namespace

int16_t ToInt16Sample(float sample) {
    // NaN would pass through clamp, and rounding it has no defined result. 0.5 becomes 16383.5 and
    // rounds to 16384; -1 gives -32767, so -32768 is never produced.
    const float s = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(s * 32767.0f));
}

std::pair<std::shared_ptr<AudioClip>, bool> AudioClip::Begin(std::string name, SampleFormat format,
                                                             int channels, int sampleRate,
                                                             size_t sampleCount) {
    // The constructor is private, out of reach of make_shared.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->format_ = format;
    const std::string fault = Fault(channels, sampleRate, sampleCount);
    // Logged before the name is moved into the clip, which leaves the parameter unusable.
    if (!fault.empty()) Log::Warning("audio clip '{}' has {}; it stays silent", name, fault);
    clip->name_ = std::move(name);
    if (!fault.empty()) return {clip, false};
    clip->channels_ = channels;
    clip->sampleRate_ = sampleRate;
    clip->frames_ = sampleCount / static_cast<size_t>(channels);
    return {clip, true};
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels, int sampleRate,
                                                      std::vector<float> samples) {
    auto [clip, valid] = Begin(std::move(name), SampleFormat::Float32, channels, sampleRate, samples.size());
    // Moved in only when the shape is good, so an empty clip holds no samples.
    if (valid) clip->floats_ = std::move(samples);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int channels, int sampleRate,
                                                      std::vector<int16_t> samples) {
    auto [clip, valid] = Begin(std::move(name), SampleFormat::Int16, channels, sampleRate, samples.size());
    if (valid) clip->ints_ = std::move(samples);
    return clip;
}

std::pair<std::shared_ptr<AudioClip>, bool> AudioClip::BeginDeferred(std::string name, SampleFormat format,
                                                                     int channels, int sampleRate,
                                                                     size_t frames, bool hasMaker) {
    // A negative channel count cast to size_t would be huge, so it is left out of the product;
    // Begin then refuses the clip for its channels.
    const size_t count = channels > 0 ? frames * static_cast<size_t>(channels) : frames;
    auto [clip, valid] = Begin(std::move(name), format, channels, sampleRate, count);
    if (!valid) return {clip, false};
    if (hasMaker) {
        // Relaxed is enough, as no other thread can hold the clip yet. The caller must store the
        // maker before returning it, because Make calls it once made_ is false.
        clip->made_.store(false, std::memory_order_relaxed);
        return {clip, true};
    }
    // Without a maker, made_ stays true and Make never tries to call an empty function.
    if (format == SampleFormat::Int16)
        clip->ints_.assign(count, 0);
    else
        clip->floats_.assign(count, 0.0f);
    return {clip, false};
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int channels, int sampleRate,
                                                     size_t frames, std::function<std::vector<float>()> make,
                                                     SampleFormat stored) {
    auto [clip, deferred] =
        BeginDeferred(std::move(name), stored, channels, sampleRate, frames, make != nullptr);
    if (deferred) clip->make_ = std::move(make);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::DeferredInt16(std::string name, int channels, int sampleRate,
                                                          size_t frames,
                                                          std::function<std::vector<int16_t>()> make) {
    auto [clip, deferred] =
        BeginDeferred(std::move(name), SampleFormat::Int16, channels, sampleRate, frames, make != nullptr);
    if (deferred) clip->makeInts_ = std::move(make);
    return clip;
}

namespace {
// Samples that a maker left short or long, made the clip's length, with a warning.
template <typename Sample>
void FitMade(const std::string& name, size_t wanted, std::vector<Sample>& samples) {
    // Sample() checks its range against the frame count, not the buffer, so the two must agree.
    // With 4 wanted and 3 made, one zero is appended.
    if (samples.size() == wanted) return;
    Log::Warning("audio clip '{}' was made with {} samples instead of {}; {}", name, samples.size(), wanted,
                 samples.size() < wanted ? "the rest is silence" : "the rest is dropped");
    samples.resize(wanted, Sample{});
}
}  // namespace

void AudioClip::Make() const {
    // Pairs with the release stores below: a thread that reads true here also sees the finished
    // samples. Clips that are not deferred always leave here.
    if (made_.load(std::memory_order_acquire)) return;
    // Other readers wait until the maker is done. If it throws, the flag stays unset and the next
    // read runs it again.
    std::call_once(making_, [this] {
        const size_t wanted = frames_ * static_cast<size_t>(channels_);
        if (makeInts_) {
            ints_ = makeInts_();
            // Dropping the maker frees whatever it captured.
            makeInts_ = nullptr;
            FitMade(name_, wanted, ints_);
            made_.store(true, std::memory_order_release);
            return;
        }
        std::vector<float> samples = make_();
        make_ = nullptr;
        FitMade(name_, wanted, samples);
        // The floats are only a temporary here; the 16-bit copy is what the clip keeps.
        if (format_ == SampleFormat::Int16) {
            ints_.resize(samples.size());
            for (size_t i = 0; i < samples.size(); ++i) ints_[i] = ToInt16Sample(samples[i]);
        } else {
            floats_ = std::move(samples);
        }
        made_.store(true, std::memory_order_release);
    });
}

bool AudioClip::made() const {
    return made_.load(std::memory_order_acquire);
}

std::span<const float> AudioClip::floatSamples() const {
    Make();
    // Nothing resizes the buffer after Make, so the span holds as long as the clip lives.
    return floats_;
}

std::span<const int16_t> AudioClip::int16Samples() const {
    Make();
    return ints_;
}

double AudioClip::length() const {
    // 22050 frames at 44100 a second last 0.5 s; an empty clip has rate 0 and must not divide.
    return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0.0;
}

float AudioClip::Sample(size_t frame, int channel) const {
    // Tested before the buffers are touched, so an out-of-range read does not make a deferred
    // clip.
    if (channel < 0 || channel >= channels_ || frame >= frames()) return 0.0f;
    // In stereo, frame 3 of channel 1 is at 3 * 2 + 1 = 7.
    const size_t index = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
    if (format_ == SampleFormat::Float32) return floatSamples()[index];
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 gives just under 1.
    return static_cast<float>(int16Samples()[index]) / 32768.0f;
}

}  // namespace engine
