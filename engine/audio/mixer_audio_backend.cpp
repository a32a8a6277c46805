#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "engine/audio/detail/volume.h"
#include "engine/core/log.h"
#include "engine/platform/sdl_libraries.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kChunkFrames = 1024;  // about 23 ms of latency
constexpr int kLoopChannels = 2;
constexpr int kShotChannels = 14;
constexpr int kChannels = kLoopChannels + kShotChannels;
constexpr int kLoopGroup = 1;
constexpr int kShotGroup = 2;

bool mixerInUse = false;  // SDL_mixer has one device a process

int ToMixerVolume(float volume) {
    return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudioBackend::State {
    // A clip in the device's format. The chunk points into `pcm`, which it does not own, or straight
    // into the clip's samples when they are already what the device takes (the music: no copy).
    struct Converted {
        std::shared_ptr<const AudioClip> clip;
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::vector<Converted> converted;
    VoiceId voices[kChannels] = {};
    float volumes[kChannels] = {};

    // True when the clip's samples can go to the device as they are: floats at the device's rate and
    // channel count, none beyond [-1, 1] and none NaN.
    [[nodiscard]] bool PlayableAsItIs(const AudioClip& clip) const {
        if (clip.format() != SampleFormat::Float32 || format != AUDIO_F32SYS || clip.channels() != channels ||
            clip.sampleRate() != frequency)
            return false;
        const std::span<const float> samples = clip.floatSamples();
        return std::all_of(samples.begin(), samples.end(), [](float s) { return s >= -1.0f && s <= 1.0f; });
    }

    // The clip as device samples, converted on first use; nullptr (with a log line) when SDL cannot.
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
        for (const Converted& c : converted)
            if (c.clip == clip) return c.chunk;
        if (PlayableAsItIs(*clip)) {
            const std::span<const float> samples = clip->floatSamples();
            // The mixer only reads a chunk's samples.
            Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<float*>(samples.data())),
                                                 static_cast<Uint32>(samples.size_bytes()));
            if (!chunk) {
                Log::Error("audio: cannot load '{}' into the mixer: {}", clip->name(), Mix_GetError());
                return nullptr;
            }
            converted.push_back({clip, {}, chunk});
            return chunk;
        }
        const bool isFloat = clip->format() == SampleFormat::Float32;
        SDL_AudioStream* stream =
            SDL_NewAudioStream(isFloat ? AUDIO_F32SYS : AUDIO_S16SYS, static_cast<Uint8>(clip->channels()),
                               clip->sampleRate(), format, static_cast<Uint8>(channels), frequency);
        if (!stream) {
            Log::Error("audio: cannot convert '{}' for the device: {}", clip->name(), SDL_GetError());
            return nullptr;
        }
        int status = 0;
        if (isFloat) {
            std::vector<float> clamped(clip->floatSamples().begin(), clip->floatSamples().end());
            for (float& s : clamped) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
            status =
                SDL_AudioStreamPut(stream, clamped.data(), static_cast<int>(clamped.size() * sizeof(float)));
        } else {
            const auto samples = clip->int16Samples();
            status = SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes()));
        }
        if (status == 0) status = SDL_AudioStreamFlush(stream);
        Converted entry{clip, {}, nullptr};
        if (status == 0) {
            entry.pcm.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
            const int got = SDL_AudioStreamGet(stream, entry.pcm.data(), static_cast<int>(entry.pcm.size()));
            entry.pcm.resize(got > 0 ? static_cast<size_t>(got) : 0);
        }
        SDL_FreeAudioStream(stream);
        if (status != 0 || entry.pcm.empty()) {
            Log::Error("audio: cannot convert '{}' for the device: {}", clip->name(), SDL_GetError());
            return nullptr;
        }
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(entry.pcm.size()));
        if (!entry.chunk) {
            Log::Error("audio: cannot load '{}' into the mixer: {}", clip->name(), Mix_GetError());
            return nullptr;
        }
        converted.push_back(std::move(entry));
        return converted.back().chunk;
    }

    [[nodiscard]] bool ChunkPlaying(const Mix_Chunk* chunk) const {
        for (int channel = 0; channel < kChannels; ++channel)
            if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) return true;
        return false;
    }

    void FreeAll() {
        for (Converted& c : converted) Mix_FreeChunk(c.chunk);  // halts the channels playing it
        converted.clear();
    }
};

MixerAudioBackend::MixerAudioBackend() = default;

MixerAudioBackend::~MixerAudioBackend() {
    Close();
}

namespace {

// One try at the driver SDL picks now; on failure everything opened is closed again and the reason is
// returned.
std::string TryOpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_F32SYS, kDeviceChannels, kChunkFrames, nullptr, 0) != 0) {
        std::string reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason.empty() ? "unknown error" : reason;
    }
    return {};
}

}  // namespace

bool MixerAudioBackend::Open() {
    if (state_) return true;
    if (mixerInUse) {
        Log::Error("audio: the sound device is already open in another mixer backend");
        return false;
    }
    if (const std::string why = sdl::Load(sdl::Library::Mixer); !why.empty()) {
        Log::Warning("audio: {}", why);
        return false;
    }
    std::string reason = TryOpenDevice();
    if (!reason.empty()) {
        Log::Info("audio: cannot open a sound device ({}); trying SDL's dummy driver", reason);
        // The override beats an SDL_AUDIODRIVER set in the environment (the driver that just failed).
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        reason = TryOpenDevice();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!reason.empty()) {
            Log::Warning("audio: SDL's dummy driver does not open either ({})", reason);
            return false;
        }
        Log::Info("audio: sounds play into SDL's dummy driver and are not heard");
    }
    state_ = std::make_unique<State>();
    mixerInUse = true;
    Mix_QuerySpec(&state_->frequency, &state_->format, &state_->channels);
    Mix_AllocateChannels(kChannels);
    Mix_GroupChannels(0, kLoopChannels - 1, kLoopGroup);
    Mix_GroupChannels(kLoopChannels, kChannels - 1, kShotGroup);
    return true;
}

void MixerAudioBackend::Close() {
    if (!state_) return;
    Mix_HaltChannel(-1);
    state_->FreeAll();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    std::erase_if(state_->converted, [this](State::Converted& c) {
        if (c.clip.use_count() > 1 || state_->ChunkPlaying(c.chunk)) return false;
        Mix_FreeChunk(c.chunk);
        return true;
    });
}

VoiceId MixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!state_) return 0;
    if (!clip || !clip->valid()) {
        Log::Warning("audio: cannot play '{}': the clip is empty", clip ? clip->name() : "(none)");
        return 0;
    }
    Mix_Chunk* chunk = state_->ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_GroupAvailable(loop ? kLoopGroup : kShotGroup);
    if (channel < 0 && loop) channel = Mix_GroupAvailable(kShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kShotGroup);
    if (channel < 0) {
        Log::Warning("audio: no free channel for '{}'", clip->name());
        return 0;
    }
    state_->volumes[channel] = ClampVolume(volume);
    ApplyVolume(channel);  // before it starts, so that no buffer goes out at the old volume
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: cannot play '{}': {}", clip->name(), Mix_GetError());
        state_->voices[channel] = 0;
        return 0;
    }
    const VoiceId id = nextVoice_++;
    state_->voices[channel] = id;
    return id;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    if (!state_ || voice == 0) return -1;
    for (int channel = 0; channel < kChannels; ++channel)
        if (state_->voices[channel] == voice) return Mix_Playing(channel) ? channel : -1;
    return -1;
}

void MixerAudioBackend::ApplyVolume(int channel) const {
    Mix_Volume(channel, muted_ ? 0 : ToMixerVolume(state_->volumes[channel]));
}

void MixerAudioBackend::Stop(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_HaltChannel(channel);
        state_->voices[channel] = 0;
    }
}

void MixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        if (paused)
            Mix_Pause(channel);
        else
            Mix_Resume(channel);
    }
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        state_->volumes[channel] = ClampVolume(volume);
        ApplyVolume(channel);
    }
}

bool MixerAudioBackend::IsActive(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

void MixerAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    if (!state_) return;
    for (int channel = 0; channel < kChannels; ++channel) ApplyVolume(channel);
}

}  // namespace engine
