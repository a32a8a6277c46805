#include "engine/audio/deferred_audio_backend.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr int kLowestPriority = 19;  // a nice value, for this thread alone on Linux
}  // namespace

DeferredAudioBackend::DeferredAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open)
    : opening_(std::async(std::launch::async, std::move(open))),
      silent_(std::make_unique<SilentAudioBackend>()) {
    silent_->KeepLatestPlays(
        SilentAudioBackend::kGamePlaysKept);  // it holds the voices of a game without a device for good
}

DeferredAudioBackend::~DeferredAudioBackend() {
    // Closing a device waits for its audio thread to finish a buffer; that happens on a thread that
    // nobody waits for. A device still opening is closed by that thread once it has opened.
    std::unique_ptr<AudioBackend> device = std::move(device_);
    if (!device && !opening_.valid()) return;
    std::thread([device = std::move(device), opening = std::move(opening_)]() mutable {
        if (opening.valid()) opening.get().reset();
        device.reset();
    }).detach();
}

std::string_view DeferredAudioBackend::name() const {
    return device_ ? device_->name() : silent_->name();
}

void DeferredAudioBackend::TakeDevice(std::unique_ptr<AudioBackend> device) {
    if (!device) {
        Log::Warning("audio: no sound output; sounds are recorded, not played");
        return;
    }
    device_ = std::move(device);
    device_->SetMuted(muted_);
    device_->Advance(now_);
    // The loops go on on the device, as they were; one-shots end silently where they are.
    for (Voice& voice : voices_) {
        const SilentAudioBackend::Voice* kept = silent_->FindVoice(voice.inner);
        if (kept && kept->loop) voice.waiting = true;
    }
    MoveMadeVoices();
}

void DeferredAudioBackend::MoveMadeVoices() {
    for (Voice& voice : voices_) {
        if (!voice.waiting) continue;
        const SilentAudioBackend::Voice* kept = silent_->FindVoice(voice.inner);
        if (!kept) {
            voice.waiting = false;  // a one-shot that ended while its samples were made
            continue;
        }
        if (!kept->clip->made()) continue;  // still being made elsewhere: this thread does not wait
        voice.waiting = false;
        const VoiceId moved = device_->Play(kept->clip, kept->volume, kept->loop);
        if (moved == 0) continue;
        if (kept->paused) device_->SetPaused(moved, true);
        silent_->Stop(voice.inner);
        voice.inner = moved;
        voice.onDevice = true;
    }
}

void DeferredAudioBackend::MakeElsewhere(const std::shared_ptr<const AudioClip>& clip) {
    try {
        std::thread([clip] {
            // At the lowest priority: on a machine with few cores the samples (the music's take tens
            // of milliseconds) would otherwise hold up the frames that are drawn meanwhile, the first
            // one among them. The sound only starts a little later.
            (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kLowestPriority);
            clip->Make();
        }).detach();
    } catch (const std::system_error&) {
        clip->Make();  // no thread to spare: made here, once
    }
}

void DeferredAudioBackend::WaitUntilOpened() {
    if (opening_.valid()) TakeDevice(opening_.get());
}

void DeferredAudioBackend::Advance(double now) {
    now_ = now;
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakeDevice(opening_.get());
    silent_->Advance(now);
    if (device_) {
        device_->Advance(now);
        MoveMadeVoices();
    }
    std::erase_if(voices_, [this](const Voice& v) { return !Holder(v).IsActive(v.inner); });
}

AudioBackend& DeferredAudioBackend::Holder(const Voice& voice) const {
    return voice.onDevice ? *device_ : *silent_;
}

const DeferredAudioBackend::Voice* DeferredAudioBackend::Find(VoiceId voice) const {
    if (voice == 0) return nullptr;
    const auto it =
        std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
    return it == voices_.end() ? nullptr : &*it;
}

VoiceId DeferredAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    // A clip whose samples are not made yet plays silently while a thread of its own makes them, and
    // goes onto the device once they are: the caller never waits for them. Before the device is open
    // only loops are made (one-shots started then are not heard).
    const bool unmade = clip && !clip->made();
    const bool onDevice = device_ && !unmade;
    AudioBackend& target = onDevice ? *device_ : static_cast<AudioBackend&>(*silent_);
    const VoiceId inner = target.Play(clip, volume, loop);
    if (inner == 0) return 0;
    const bool waiting = unmade && (device_ || (loop && opening_.valid()));
    if (waiting) MakeElsewhere(clip);
    const VoiceId id = nextVoice_++;
    voices_.push_back({id, inner, onDevice, waiting && device_ != nullptr});
    return id;
}

void DeferredAudioBackend::Stop(VoiceId voice) {
    if (const Voice* v = Find(voice)) Holder(*v).Stop(v->inner);
}

void DeferredAudioBackend::SetPaused(VoiceId voice, bool paused) {
    if (const Voice* v = Find(voice)) Holder(*v).SetPaused(v->inner, paused);
}

void DeferredAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const Voice* v = Find(voice)) Holder(*v).SetVolume(v->inner, volume);
}

bool DeferredAudioBackend::IsActive(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && Holder(*v).IsActive(v->inner);
}

void DeferredAudioBackend::SetMuted(bool muted) {
    muted_ = muted;
    silent_->SetMuted(muted);
    if (device_) device_->SetMuted(muted);
}

}  // namespace engine
