/*
 * Builds animation curves from keys and samples them at a given time. Adding a key finds or
 * creates the bone's curve and puts the key at its sorted place, and sampling relies on that order
 * to search for the keys on either side of the time. Rotations and positions are separate tracks,
 * so a bone may have one without the other. WrapTime maps a running time into the clip, and the
 * sampling methods expect a time already in that range.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/pose_math.h"

namespace engine {
namespace {

template <typename Key, typename Value>
void InsertKey(std::vector<Key>& keys, float time, const Value& value) {
    // The binary search keeps times strictly ascending whatever order keys arrive in; a key at
    // exactly the same time replaces the old value.
    const auto it =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, Key{time, value});
}

// The two keys around clip time `time` and the blend between them. With a looping clip the span after
// the last key runs to the first key at `length`.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float time, bool loop, float length, const Key*& a, const Key*& b,
             float& t) {
    t = 0.0f;
    // Needs at least one key, since front() is read at once. A single key holds its value for the
    // whole clip, looping or not.
    if (keys.size() == 1 || time <= keys.front().time) {
        a = b = &keys.front();
        if (loop && keys.size() > 1 && time < keys.front().time) {
            // Before the first key of a looping clip: still in the wrap span from the last key.
            a = &keys.back();
            b = &keys.front();
            const float span = length - keys.back().time + keys.front().time;
            // Keys at 0.5 and 1.5 in a looping clip of length 2 give a wrap span of 1: time 0.25
            // blends at 0.75, and time 1.75, handled below, at 0.25.
            t = span > 0.0f ? (time + length - keys.back().time) / span : 1.0f;
        }
        return;
    }
    if (time >= keys.back().time) {
        a = b = &keys.back();
        if (loop && length > keys.back().time) {
            b = &keys.front();
            const float span = length - keys.back().time + keys.front().time;
            t = span > 0.0f ? (time - keys.back().time) / span : 0.0f;
        }
        return;
    }
    // Time is strictly between the first and last key here, so next is neither begin nor end and
    // next - 1 is valid.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float value, const Key& k) { return value < k.time; });
    b = &*next;
    a = &*(next - 1);
    const float span = b->time - a->time;
    t = span > 0.0f ? (time - a->time) / span : 0.0f;
}

}  // namespace

BoneCurve& AnimationClip::CurveFor(std::string_view bone) {
    for (BoneCurve& c : curves_)
        if (c.bone == bone) return c;
    curves_.push_back(BoneCurve{std::string(bone), {}, {}});
    return curves_.back();
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view bone, float time,
                                             const Quaternion& localRotation) {
    // A negative time becomes 0 and so replaces a key already there.
    time = std::max(time, 0.0f);
    InsertKey(CurveFor(bone).rotations, time, glm::normalize(localRotation));
    NoteKeyTime(time);
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view bone, float time,
                                             const Vector3& localEulerDegrees) {
    return AddRotationKey(bone, time, EulerToQuaternion(localEulerDegrees));
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view bone, float time,
                                             const Vector3& localPosition) {
    time = std::max(time, 0.0f);
    InsertKey(CurveFor(bone).positions, time, localPosition);
    NoteKeyTime(time);
    return *this;
}

float AnimationClip::WrapTime(float time) const {
    const float len = length();
    if (len <= 0.0f) return 0.0f;
    if (!loop_) return std::clamp(time, 0.0f, len);
    float wrapped = std::fmod(time, len);
    if (wrapped < 0.0f) wrapped += len;
    // A tiny negative remainder plus len can round to len itself, which would leave the range from
    // 0 up to but excluding len.
    if (wrapped >= len) wrapped = 0.0f;  // fmod rounding
    return wrapped;
}

// Returns false and leaves out untouched when the bone has no rotation keys.
bool AnimationClip::SampleRotation(const BoneCurve& curve, float time, Quaternion& out) const {
    if (curve.rotations.empty()) return false;
    const BoneCurve::RotationKey* a = nullptr;
    const BoneCurve::RotationKey* b = nullptr;
    float t = 0.0f;
    Bracket(curve.rotations, time, loop_, length(), a, b, t);
    out = a == b ? a->value : SlerpShortest(a->value, b->value, t);
    return true;
}

bool AnimationClip::SamplePosition(const BoneCurve& curve, float time, Vector3& out) const {
    if (curve.positions.empty()) return false;
    const BoneCurve::PositionKey* a = nullptr;
    const BoneCurve::PositionKey* b = nullptr;
    float t = 0.0f;
    Bracket(curve.positions, time, loop_, length(), a, b, t);
    out = a == b ? a->value : Lerp(a->value, b->value, t);
    return true;
}

}  // namespace engine
