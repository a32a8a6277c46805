#include "engine/audio/deferred_audio_backend.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/core/log.h"

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(Opening opening)
    : steps_(std::move(opening)), silent_(std::make_unique<SilentAudioBackend>()) {
    silent_->KeepLatestPlays(
        SilentAudioBackend::kGamePlaysKept);  // it holds the voices of a game without a device for good
}

DeferredAudioBackend::DeferredAudioBackend(std::function<std::unique_ptr<AudioBackend>()> open)
    : DeferredAudioBackend(Opening{.start = {}, .open = std::move(open), .fallback = {}}) {}

DeferredAudioBackend::~DeferredAudioBackend() {
    // A device still opening is waited for, and closed here as an open one is: on this thread, which
    // started the platform (closing a device stops its part of SDL).
    // One that has not begun (the browser's, which opens between frames) is not opened to be closed.
    if (stage_ != Stage::Opening || opening_.DropIdleWaiting() > 0) return;
    opening_.WaitUntilIdle();
    try {
        opened_.get().reset();
    } catch (const std::exception& e) {
        Log::Error("audio: the sound device did not open: {}", e.what());
    }
}

std::string_view DeferredAudioBackend::name() const {
    return device_ ? device_->name() : silent_->name();
}

void DeferredAudioBackend::StartOpening() {
    stage_ = Stage::Done;
    if ((steps_.start && !steps_.start()) || !steps_.open) {
        Finish(nullptr);
        return;
    }
    auto promise = std::make_shared<std::promise<std::unique_ptr<AudioBackend>>>();
    opened_ = promise->get_future();
    stage_ = Stage::Opening;
    opening_.Post([promise, open = steps_.open] {
        try {
            promise->set_value(open());
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

void DeferredAudioBackend::TakeOpened() {
    stage_ = Stage::Done;
    std::unique_ptr<AudioBackend> device;
    try {
        device = opened_.get();
    } catch (const std::exception& e) {
        Log::Error("audio: the sound device did not open: {}", e.what());
    }
    Finish(std::move(device));
}

void DeferredAudioBackend::Finish(std::unique_ptr<AudioBackend> device) {
    if (!device && steps_.fallback) device = steps_.fallback();
    TakeDevice(std::move(device));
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

void DeferredAudioBackend::WaitUntilOpened() {
    if (stage_ == Stage::NotStarted) StartOpening();
    if (stage_ == Stage::Opening) {
        opening_.WaitUntilIdle();  // a worker on this thread (the browser's) opens it here
        opened_.wait();
        TakeOpened();
    }
}

void DeferredAudioBackend::Advance(double now) {
    now_ = now;
    if (!firstAdvance_)
        firstAdvance_ = now;
    else if (stage_ == Stage::NotStarted && now > *firstAdvance_)
        StartOpening();
    if (stage_ == Stage::Opening && opened_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakeOpened();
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
    // A clip whose samples are not made yet plays silently while the making worker makes them, and
    // goes onto the device once they are: the caller never waits for them. Before the device is open
    // only loops are made (one-shots started then are not heard).
    const bool unmade = clip && !clip->made();
    const bool onDevice = device_ && !unmade;
    AudioBackend& target = onDevice ? *device_ : static_cast<AudioBackend&>(*silent_);
    const VoiceId inner = target.Play(clip, volume, loop);
    if (inner == 0) return 0;
    const bool waiting = unmade && (device_ || (loop && stage_ != Stage::Done));
    if (waiting) making_.Post([clip] { clip->Make(); });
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
