/*
 * Passes the calls made on a Tween or Sequence handle to the TweenService behind it; the handle
 * does no timing itself. Without a service the setters do nothing but still return the handle, so
 * a chain of calls works on an empty handle too. Sequence reuses Tween for the common settings and
 * adds the calls that place tweens and callbacks in time.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tween_service.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    if (service_) service_->SetEase(*this, ease);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (service_) service_->SetLoops(*this, count, type);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (service_) service_->SetDelay(*this, seconds);
    return *this;
}
Tween& Tween::SetTarget(const TweenTarget& target) {
    if (service_) service_->SetTarget(*this, target);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> step) {
    // The flag tells the service which callback this is: false for updates, true for completion.
    if (service_) service_->SetCallback(*this, std::move(step), false);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> step) {
    if (service_) service_->SetCallback(*this, std::move(step), true);
    return *this;
}
void Tween::Kill(bool complete) {
    if (service_) service_->Kill(*this, complete);
}
void Tween::Complete() {
    if (service_) service_->Complete(*this);
}
bool Tween::IsActive() const {
    // An empty handle counts as inactive.
    return service_ && service_->IsActive(*this);
}

Sequence& Sequence::Append(Tween tween) {
    if (service_) service_->AddToSequence(*this, tween, TweenService::Place::Append, 0.0f);
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    if (service_) service_->AddToSequence(*this, tween, TweenService::Place::Join, 0.0f);
    return *this;
}
Sequence& Sequence::Insert(float time, Tween tween) {
    if (service_) service_->AddToSequence(*this, tween, TweenService::Place::Insert, time);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (service_) service_->AppendInterval(*this, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> step) {
    // For callbacks a flag takes the part Place has for tweens: true appends, with 0 as the time,
    // and false inserts at the caller's time.
    if (service_) service_->AddToSequence(*this, std::move(step), true, 0.0f);
    return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> step) {
    if (service_) service_->AddToSequence(*this, std::move(step), false, time);
    return *this;
}
// Repeated from Tween only to return Sequence&; through Tween's version the chain would go on as a
// Tween&, and a following Append would not be found.
Sequence& Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
}
Sequence& Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}
Sequence& Sequence::SetTarget(const TweenTarget& target) {
    Tween::SetTarget(target);
    return *this;
}
Sequence& Sequence::OnUpdate(std::function<void()> step) {
    Tween::OnUpdate(std::move(step));
    return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> step) {
    Tween::OnComplete(std::move(step));
    return *this;
}

}  // namespace engine
