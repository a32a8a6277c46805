/*
 * Runs a scene's tweens once a frame from records in pooled chunks, which handles reach by slot
 * index and generation. Advance walks active_ and hands a record to StepPlainValue or, when that
 * declines, to Step, which waits out the delay and calls Seek. Seek turns elapsed time into a
 * pass, an eased fraction and a written value; for a sequence it moves the play head, which calls
 * Seek again on the items. User code goes through RunUser and may make, kill or complete tweens
 * meanwhile, so an ended record is just marked Dead and its slot waits for Compact at the end of
 * Advance.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/guard.h"
#include "engine/core/log.h"

namespace engine {

// Selects which property ReadStart reads and Apply writes, so a new kind needs a case in both
// switches.
enum class TweenService::Kind : uint8_t {
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Rotation,
    LocalRotation,
    Scale,
    Value,
    Sequence,
};

namespace {

// Dead means over but not yet reclaimed: the slot keeps its callbacks and generation until Compact
// frees it, so a completion step can still be running from a Dead record.
enum class State : uint8_t { Free, Active, Dead };

// Frame times summed in float land a hair short of a duration; this much short still ends the tween.
constexpr double kEndTolerance = 1e-6;
// Total of an endless tween: elapsed time never reaches it, and CompleteRecord recognises an
// endless tween by it.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double NonNegative(float seconds) {
    return seconds > 0.0f ? static_cast<double>(seconds) : 0.0;  // NaN too
}

// Exact at both ends: t = 0 gives a, t = 1 gives b, bit for bit.
template <typename V>
V Mix(const V& a, const V& b, float t) {
    // A t outside 0 to 1 extrapolates, which lets an overshooting ease pass the end: a = 0, b =
    // 10, t = 1.1 gives 11.
    return a * (1.0f - t) + b * t;
}

Vector4 FromQuaternion(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
// The quaternion constructor takes w first while the vector keeps it last, so the order here must
// mirror FromQuaternion.
Quaternion ToQuaternion(const Vector4& v) {
    return {v.w, v.x, v.y, v.z};
}
// The ends return early because slerp rounds and may work with a negated b; this way the last step
// writes exactly the requested rotation.
Quaternion SlerpShortest(const Quaternion& a, const Quaternion& b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    return glm::slerp(a, b, t);  // takes the shorter arc (flips b when the dot product is negative)
}

Vector4 ToVector4(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
Vector4 ToVector4(const Vector2& v) {
    return {v, 0.0f, 0.0f};
}
Vector4 ToVector4(const Vector3& v) {
    return {v, 0.0f};
}
Vector4 ToVector4(const Vector4& v) {
    return v;
}
template <typename T>
T Narrow(const Vector4& v) {
    if constexpr (std::is_same_v<T, float>)
        return v.x;
    else
        return T(v);
}

}  // namespace

// One entry of a sequence's timeline, in seconds from the start of a pass and before the
// sequence's ease. A callback has length 0; a tween's length covers all its passes.
struct TweenService::SequenceItem {
    double start = 0.0;
    double length = 0.0;
    uint32_t record = kNone;     // the tween; kNone for a callback
    std::function<void()> call;  // the callback
};

// What few tweens have: callbacks, and a sequence's items. Made when first needed.
struct TweenService::Extras {
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::vector<SequenceItem> items;
    double lastStart = 0;  // sequence: where Join puts the next item
};

// Two cache lines first with what every step of a running value tween reads (the first holds the
// flags and the times, the second the values and the accessor), then what its making, its target and
// its pool slot need.
struct alignas(64) TweenService::Record {
    State state = State::Free;
    Kind kind = Kind::Value;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t axis = 0;
    // For a tween in a sequence this happens when the head first touches it, so it starts from
    // whatever the earlier items left behind.
    bool started = false;            // start value read
    bool stepped = false;            // has run: delay and sequence items are fixed from now on
    bool nested = false;             // owned by a sequence
    // While set, CompleteRecord records a request instead of seeking again inside the running
    // step.
    bool busy = false;               // being stepped or completed right now
    bool completing = false;         // being completed right now
    bool completeRequested = false;  // Complete() from one of its own callbacks, done after it
    bool inCallback = false;
    // The two watch flags are needed because a weak_ptr that was never assigned also reports
    // expired; without them a tween with no subject or target would count as dead at once.
    bool watchSubject = false;
    bool watchTarget = false;
    bool integer = false;   // an int32_t value tween: fromInt and toInt, not from and to
    int32_t loops = 1;      // -1: endless
    double duration = 0;    // one pass
    double delay = 0;       // still to wait
    double elapsed = 0;     // played since the start, all passes
    // Kept between frames so that Seek and StepPlainValue get the position in the pass by one
    // subtraction.
    int64_t passIndex = 0;  // the pass it was last set in, and when that pass began
    double passStart = 0;
    Vector4 from{0.0f};
    Vector4 to{0.0f};
    detail::TweenAccessor access;
    std::unique_ptr<Extras> extras;

    // Valid only while subjectLife has not expired, so Seek checks Alive before ReadStart or Apply
    // dereferences it.
    Transform* transform = nullptr;
    const Component* targetComponent = nullptr;
    std::weak_ptr<char> subjectLife;  // what the tween writes to
    std::weak_ptr<char> targetLife;
    const void* targetId = nullptr;
    int32_t fromInt = 0;
    int32_t toInt = 0;
    uint32_t self = 0;
    // Raised by Free each time the slot is given back; a handle with an older number no longer
    // matches in Find.
    uint32_t generation = 0;
    uint32_t nextFree = kNone;
    uint32_t parent = kNone;  // the sequence owning it

    // Creates the block on demand; readers use the accessors below, which cope with a missing
    // block and allocate nothing.
    Extras& More() {
        if (!extras) extras = std::make_unique<Extras>();
        return *extras;
    }
    // Returns a shared empty list when there are no extras, so loops over items need no null
    // check.
    [[nodiscard]] const std::vector<SequenceItem>& items() const {
        static const std::vector<SequenceItem> kNoItems;
        return extras ? extras->items : kNoItems;
    }
    [[nodiscard]] const std::function<void()>& onUpdate() const {
        return extras ? extras->onUpdate : kNoCall;
    }
    [[nodiscard]] const std::function<void()>& onComplete() const {
        return extras ? extras->onComplete : kNoCall;
    }
    static inline const std::function<void()> kNoCall;
};

// The hook holds this service and the scene by address, so both must exist whenever the scene runs
// the Tweens phase.
TweenService::TweenService(Scene& scene) {
    scene.AddPhaseHook(FramePhase::Tweens, "Tweens", [this, &scene] { Advance(scene.time().deltaTime()); });
}

// Defined here because Record is complete only in this file, and destroying the chunks needs its
// full definition.
TweenService::~TweenService() = default;

// Looks the service up in the scene and adds it on first use, so callers need no setup step.
TweenService& TweenService::Of(Scene& scene) {
    if (TweenService* service = scene.GetService<TweenService>()) return *service;
    return scene.AddService<TweenService>(scene);
}

// --- making ---

TweenService::Record& TweenService::Allocate() {
    uint32_t index;
    if (freeHead_ != kNone) {
        // A reused slot keeps the self and generation that Free wrote, so neither is set again
        // here.
        index = freeHead_;
        freeHead_ = At(index).nextFree;
    } else {
        // Slots are added a chunk at a time and existing chunks never move, so a Record reference
        // stays valid when a callback creates more tweens.
        if ((size_ >> kChunkBits) == chunks_.size())
            chunks_.push_back(std::make_unique<Record[]>(1u << kChunkBits));
        index = size_++;
        At(index).self = index;
    }
    Record& record = At(index);
    record.state = State::Active;
    record.nextFree = kNone;
    // This may reallocate active_, which is why loops that can run user code go by position and
    // not by iterator.
    active_.push_back(index);
    ++running_;
    return record;
}

// The high bits pick the chunk and the low bits the slot in it. With 8 chunk bits, for example,
// index 300 is slot 44 of chunk 1. The index must be below size_.
TweenService::Record& TweenService::At(uint32_t index) const {
    return chunks_[index >> kChunkBits][index & ((1u << kChunkBits) - 1u)];
}

// Resolves a handle, or gives null for an empty handle, one of another service or one whose slot
// was reused. A Dead record is still returned, so callers that need a running tween must test its
// state too.
TweenService::Record* TweenService::Find(const Tween& tween) const {
    if (tween.service_ != this || tween.index_ >= size_) return nullptr;
    Record& record = At(tween.index_);
    if (record.generation != tween.generation_ || record.state == State::Free) return nullptr;
    return &record;
}

Tween TweenService::HandleOf(const Record& record) const {
    return Tween(const_cast<TweenService*>(this), record.self, record.generation);
}

// Shared maker of the transform tweens. The start value is not read here but by ReadStart at the
// first step, after any delay.
Tween TweenService::AddTransform(Kind kind, Transform& transform, const Vector4& end, float duration,
                                 int axis) {
    Record& record = Allocate();
    record.kind = kind;
    record.transform = &transform;
    record.subjectLife = transform.lifeToken().Watch();
    record.watchSubject = true;
    // Goes through TweenTarget so that the id is the game object's address, the same one a lookup
    // by object or by transform uses. The transform itself is watched separately as the thing
    // written to.
    const TweenTarget target(transform);
    record.targetId = target.id();
    record.targetLife = target.life();
    record.watchTarget = true;
    record.to = end;
    record.axis = static_cast<uint8_t>(axis);
    record.duration = NonNegative(duration);
    return HandleOf(record);
}

Tween TweenService::Move(Transform& transform, const Vector3& position, float duration) {
    return AddTransform(Kind::Position, transform, Vector4(position, 0.0f), duration);
}
Tween TweenService::LocalMove(Transform& transform, const Vector3& localPosition, float duration) {
    return AddTransform(Kind::LocalPosition, transform, Vector4(localPosition, 0.0f), duration);
}
// Axis tweens use just the x lane of from and to, whichever axis they move; the axis number
// selects the component in ReadStart and Apply.
Tween TweenService::MoveX(Transform& transform, float x, float duration) {
    return AddTransform(Kind::PositionAxis, transform, ToVector4(x), duration, 0);
}
Tween TweenService::MoveY(Transform& transform, float y, float duration) {
    return AddTransform(Kind::PositionAxis, transform, ToVector4(y), duration, 1);
}
Tween TweenService::MoveZ(Transform& transform, float z, float duration) {
    return AddTransform(Kind::PositionAxis, transform, ToVector4(z), duration, 2);
}
Tween TweenService::LocalMoveX(Transform& transform, float x, float duration) {
    return AddTransform(Kind::LocalPositionAxis, transform, ToVector4(x), duration, 0);
}
Tween TweenService::LocalMoveY(Transform& transform, float y, float duration) {
    return AddTransform(Kind::LocalPositionAxis, transform, ToVector4(y), duration, 1);
}
Tween TweenService::LocalMoveZ(Transform& transform, float z, float duration) {
    return AddTransform(Kind::LocalPositionAxis, transform, ToVector4(z), duration, 2);
}
// The angles become a quaternion, so the turn takes the shorter arc and not the written angle:
// from no rotation, 270 degrees about one axis turns 90 the other way, and 360 does not visibly
// turn at all.
Tween TweenService::Rotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
    return Rotate(transform, EulerToQuaternion(eulerDegrees), duration);
}
Tween TweenService::Rotate(Transform& transform, const Quaternion& rotation, float duration) {
    // Slerp expects unit quaternions, so a caller's unnormalised rotation is fixed once here.
    return AddTransform(Kind::Rotation, transform, FromQuaternion(glm::normalize(rotation)), duration);
}
Tween TweenService::LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration) {
    return LocalRotate(transform, EulerToQuaternion(eulerDegrees), duration);
}
Tween TweenService::LocalRotate(Transform& transform, const Quaternion& rotation, float duration) {
    return AddTransform(Kind::LocalRotation, transform, FromQuaternion(glm::normalize(rotation)), duration);
}
Tween TweenService::Scale(Transform& transform, const Vector3& scale, float duration) {
    return AddTransform(Kind::Scale, transform, Vector4(scale, 0.0f), duration);
}
Tween TweenService::Scale(Transform& transform, float uniformScale, float duration) {
    return Scale(transform, Vector3(uniformScale), duration);
}

// Makes a tween that writes through an accessor. It has no target and watches no lifetime until
// SetTarget is called, so KillTarget and IsTweening do not find it and whatever the accessor
// refers to must outlive it.
template <typename T>
Tween TweenService::AddValue(detail::TweenAccessor access, const T& end, float duration) {
    Record& record = Allocate();
    record.kind = Kind::Value;
    // Integers stay out of the float vectors because a float cannot hold every int32_t: 16777217
    // would become 16777216.
    if constexpr (std::is_same_v<T, int32_t>) {
        record.toInt = end;
        record.integer = true;
    } else {
        record.to = ToVector4(end);
    }
    record.access = std::move(access);
    record.duration = NonNegative(duration);
    return HandleOf(record);
}
// The template body lives in this file, so other files can link only against the types
// instantiated here; a new value type needs a line here and a ToVector4 overload.
template Tween TweenService::AddValue<float>(detail::TweenAccessor, const float&, float);
template Tween TweenService::AddValue<int32_t>(detail::TweenAccessor, const int32_t&, float);
template Tween TweenService::AddValue<Vector2>(detail::TweenAccessor, const Vector2&, float);
template Tween TweenService::AddValue<Vector3>(detail::TweenAccessor, const Vector3&, float);
template Tween TweenService::AddValue<Vector4>(detail::TweenAccessor, const Vector4&, float);

// The duration starts at 0 and grows as items are added. A sequence still empty at its first step
// has a total of 0 and completes in that step.
Sequence TweenService::CreateSequence() {
    Record& record = Allocate();
    record.kind = Kind::Sequence;
    record.ease = Ease::Linear;
    return Sequence(this, record.self, record.generation);
}

// --- options ---

void TweenService::SetEase(const Tween& tween, Ease ease) {
    if (Record* record = Find(tween); record && record->state == State::Active) record->ease = ease;
}

void TweenService::SetLoops(const Tween& tween, int count, LoopType type) {
    Record* record = Find(tween);
    if (!record || record->state != State::Active) return;
    if (record->nested) {
        Log::Error("tween: SetLoops on a tween inside a sequence is ignored");
        return;
    }
    // Only exactly -1 means endless; 0 and other negative counts become 1.
    record->loops = count == -1 ? -1 : std::max(count, 1);
    record->loopType = type;
}

void TweenService::SetDelay(const Tween& tween, float seconds) {
    Record* record = Find(tween);
    if (!record || record->state != State::Active) return;
    // The stepped flag is set even while the delay is being waited out, so a delay cannot be
    // changed once its countdown has begun.
    if (record->nested || record->stepped) {
        Log::Error("tween: SetDelay on a tween that is running or inside a sequence is ignored");
        return;
    }
    record->delay = NonNegative(seconds);
}

// Replaces the lookup id and the watched target, but a transform tween goes on watching its
// transform as well and ends when either of them is gone.
void TweenService::SetTarget(const Tween& tween, const TweenTarget& target) {
    Record* record = Find(tween);
    if (!record || record->state != State::Active) return;
    record->targetId = target.id();
    record->targetComponent = target.component();
    record->targetLife = target.life();
    record->watchTarget = true;
}

// A completion step started by Finish does not set inCallback, but its record is already Dead
// then, so the state check above the flag turns the call away.
void TweenService::SetCallback(const Tween& tween, std::function<void()> step, bool completion) {
    Record* record = Find(tween);
    if (!record || record->state != State::Active) return;
    if (record->inCallback) {  // it would destroy the function that is running
        Log::Error("tween: a tween's callback cannot be replaced from inside its own callback");
        return;
    }
    Extras& extras = record->More();
    (completion ? extras.onComplete : extras.onUpdate) = std::move(step);
}

bool TweenService::IsActive(const Tween& tween) const {
    const Record* record = Find(tween);
    if (!record || record->state != State::Active) return false;
    // A nested record stays Active after its sequence ends, until Free resets it, so the answer
    // has to come from the parent.
    return !record->nested || At(record->parent).state == State::Active;
}

// Gate for everything that adds items. Refusing once stepped is set keeps the item list fixed
// while MoveHead holds references into it, callbacks included.
TweenService::Record* TweenService::OpenSequence(const Tween& sequence, const char* operation) {
    Record* record = Find(sequence);
    if (!record || record->state != State::Active) return nullptr;
    if (record->kind != Kind::Sequence) {
        Log::Error("tween: {} on a tween that is not a sequence is ignored", operation);
        return nullptr;
    }
    if (record->stepped) {
        Log::Error("tween: {} on a sequence that has started running is ignored", operation);
        return nullptr;
    }
    return record;
}

void TweenService::AddToSequence(const Tween& sequence, const Tween& tween, Place place, float time) {
    const char* operation = place == Place::Append ? "Append" : place == Place::Join ? "Join" : "Insert";
    Record* owner = OpenSequence(sequence, operation);
    if (!owner) return;
    Record* item = Find(tween);
    // The order matters: the first test also catches a null item, which the later ones
    // dereference. The nesting test covers a sequence added to itself.
    const char* refusal = nullptr;
    if (!item || item->state != State::Active)
        refusal = "the tween has completed or been killed";
    else if (item->kind == Kind::Sequence)
        refusal = "sequences cannot be nested";
    else if (item->nested)
        refusal = "the tween is already inside a sequence";
    else if (item->stepped)
        refusal = "the tween is already running";
    if (refusal) {
        Log::Error("tween: {} ignored: {}", operation, refusal);
        return;
    }
    // Takes a tween with duration 0.5, delay 0.2 and 3 loops, appended to a sequence 1.0 long: at
    // is 1.0, length 1.5, start 1.2, and the sequence grows to 2.7. A following Join goes to 1.0,
    // before the delay, because lastStart keeps at and not start.
    const double at = place == Place::Append ? owner->duration
                      : place == Place::Join ? owner->More().lastStart
                                             : NonNegative(time);
    owner->More().lastStart = at;
    const double length = item->duration > 0.0 ? item->duration * std::max(item->loops, 1) : 0.0;
    const double start = at + item->delay;
    owner->More().items.push_back({start, length, item->self, {}});
    owner->duration = std::max(owner->duration, start + length);
    item->nested = true;
    item->parent = owner->self;
    // The delay is now part of the item's start time; leaving it here would have no effect, since
    // Step skips nested records.
    item->delay = 0.0;
    item->loops = std::max(item->loops, 1);  // an endless tween plays once inside a sequence
    // The tween counts as part of its sequence from now on; dirty_ makes Compact drop its own
    // entry from active_ without freeing the slot.
    --running_;
    dirty_ = true;
}

void TweenService::AddToSequence(const Tween& sequence, std::function<void()> step, bool append, float time) {
    Record* owner = OpenSequence(sequence, append ? "AppendCallback" : "InsertCallback");
    if (!owner) return;
    // A callback takes no time, but one inserted past the end still lengthens the sequence, so the
    // head can reach it.
    const double at = append ? owner->duration : NonNegative(time);
    owner->More().lastStart = at;
    owner->More().items.push_back({at, 0.0, kNone, std::move(step)});
    owner->duration = std::max(owner->duration, at);
}

void TweenService::AppendInterval(const Tween& sequence, float seconds) {
    Record* owner = OpenSequence(sequence, "AppendInterval");
    if (!owner) return;
    // Set before the duration grows, so a Join after the pause starts with the pause: at length
    // 1.0 with a 0.5 interval, Join goes to 1.0 and Append to 1.5.
    owner->More().lastStart = owner->duration;
    owner->duration += NonNegative(seconds);
}

// --- control ---

void TweenService::Kill(const Tween& tween, bool complete) {
    Record* record = Find(tween);
    if (!record || record->state != State::Active) return;
    // The head of the sequence drives this record, so it cannot be ended on its own.
    if (record->nested) {
        Log::Error("tween: {} of a tween inside a sequence is ignored; stop the sequence",
                   complete ? "Complete" : "Kill");
        return;
    }
    if (complete)
        CompleteRecord(*record);
    else
        KillRecord(*record);
}

void TweenService::Complete(const Tween& tween) {
    Kill(tween, true);
}

// Returns how many tweens matched. Those found with an expired subject or target are dropped on
// the way and not counted.
int TweenService::KillTarget(const TweenTarget& target, bool complete) {
    int count = 0;
    // Completion steps may append to active_ but cannot shrink it, since Compact runs from Advance
    // and Advance refuses to run inside user code; positions below n therefore stay valid.
    const size_t n = active_.size();  // tweens made by completion steps meanwhile are left alone
    for (size_t i = 0; i < n; ++i) {
        Record& record = At(active_[i]);
        if (record.state != State::Active || record.nested) continue;
        if (!Alive(record)) {
            KillRecord(record);
            continue;
        }
        if (!Targets(record, target.id())) continue;
        ++count;
        if (complete)
            CompleteRecord(record);
        else
            KillRecord(record);
    }
    return count;
}

void TweenService::KillAll(bool complete) {
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Record& record = At(active_[i]);
        if (record.state != State::Active || record.nested) continue;
        // With a dead subject or target there is nothing left to write to, so the tween is dropped
        // without a completion step.
        if (complete && Alive(record))
            CompleteRecord(record);
        else
            KillRecord(record);
    }
}

bool TweenService::IsTweening(const TweenTarget& target) const {
    // The id is a bare address that a later object may reuse, so a target that is gone must not be
    // matched by it.
    if (!target.alive()) return false;
    for (const uint32_t index : active_) {
        const Record& record = At(index);
        if (record.state == State::Active && !record.nested && Alive(record) && Targets(record, target.id()))
            return true;
    }
    return false;
}

// A sequence matches by its own target or by that of any tween in it, so KillTarget on the object
// of one item ends the whole sequence.
bool TweenService::Targets(const Record& record, const void* id) const {
    if (record.targetId == id) return true;
    if (record.kind != Kind::Sequence) return false;
    return std::any_of(record.items().begin(), record.items().end(), [&](const SequenceItem& item) {
        return item.record != kNone && At(item.record).targetId == id;
    });
}

// --- running ---

void TweenService::Advance(float deltaTime) {
    // A nested run would compact the pool while an outer loop or callback still uses its records.
    // userCode_ also covers completion steps started by Kill or Complete outside a frame.
    if (advancing_ || userCode_ > 0) {
        Log::Error("tween: Advance from inside a tween step is ignored");
        return;
    }
    advancing_ = true;
    // With no time passing nothing is stepped, but Compact below still reclaims tweens killed
    // since the last frame.
    if (deltaTime > 0.0f) {
        const size_t count = active_.size();  // tweens made meanwhile first run in the next frame
        for (size_t i = 0; i < count; ++i) {
            const uint32_t index = active_[i];
            if (!StepPlainValue(At(index), deltaTime)) Step(index, deltaTime);
        }
    }
    Compact();
    advancing_ = false;
}

// The common case in one go: a started getter-and-setter tween without target, delay or update
// callback that stays inside its pass this frame. Does what Step does for it, without the general
// machinery; false (nothing done) for every other tween, which then takes Step.
bool TweenService::StepPlainValue(Record& record, double deltaTime) {
    // Anything that could need a start read, a lifetime check, a callback or a completion is
    // turned away before the record is touched, so Step can take over from an unchanged state.
    if (record.kind != Kind::Value || record.state != State::Active || !record.started || record.nested ||
        record.delay > 0.0 || record.watchSubject || record.watchTarget || record.completeRequested ||
        !record.access || (record.extras && record.extras->onUpdate))
        return false;
    const double duration = record.duration;
    const double elapsed = record.elapsed + deltaTime;
    const double position = elapsed - record.passStart;
    // The position must lie inside the cached pass and the time short of the total by more than
    // the tolerance; changing pass and finishing are left to Step.
    if (!(duration > 0.0 && position > 0.0 && position <= duration &&
          (record.loops < 0 ||
           (record.passIndex < record.loops && elapsed < duration * record.loops - kEndTolerance))))
        return false;
    record.stepped = true;
    double t = position / duration;
    // Odd passes of a yo-yo run backward: in pass 1, at a quarter of its time, t becomes 0.75.
    if (record.loopType == LoopType::Yoyo && (record.passIndex & 1) != 0) t = 1.0 - t;
    const float eased = EaseValue(record.ease, static_cast<float>(t));
    record.busy = true;
    const bool set = ApplyValue(record, eased);
    record.busy = false;
    if (!set) {
        KillRecord(record);
        return true;
    }
    record.elapsed = elapsed;
    return true;
}

// General path for one record: lifetime, delay, seek, then completion. Nested records are skipped
// here because their sequence moves them.
void TweenService::Step(uint32_t index, double deltaTime) {
    Record& record = At(index);
    if (record.state != State::Active || record.nested) return;
    record.stepped = true;
    if (!Alive(record)) {
        KillRecord(record);
        return;
    }
    if (record.delay > 0.0) {
        record.delay -= deltaTime;
        if (record.delay > 0.0) return;
        // With 0.05 left to wait and a frame of 0.2, the delay falls to -0.15 and the tween plays
        // 0.15 in this same frame, so delays do not round up to whole frames.
        deltaTime = -record.delay;  // the rest of the frame goes to the tween
        record.delay = 0.0;
    }
    const double total = Total(record);
    double elapsed = record.elapsed + deltaTime;
    const bool done = elapsed >= total - kEndTolerance;
    // Snapping to the total makes PassAt return the end of the last pass, so the final step writes
    // the exact end and not a value just short of it.
    if (done) elapsed = total;
    record.busy = true;
    const bool went = Seek(record, elapsed, record, false);
    record.busy = false;
    // The seek stopped early because the record was killed or a callback asked for completion; the
    // request is served here, when busy is clear again and CompleteRecord can seek.
    if (!went) {
        if (record.state == State::Active && record.completeRequested) {
            record.completeRequested = false;
            CompleteRecord(record);
        }
        return;
    }
    if (done) Finish(record);
}

void TweenService::CompleteRecord(Record& record) {
    if (record.state != State::Active) return;
    if (record.busy) {  // from inside one of its own steps: finish that step first
        // A request made while already completing is dropped, since the end is being reached
        // anyway.
        if (!record.completing) record.completeRequested = true;
        return;
    }
    if (!Alive(record)) {
        KillRecord(record);
        return;
    }
    record.stepped = true;
    record.delay = 0.0;
    double elapsed = Total(record);
    // An endless tween has no total, so the end of the current pass is used: with duration 2 and
    // elapsed 5 it is in pass 2 and goes to 6, which PassAt reads as the end of pass 2.
    if (std::isinf(elapsed))  // endless: to the end of the pass it is in
        elapsed = static_cast<double>(PassAt(record, record.elapsed).index + 1) * record.duration;
    // With completing set, Interrupted ignores completion requests, so the rest of a sequence is
    // still played through.
    record.busy = record.completing = true;
    const bool went = Seek(record, elapsed, record, false);
    record.busy = record.completing = false;
    if (went) Finish(record);
}

// Only marks the record, so it may be called while the record's own code is on the stack. No
// completion step runs.
void TweenService::KillRecord(Record& record) {
    if (record.state != State::Active) return;
    record.state = State::Dead;
    if (!record.nested) --running_;
    dirty_ = true;
}

void TweenService::Finish(Record& record) {
    record.state = State::Dead;  // over before its completion step: that step may start new tweens on it
    --running_;
    dirty_ = true;
    if (const std::function<void()>& step = record.onComplete(); step)
        RunUser(record, "TweenOnComplete", step);
}

// Sets a record to an absolute time, forward or backward. The root is the tween that Advance or
// CompleteRecord is driving: the record itself, or the sequence owning it. Failures kill the root,
// and false tells callers up the chain to stop. Silent sets values without running callbacks.
bool TweenService::Seek(Record& record, double elapsed, Record& root, bool silent) {
    if (record.kind == Kind::Sequence) {
        if (!MoveSequence(record, elapsed, root, silent)) return false;
    } else {
        // A tween in a sequence is checked when the head touches it, so one destroyed subject or
        // target ends the whole sequence.
        if (!Alive(record) || (!record.started && !ReadStart(record))) {
            KillRecord(root);
            return false;
        }
        // Frame after frame the time stays in the pass it was in: no division or floor then.
        Pass pass{record.passIndex, elapsed - record.passStart};
        if (!(pass.position > 0.0 && pass.position <= record.duration &&
              (record.loops < 0 || pass.index < record.loops))) {
            pass = PassAt(record, elapsed);
            record.passIndex = pass.index;
            record.passStart = static_cast<double>(pass.index) * record.duration;
        }
        // With no duration there is nothing to divide by, and t = 1 goes straight to the end
        // value.
        double t = record.duration > 0.0 ? pass.position / record.duration : 1.0;
        if (record.loopType == LoopType::Yoyo && (pass.index & 1) != 0) t = 1.0 - t;
        const float eased = EaseValue(record.ease, static_cast<float>(t));
        if (!(record.kind == Kind::Value ? ApplyValue(record, eased) : Apply(record, eased))) {
            KillRecord(root);
            return false;
        }
    }
    record.elapsed = elapsed;
    if (silent || !record.extras || !record.extras->onUpdate) return true;
    return RunCallback(record, record.extras->onUpdate, "TweenOnUpdate", root);
}

// A sequence moves its play head over its items. When a frame spans several passes the head finishes
// the pass it is in, jumps (silently) to the start of the last one and plays on from there; the passes
// in between are skipped, callbacks included.
bool TweenService::MoveSequence(Record& sequence, double elapsed, Record& root, bool silent) {
    // The first move must include items exactly at the head's starting point, or a callback at
    // time 0 would never run.
    const bool first = !sequence.started;
    if (first) {
        sequence.started = true;
        sequence.stepped = true;
    }
    const Pass from = PassAt(sequence, first ? 0.0 : sequence.elapsed);
    const Pass to = PassAt(sequence, elapsed);
    if (from.index == to.index)
        return MoveHead(sequence, HeadAt(sequence, from), HeadAt(sequence, to), first, root, silent);
    // Take a sequence of length 2 going from 1.5 in pass 0 to 0.5 in pass 1. Restart: the head
    // goes 1.5 to 2, jumps silently to 0, then plays 0 to 0.5. Yo-yo: it goes 1.5 to 2, needs no
    // jump as pass 1 begins at 2, then plays back to 1.5.
    const double passEnd = HeadAt(sequence, {from.index, sequence.duration});
    if (!MoveHead(sequence, HeadAt(sequence, from), passEnd, first, root, silent)) return false;
    const double passStart = HeadAt(sequence, {to.index, 0.0});
    const bool jump = passEnd != passStart;  // a restart, or a skipped yo-yo pass
    if (jump && !MoveHead(sequence, passEnd, passStart, false, root, true)) return false;
    // After a jump the head enters at passStart, so items exactly there must run. Without one they
    // ran when the head arrived, and including them again would run them twice.
    return MoveHead(sequence, passStart, HeadAt(sequence, to), jump, root, silent);
}

// Moves the head from `from` to `to` (either way). Moving forward, items run in order: a callback when
// the head reaches its time, a tween while the head is inside its span (and its completion step when
// the head reaches its end). Backward, in reverse order, without completion steps. `inclusive`: the
// head is entering at `from` (items exactly there run too).
bool TweenService::MoveHead(Record& sequence, double from, double to, bool inclusive, Record& root,
                            bool silent) {
    const size_t count = sequence.items().size();  // fixed once the sequence runs
    const bool forward = to >= from;
    for (size_t n = 0; n < count; ++n) {
        // Going back in reverse order applies the earliest item last, so where items write the
        // same property the earliest one decides the value.
        const SequenceItem& item = sequence.items()[forward ? n : count - 1 - n];
        const double end = item.start + item.length;
        // The start is reached inclusively and the end left exclusively, so a callback at 1.0 runs
        // in the move from 0.9 to 1.0 and not again from 1.0 to 1.1.
        const bool touched = forward ? to >= item.start && (from < end || (inclusive && from <= end))
                                     : to <= end && (from > item.start || (inclusive && from >= item.start));
        if (!touched) continue;
        if (item.record == kNone) {
            if (!silent && !RunCallback(sequence, item.call, "TweenCallback", root)) return false;
            continue;
        }
        Record& tween = At(item.record);
        // A head past the item's span leaves the tween at its end, and one before it at its start,
        // even when a single frame crosses the whole span.
        const double local = std::clamp(to - item.start, 0.0, item.length);
        if (!Seek(tween, local, root, silent)) return false;
        if (forward && to >= end && !silent &&
            !RunCallback(tween, tween.onComplete(), "TweenOnComplete", root))
            return false;
    }
    return true;
}

// Captures the starting value once. Transform reads cannot fail here; a getter can, and the false
// result then makes Seek kill the root.
bool TweenService::ReadStart(Record& record) {
    record.started = true;
    const Transform* transform = record.transform;
    switch (record.kind) {
        case Kind::Position:
            record.from = Vector4(transform->position(), 0.0f);
            return true;
        case Kind::LocalPosition:
            record.from = Vector4(transform->localPosition(), 0.0f);
            return true;
        case Kind::PositionAxis:
            record.from.x = transform->position()[record.axis];
            return true;
        case Kind::LocalPositionAxis:
            record.from.x = transform->localPosition()[record.axis];
            return true;
        case Kind::Rotation:
            record.from = FromQuaternion(transform->rotation());
            return true;
        case Kind::LocalRotation:
            record.from = FromQuaternion(transform->localRotation());
            return true;
        case Kind::Scale:
            record.from = Vector4(transform->localScale(), 0.0f);
            return true;
        case Kind::Value:
            return RunUser(record, "TweenGetter", [&record] {
                if (record.access) record.access.Get(record.from, record.fromInt);
            });
        case Kind::Sequence:
            return true;
    }
    return true;
}

bool TweenService::ApplyValue(Record& record, float eased) {
    if (!record.access) return true;
    return RunUser(record, "TweenSetter", [&record, eased] {
        // In double: an int32 is exact there, and so is the end (eased 1). Ignored by other types.
        int32_t integer = 0;
        if (record.integer) {
            // The difference is taken in double since it can exceed the int32_t range: from
            // -2000000000 to 2000000000 it is 4000000000.
            const double change = static_cast<double>(record.toInt) - record.fromInt;
            const double value = record.fromInt + std::round(change * eased);
            // An overshooting ease can leave the range, and that conversion would be undefined:
            // from 2000000000 to 2100000000 at eased 1.5 the value is 2150000000, clamped to
            // 2147483647.
            integer = static_cast<int32_t>(
                std::clamp(value, static_cast<double>(std::numeric_limits<int32_t>::min()),
                           static_cast<double>(std::numeric_limits<int32_t>::max())));
        }
        record.access.Set(Mix(record.from, record.to, eased), integer);
    });
}

bool TweenService::Apply(Record& record, float eased) {
    Transform* transform = record.transform;
    switch (record.kind) {
        case Kind::Position:
            transform->SetPosition(Mix(Vector3(record.from), Vector3(record.to), eased));
            return true;
        case Kind::LocalPosition:
            transform->SetLocalPosition(Mix(Vector3(record.from), Vector3(record.to), eased));
            return true;
        case Kind::PositionAxis: {
            // The other two axes are read afresh each step, so tweens on different axes of one
            // transform can run together.
            Vector3 position = transform->position();
            position[record.axis] = Mix(record.from.x, record.to.x, eased);
            transform->SetPosition(position);
            return true;
        }
        case Kind::LocalPositionAxis: {
            Vector3 position = transform->localPosition();
            position[record.axis] = Mix(record.from.x, record.to.x, eased);
            transform->SetLocalPosition(position);
            return true;
        }
        case Kind::Rotation:
            transform->SetRotation(SlerpShortest(ToQuaternion(record.from), ToQuaternion(record.to), eased));
            return true;
        case Kind::LocalRotation:
            transform->SetLocalRotation(
                SlerpShortest(ToQuaternion(record.from), ToQuaternion(record.to), eased));
            return true;
        case Kind::Scale:
            transform->SetLocalScale(Mix(Vector3(record.from), Vector3(record.to), eased));
            return true;
        case Kind::Value:
            return ApplyValue(record, eased);
        case Kind::Sequence:
            return true;
    }
    return true;
}

// The result of RunUser is dropped on purpose of the contract here: a failing callback does not
// end the tween, unlike a failing getter or setter. False means the root was killed or asked to
// complete, and the current move must stop.
bool TweenService::RunCallback(Record& record, const std::function<void()>& step, const char* name,
                               Record& root) {
    if (!step) return true;
    record.inCallback = true;
    RunUser(record, name, step);
    record.inCallback = false;
    return !Interrupted(root);
}

template <typename F>
bool TweenService::RunUser(const Record& record, const char* step, F&& body) {
    // A counter and not a flag, because user code can nest: a callback that completes another
    // tween runs that tween's steps inside its own.
    ++userCode_;
    const bool ok = Guard(record.targetComponent, step, std::forward<F>(body));
    --userCode_;
    return ok;
}

bool TweenService::Interrupted(const Record& root) {
    return root.state != State::Active || (root.completeRequested && !root.completing);
}

bool TweenService::Alive(const Record& record) {
    return !(record.watchSubject && record.subjectLife.expired()) &&
           !(record.watchTarget && record.targetLife.expired());
}

double TweenService::Total(const Record& record) {
    // Tested before loops, so an endless tween with no duration has a total of 0 and ends at its
    // first step.
    if (!(record.duration > 0.0)) return 0.0;
    return record.loops < 0 ? kInfinity : record.duration * record.loops;
}

// The pass an elapsed time falls in and the position in it. A time on a boundary ends the earlier pass.
TweenService::Pass TweenService::PassAt(const Record& record, double elapsed) {
    const double d = record.duration;
    if (!(d > 0.0)) return {0, 0.0};
    // Times at or past the total stay in the last pass: with duration 2 and 3 loops, 6 gives pass
    // 2 at position 2.
    if (record.loops > 0 && elapsed >= d * record.loops) return {record.loops - 1, d};
    double index = std::floor(elapsed / d);
    double position = elapsed - index * d;
    // With duration 2, a time of 4 divides to index 2 at position 0 and becomes pass 1 at position
    // 2, so the end value is written before the next pass begins. Time 0 stays at the start of
    // pass 0.
    if (position <= 0.0 && index > 0.0) {
        index -= 1.0;
        position = d;
    }
    return {static_cast<int64_t>(index), std::clamp(position, 0.0, d)};
}

// Where a sequence's head is at a pass position: mirrored on the way back of a yo-yo, shaped by its ease.
double TweenService::HeadAt(const Record& sequence, Pass pass) {
    const double d = sequence.duration;
    if (!(d > 0.0)) return 0.0;
    double t = pass.position / d;
    if (sequence.loopType == LoopType::Yoyo && (pass.index & 1) != 0) t = 1.0 - t;
    if (sequence.ease == Ease::Linear) return d * t;
    // The head cannot leave the timeline, so the overshoot of an ease such as OutBack is cut off
    // at the sequence's ends.
    return d * std::clamp(static_cast<double>(EaseValue(sequence.ease, static_cast<float>(t))), 0.0, 1.0);
}

// Closes the gaps in active_ while keeping its order, and frees Dead records. A nested tween loses
// its entry but keeps its slot; one already freed along with its sequence in this pass is Free by
// now and is simply dropped.
void TweenService::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const uint32_t index = active_[i];
        const Record& record = At(index);
        if (record.state == State::Active && !record.nested)
            active_[kept++] = index;
        else if (record.state == State::Dead)
            Free(index);  // a nested one belongs to its sequence and goes with it
    }
    active_.resize(kept);
}

void TweenService::Free(uint32_t index) {
    Record& record = At(index);
    // Tweens in a sequence have no entry in active_ once compacted, so this is where their slots
    // are given back. The recursion goes one level deep, since sequences cannot nest.
    for (const SequenceItem& item : record.items())
        if (item.record != kNone) Free(item.record);
    // Saved before the reset below wipes it; raising it makes every handle to the old tween inert
    // before the slot is reused.
    const uint32_t generation = record.generation + 1;
    // The extras stay with the slot, emptied: the next tween made in it with a callback or sequence
    // items allocates nothing (a pool of coins starts a tween with a completion step at every arrival).
    std::unique_ptr<Extras> extras = std::move(record.extras);
    if (extras) {
        extras->onUpdate = nullptr;
        extras->onComplete = nullptr;
        extras->items.clear();
        extras->lastStart = 0;
    }
    // Resets all fields, leaving the state Free and both lifetime watches released; what must
    // survive is put back afterwards.
    record = Record{};
    record.extras = std::move(extras);
    record.self = index;
    record.generation = generation;
    record.nextFree = freeHead_;
    freeHead_ = index;
}

}  // namespace engine
