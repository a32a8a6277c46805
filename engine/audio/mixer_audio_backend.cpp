/*
 * Mixes clips into the float stream that SDL asks for from its audio callback. Open starts SDL's
 * audio part, opens the device and unpauses it; from then on State::Mix reads the channel table on
 * SDL's thread. Play turns a clip into device samples through a cache, picks a channel and returns
 * a voice id, which the other calls look up again with ChannelOf. Once the device runs, the
 * channels and the cache are shared with the callback, so the methods here take the device lock
 * before they touch them. Closing goes the other way round: the device first, then the state its
 * callback points to.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "engine/audio/detail/volume.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency
constexpr int kLoopChannels = 2;
constexpr int kShotChannels = 14;
constexpr int kChannels = kLoopChannels + kShotChannels;

// OpenDevice claims it and Close gives it back; a failed open gives it back at once.
std::atomic<bool> mixerInUse{false};  // one device a process, like the sound switch it serves
constexpr std::string_view kInUse = "the sound device is already open in another mixer backend";

}  // namespace

struct MixerAudioBackend::State {
    // A clip's samples as the callback reads them: 44 100 Hz stereo, floats within [-1, 1] or 16-bit.
    struct Samples {
        const float* floats = nullptr;  // or
        const int16_t* ints = nullptr;
        // Counts single values, not frames: one second of stereo is 88 200. Position in Channel
        // counts the same way.
        size_t size = 0;  // samples
        // The address also serves as the identity of the samples: SamplesPlaying compares it to
        // tell whether a channel still reads a cache entry.
        [[nodiscard]] const void* data() const {
            return floats ? static_cast<const void*>(floats) : static_cast<const void*>(ints);
        }
    };
    // A clip as device samples: `samples` points into `pcm`, or straight into the clip's own samples
    // when they are already what the device takes (the music: no copy).
    struct Converted {
        // Keeps the clip alive while `samples` points into it, and lets Advance see from the use
        // count whether anyone else still holds the clip.
        std::shared_ptr<const AudioClip> clip;
        std::vector<float> pcm;
        Samples samples;
    };
    // What the callback reads and writes; touched by the main thread only with the device locked.
    struct Channel {
        // Bare pointers that own nothing: the matching entry in `converted` has to outlive the
        // playing.
        Samples samples;
        size_t position = 0;  // samples
        float gain = 0.0f;    // the volume, or 0 when muted
        bool playing = false;
        bool paused = false;
        bool loop = false;
    };

    SDL_AudioDeviceID device = 0;
    std::vector<Converted> converted;
    Channel channels[kChannels];
    // An id stays here after its one-shot has run out, since the callback clears only `playing`;
    // ChannelOf therefore checks both.
    VoiceId voices[kChannels] = {};
    // The volume asked for, kept apart from the gain so that unmuting can bring it back.
    float volumes[kChannels] = {};
    uint64_t started[kChannels] = {};  // the order voices started in, for the oldest one-shot
    uint64_t starts = 0;

    // The device on the driver started; the reason when it does not open.
    std::string OpenDevice() {
        SDL_AudioSpec wanted{};
        wanted.freq = kFrequency;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = kDeviceChannels;
        wanted.samples = kChunkFrames;
        wanted.callback = &State::Mix;
        // The callback gets this raw address, so a State must stay where it is while the device is
        // open. The backend holds it by unique_ptr, and moving that pointer does not move the
        // State.
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts the mix to whatever the hardware takes.
        device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        // SDL gives 0 for a device that did not open. An empty string means success to the
        // callers, so a failure without a message still needs some text.
        if (device == 0) {
            std::string reason = SDL_GetError();
            return reason.empty() ? "unknown error" : reason;
        }
        return {};
    }

    // SDL gives the length in bytes: 1024 stereo frames of floats are 8192 bytes, which makes 2048
    // samples to fill.
    static void Mix(void* self, Uint8* stream, int length) {
        static_cast<State*>(self)->MixInto(reinterpret_cast<float*>(stream),
                                           static_cast<size_t>(length) / sizeof(float));
    }

    void MixInto(float* out, size_t count) {
        // SDL does not clear the buffer, and the channels below add to what is there; with nothing
        // playing, this is the silence.
        std::fill(out, out + count, 0.0f);
        for (Channel& c : channels) {
            if (!c.playing || c.paused) continue;
            size_t written = 0;
            // Goes round more than once when a clip ends inside the buffer. A loop with 500
            // samples left and 2048 wanted gives 500, starts again at 0 and gives 1548 more. The
            // size must not be 0, or a loop would spin here for good; Play starts no channel
            // without samples.
            while (written < count && c.playing) {
                // The position is below the size here, because reaching the end sets it back to 0,
                // so the unsigned subtraction cannot wrap.
                const size_t run = std::min(count - written, c.samples.size - c.position);
                float* to = out + written;
                if (c.samples.floats) {
                    const float* from = c.samples.floats + c.position;
                    for (size_t i = 0; i < run; ++i) to[i] += from[i] * c.gain;
                } else {
                    const int16_t* from = c.samples.ints + c.position;
                    // Scales 16-bit values to floats in the same step as the volume: at gain 1,
                    // -32768 becomes -1 and 16384 becomes 0.5.
                    const float gain = c.gain / 32768.0f;
                    for (size_t i = 0; i < run; ++i) to[i] += static_cast<float>(from[i]) * gain;
                }
                written += run;
                c.position += run;
                if (c.position >= c.samples.size) {
                    c.position = 0;
                    if (!c.loop) c.playing = false;
                }
            }
        }
        // Clamped after the last channel is added, not on the way: 0.7 + 0.7 - 0.6 comes out as
        // 0.8, where clamping the first sum would give 0.4.
        for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    }

    // True when the clip's samples can go to the device as they are: at the device's rate and channel
    // count, 16-bit or floats none of which is beyond [-1, 1] or NaN.
    [[nodiscard]] static bool PlayableAsItIs(const AudioClip& clip) {
        if (clip.channels() != kDeviceChannels || clip.sampleRate() != kFrequency) return false;
        // 16-bit samples need no scan: divided by 32768 they cannot leave [-1, 1].
        if (clip.format() == SampleFormat::Int16) return true;
        const std::span<const float> samples = clip.floatSamples();
        // NaN fails both comparisons, so one NaN sends the clip through the conversion, which
        // replaces it.
        return std::all_of(samples.begin(), samples.end(), [](float s) { return s >= -1.0f && s <= 1.0f; });
    }

    // The clip as device samples, converted on first use; empty (with a log line) when SDL cannot.
    Samples SamplesFor(const std::shared_ptr<const AudioClip>& clip) {
        // Matched by the clip object, not by name or content: two equal clips get an entry each.
        for (const Converted& c : converted)
            if (c.clip == clip) return c.samples;
        if (PlayableAsItIs(*clip)) {
            Samples own;
            if (clip->format() == SampleFormat::Int16) {
                own.ints = clip->int16Samples().data();
                own.size = clip->int16Samples().size();
            } else {
                own.floats = clip->floatSamples().data();
                own.size = clip->floatSamples().size();
            }
            converted.push_back({clip, {}, own});
            return own;
        }
        const bool isFloat = clip->format() == SampleFormat::Float32;
        SDL_AudioStream* stream =
            SDL_NewAudioStream(isFloat ? AUDIO_F32SYS : AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                               clip->sampleRate(), AUDIO_F32SYS, kDeviceChannels, kFrequency);
        if (!stream) {
            Log::Error("audio: cannot convert '{}' for the device: {}", clip->name(), SDL_GetError());
            return Samples{};
        }
        int status = 0;
        if (isFloat) {
            std::vector<float> clamped(clip->floatSamples().begin(), clip->floatSamples().end());
            // NaN is tested first because std::clamp would hand it back unchanged.
            for (float& s : clamped) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
            status =
                SDL_AudioStreamPut(stream, clamped.data(), static_cast<int>(clamped.size() * sizeof(float)));
        } else {
            const auto samples = clip->int16Samples();
            status = SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes()));
        }
        // Tells the stream that no more input comes; otherwise the resampler could hold back the
        // end of the clip.
        if (status == 0) status = SDL_AudioStreamFlush(stream);
        Converted entry{clip, {}, {}};
        if (status == 0) {
            const int available = SDL_AudioStreamAvailable(stream);
            // SDL counts bytes here too, hence the division by the size of a float.
            entry.pcm.resize(static_cast<size_t>(std::max(available, 0)) / sizeof(float));
            const int got = SDL_AudioStreamGet(stream, entry.pcm.data(),
                                               static_cast<int>(entry.pcm.size() * sizeof(float)));
            // A negative count is an error; it leaves the vector empty, and the check below
            // reports it.
            entry.pcm.resize(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0);
            // A whole number of stereo frames, within full scale (resampling can overshoot a little).
            entry.pcm.resize(entry.pcm.size() - entry.pcm.size() % kDeviceChannels);
            for (float& s : entry.pcm) s = std::clamp(s, -1.0f, 1.0f);
        }
        SDL_FreeAudioStream(stream);
        // A failure is not cached, so the next Play of this clip tries again.
        if (status != 0 || entry.pcm.empty()) {
            Log::Error("audio: cannot convert '{}' for the device: {}", clip->name(), SDL_GetError());
            return Samples{};
        }
        // Points into the vector's heap block. Moving the entry, here or when `converted` grows or
        // is trimmed, hands that block over without moving it, so the pointer stays good; a copied
        // entry would still point into the old one.
        entry.samples = Samples{entry.pcm.data(), nullptr, entry.pcm.size()};
        converted.push_back(std::move(entry));
        return converted.back().samples;
    }

    // A paused channel counts, as its `playing` stays true: it needs its samples when it resumes.
    [[nodiscard]] bool SamplesPlaying(const void* samples) const {
        return std::any_of(std::begin(channels), std::end(channels),
                           [samples](const Channel& c) { return c.playing && c.samples.data() == samples; });
    }

    // A free channel among [from, to), or -1.
    [[nodiscard]] int Available(int from, int to) const {
        for (int channel = from; channel < to; ++channel)
            if (!channels[channel].playing) return channel;
        return -1;
    }
    // The one-shot channel that has played longest.
    [[nodiscard]] int OldestShot() const {
        // Meant for when the one-shot channels are all busy. With starts of 5, 9 and 3 the channel
        // with 3 gives way.
        int oldest = kLoopChannels;
        for (int channel = kLoopChannels; channel < kChannels; ++channel)
            if (started[channel] < started[oldest]) oldest = channel;
        return oldest;
    }
};

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
    // The callback must have stopped before the members go.
    Close();
}

std::string MixerAudioBackend::StartDriver() {
    // SDL counts these starts, so each success needs one SDL_QuitSubSystem, in Close or in
    // OpenDummy.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return {};
    std::string reason = SDL_GetError();
    return reason.empty() ? "unknown error" : reason;
}

std::string MixerAudioBackend::OpenDevice() {
    if (state_) return {};
    // Tests and claims in one atomic step, so two threads opening at once cannot both get through.
    if (mixerInUse.exchange(true)) return std::string(kInUse);
    auto state = std::make_unique<State>();
    // Built aside and stored only on success, so a non-null `state_` means an open device.
    if (std::string reason = state->OpenDevice(); !reason.empty()) {
        mixerInUse = false;
        return reason;
    }
    state_ = std::move(state);
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(state_->device, 0);
    return {};
}

bool MixerAudioBackend::OpenDummy(const std::string& why) {
    if (state_) return true;
    if (mixerInUse) {
        Log::Error("audio: {}", kInUse);
        return false;
    }
    Log::Info("audio: cannot open a sound device ({}); trying SDL's dummy driver", why);
    // Nothing is running when StartDriver was what failed. When the device failed, the driver
    // still runs, and starting again without this would only raise SDL's count and keep it.
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // the driver that failed
    // The override beats an SDL_AUDIODRIVER set in the environment (the driver that just failed).
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string reason = StartDriver();
    // The hint is needed only while the driver starts; a later start picks its driver as usual
    // again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (reason.empty()) {
        reason = OpenDevice();
        // Undoes the StartDriver above; had that failed, there would be nothing to stop.
        if (!reason.empty()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!reason.empty()) {
        Log::Warning("audio: SDL's dummy driver does not open either ({})", reason);
        return false;
    }
    Log::Info("audio: sounds play into SDL's dummy driver and are not heard");
    return true;
}

bool MixerAudioBackend::Open() {
    if (state_) return true;
    if (mixerInUse) {
        Log::Error("audio: {}", kInUse);
        return false;
    }
    std::string reason = StartDriver();
    if (reason.empty()) reason = OpenDevice();
    return reason.empty() || OpenDummy(reason);
}

void MixerAudioBackend::Close() {
    if (!state_) return;
    SDL_CloseAudioDevice(state_->device);  // waits for the callback to return
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Freed only after the device is closed, since the callback uses it. The voice counter and the
    // mute live outside it, so ids go on counting after a reopening and an old id does not match a
    // new voice.
    state_.reset();
    mixerInUse = false;
}

bool MixerAudioBackend::isOpen() const {
    return state_ != nullptr;
}

std::string MixerAudioBackend::driver() const {
    const char* name = state_ ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void MixerAudioBackend::Advance(double /*now*/) {
    if (!state_) return;
    // A clip only the cache holds, and no channel plays, will not be asked for again.
    SDL_LockAudioDevice(state_->device);
    // Both tests are needed: a channel holds no reference to the clip, so a one-shot whose caller
    // has let go of it is still being read until it ends.
    std::erase_if(state_->converted, [this](const State::Converted& c) {
        return c.clip.use_count() == 1 && !state_->SamplesPlaying(c.samples.data());
    });
    SDL_UnlockAudioDevice(state_->device);
}

VoiceId MixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!state_) return 0;
    if (!clip || !clip->valid()) {
        Log::Warning("audio: cannot play '{}': the clip is empty", clip ? clip->name() : "(none)");
        return 0;
    }
    SDL_LockAudioDevice(state_->device);
    const State::Samples samples = state_->SamplesFor(clip);
    VoiceId id = 0;
    if (samples.size > 0) {
        // A loop tries channels 0 and 1, then a free one-shot channel, then takes over the oldest
        // there; a third loop at once would thus land on channel 2 or above. One-shots start at
        // the second step.
        int channel = loop ? state_->Available(0, kLoopChannels) : -1;
        if (channel < 0) channel = state_->Available(kLoopChannels, kChannels);
        if (channel < 0) channel = state_->OldestShot();
        state_->volumes[channel] = ClampVolume(volume);
        State::Channel& c = state_->channels[channel];
        c.samples = samples;
        c.position = 0;
        c.gain = muted_ ? 0.0f : state_->volumes[channel];
        c.playing = true;
        c.paused = false;
        c.loop = loop;
        // Counts from 1, so a channel that was never used, at 0, is older than any other.
        state_->started[channel] = ++state_->starts;
        id = nextVoice_++;
        // Overwrites the id of a voice that had to give way, so its holder's later calls find no
        // channel and do nothing.
        state_->voices[channel] = id;
    }
    SDL_UnlockAudioDevice(state_->device);
    return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    // 0 stands for no voice and is also what idle channels hold, so it must not reach the search.
    if (!state_ || voice == 0) return -1;
    for (int channel = 0; channel < kChannels; ++channel)
        if (state_->voices[channel] == voice) return state_->channels[channel].playing ? channel : -1;
    return -1;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (!state_) return;
    SDL_LockAudioDevice(state_->device);
    if (const int channel = ChannelOf(voice); channel >= 0) {
        state_->channels[channel].playing = false;
        state_->voices[channel] = 0;
    }
    SDL_UnlockAudioDevice(state_->device);
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (!state_) return;
    SDL_LockAudioDevice(state_->device);
    // The callback skips a paused channel without moving its position, so it resumes where it
    // stopped.
    if (const int channel = ChannelOf(voice); channel >= 0) state_->channels[channel].paused = paused;
    SDL_UnlockAudioDevice(state_->device);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (!state_) return;
    SDL_LockAudioDevice(state_->device);
    if (const int channel = ChannelOf(voice); channel >= 0) {
        state_->volumes[channel] = ClampVolume(volume);
        state_->channels[channel].gain = muted_ ? 0.0f : state_->volumes[channel];
    }
    SDL_UnlockAudioDevice(state_->device);
}

// Locks although it only reads, because the callback clears `playing` when a one-shot ends. A
// paused voice is still active.
bool MixerAudioBackend::IsActive(VoiceId voice) const {
    if (!state_) return false;
    SDL_LockAudioDevice(state_->device);
    const bool active = ChannelOf(voice) >= 0;
    SDL_UnlockAudioDevice(state_->device);
    return active;
}

void MixerAudioBackend::SetMuted(bool muted) {
    // Kept even when closed, for Play to apply after a later Open.
    muted_ = muted;
    if (!state_) return;
    SDL_LockAudioDevice(state_->device);
    // Muted channels go on being mixed at gain 0, so their positions move on and a one-shot still
    // ends on time.
    for (int channel = 0; channel < kChannels; ++channel)
        state_->channels[channel].gain = muted ? 0.0f : state_->volumes[channel];
    SDL_UnlockAudioDevice(state_->device);
}

}  // namespace engine
