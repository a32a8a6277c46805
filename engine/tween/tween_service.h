#pragma once
// The tween service: value animations of the scene, advanced once a frame in the Tweens phase (after
// the delayed calls, before the late updates) by the scene's scaled delta time, so time scale 0
// freezes them all. TweenService::Of(scene) gives the scene's service, adding one on first use.
//
// - A tween reads its start value when it starts running (after its delay): it goes "from current".
// - A tween made before a frame's Tweens phase first advances in that phase; one made during the
//   phase (in a tween's callback) first advances in the next frame's.
// - Tweens advance in creation order; in one tween the value is set, then OnUpdate, then (at the end)
//   OnComplete, all inside the phase. Killing without completing runs no completion step; completing
//   jumps to the end value (a yo-yo with an even count: the start value) and runs OnComplete.
// - Transform tweens target their object; a tween whose object (or SetTarget target) is destroyed is
//   dropped silently and never touches it again. Getter/setter tweens have no target unless given one.
// - An exception out of a callback, getter or setter is logged and the frame goes on; a tween whose
//   getter or setter threw is killed.
// - Kill, Complete and KillTarget are safe from inside any tween callback, the tween's own included.
// - Durations and delays in seconds; a duration of 0 or less completes at the first step, loops or not.
// - Tweens keep running while their object is inactive; whoever hides an object kills its tweens
//   if it wants them stopped.
// - A sequence's timeline: see Sequence. When one frame spans several passes of a looping sequence, the
//   passes in between are skipped (their callbacks do not run).
// - No allocation per frame: records are pooled and reused, callbacks are stored once at creation.
// - Main thread only, like the scene. Advance is refused from inside a tween's own step.
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/tween/tween.h"

namespace engine {

namespace detail {
template <typename Getter>
using TweenValueOf = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
template <typename T>
inline constexpr bool kIsTweenValue =
    std::is_same_v<T, float> || std::is_same_v<T, int32_t> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4>;

/// A value tween's getter and setter, held without std::function: one call through a function pointer
/// a step. The pair sits in the accessor itself when it fits in 16 bytes (a lambda capturing a pointer
/// or two, each), else on the heap, allocated once when the tween is made. Values pass as a Vector4
/// (a float in x, a Vector2 in xy, ...) or, for int32_t, as themselves.
class TweenAccessor {
public:
    TweenAccessor() = default;
    template <typename T, typename Getter, typename Setter>
    static TweenAccessor Make(Getter getter, Setter setter) {
        TweenAccessor accessor;
        using Pair = std::pair<Getter, Setter>;
        if constexpr (Fits<Pair>()) {
            ::new (static_cast<void*>(accessor.storage_)) Pair(std::move(getter), std::move(setter));
            accessor.ops_ = &kOps<T, Pair, true>;
        } else {
            *reinterpret_cast<Pair**>(accessor.storage_) = new Pair(std::move(getter), std::move(setter));
            accessor.ops_ = &kOps<T, Pair, false>;
        }
        return accessor;
    }
    TweenAccessor(TweenAccessor&& other) noexcept : ops_(other.ops_) {
        if (ops_) ops_->relocate(other.storage_, storage_);
        other.ops_ = nullptr;
    }
    TweenAccessor& operator=(TweenAccessor&& other) noexcept {
        if (this == &other) return *this;
        Reset();
        ops_ = other.ops_;
        if (ops_) ops_->relocate(other.storage_, storage_);
        other.ops_ = nullptr;
        return *this;
    }
    TweenAccessor(const TweenAccessor&) = delete;
    TweenAccessor& operator=(const TweenAccessor&) = delete;
    ~TweenAccessor() { Reset(); }

    [[nodiscard]] explicit operator bool() const { return ops_ != nullptr; }
    /// Calls the getter: the value into `value` (or `integer` for an int32_t tween).
    void Get(Vector4& value, int32_t& integer) { ops_->get(storage_, value, integer); }
    /// Calls the setter with `value` (or `integer` for an int32_t tween).
    void Set(const Vector4& value, int32_t integer) { ops_->set(storage_, value, integer); }

private:
    struct Ops {
        void (*get)(unsigned char* storage, Vector4& value, int32_t& integer);
        void (*set)(unsigned char* storage, const Vector4& value, int32_t integer);
        void (*relocate)(unsigned char* from, unsigned char* to);
        void (*destroy)(unsigned char* storage);
    };
    static constexpr size_t kInline = 16;
    static Vector4 Widen(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
    static Vector4 Widen(const Vector2& v) { return {v, 0.0f, 0.0f}; }
    static Vector4 Widen(const Vector3& v) { return {v, 0.0f}; }
    static Vector4 Widen(const Vector4& v) { return v; }
    template <typename Pair>
    static constexpr bool Fits() {
        return sizeof(Pair) <= kInline && alignof(Pair) <= alignof(void*) &&
               std::is_nothrow_move_constructible_v<Pair>;
    }
    template <typename Pair, bool kInPlace>
    static Pair& PairIn(unsigned char* storage) {
        if constexpr (kInPlace)
            return *std::launder(reinterpret_cast<Pair*>(storage));
        else
            return **reinterpret_cast<Pair**>(storage);
    }
    template <typename T, typename Pair, bool kInPlace>
    static constexpr Ops kOps{
        [](unsigned char* storage, Vector4& value, int32_t& integer) {
            if constexpr (std::is_same_v<T, int32_t>)
                integer = PairIn<Pair, kInPlace>(storage).first();
            else
                value = Widen(PairIn<Pair, kInPlace>(storage).first());
        },
        [](unsigned char* storage, const Vector4& value, int32_t integer) {
            if constexpr (std::is_same_v<T, int32_t>)
                PairIn<Pair, kInPlace>(storage).second(integer);
            else if constexpr (std::is_same_v<T, float>)
                PairIn<Pair, kInPlace>(storage).second(value.x);
            else
                PairIn<Pair, kInPlace>(storage).second(T(value));
        },
        [](unsigned char* from, unsigned char* to) {
            if constexpr (kInPlace) {
                Pair& source = PairIn<Pair, true>(from);
                ::new (static_cast<void*>(to)) Pair(std::move(source));
                source.~Pair();
            } else {
                *reinterpret_cast<Pair**>(to) = *reinterpret_cast<Pair**>(from);
            }
        },
        [](unsigned char* storage) {
            if constexpr (kInPlace)
                PairIn<Pair, true>(storage).~Pair();
            else
                delete *reinterpret_cast<Pair**>(storage);
        },
    };
    void Reset() {
        if (ops_) ops_->destroy(storage_);
        ops_ = nullptr;
    }

    const Ops* ops_ = nullptr;
    alignas(void*) unsigned char storage_[kInline];
};
}  // namespace detail

class TweenService : public SceneService {
public:
    /// Registers the Tweens phase hook of `scene`.
    explicit TweenService(Scene& scene);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    /// The scene's tween service; one is added on first use.
    static TweenService& Of(Scene& scene);

    // --- transforms (default ease OutQuad) ---
    Tween Move(Transform& transform, const Vector3& position, float duration);
    Tween LocalMove(Transform& transform, const Vector3& localPosition, float duration);
    Tween MoveX(Transform& transform, float x, float duration);
    Tween MoveY(Transform& transform, float y, float duration);
    Tween MoveZ(Transform& transform, float z, float duration);
    Tween LocalMoveX(Transform& transform, float x, float duration);
    Tween LocalMoveY(Transform& transform, float y, float duration);
    Tween LocalMoveZ(Transform& transform, float z, float duration);
    /// To a world rotation, the shortest way (slerp from the rotation at the start).
    Tween Rotate(Transform& transform, const Vector3& eulerDegrees, float duration);
    Tween Rotate(Transform& transform, const Quaternion& rotation, float duration);
    Tween LocalRotate(Transform& transform, const Vector3& eulerDegrees, float duration);
    Tween LocalRotate(Transform& transform, const Quaternion& rotation, float duration);
    /// The local scale.
    Tween Scale(Transform& transform, const Vector3& scale, float duration);
    Tween Scale(Transform& transform, float uniformScale, float duration);

    /// A value read through `getter` at the start and written through `setter` each step. The value
    /// type is the getter's: float, int32_t (rounded half away from zero), Vector2, Vector3, Vector4.
    template <typename Getter, typename Setter>
    Tween To(Getter getter, Setter setter, const detail::TweenValueOf<Getter>& end, float duration) {
        using T = detail::TweenValueOf<Getter>;
        static_assert(detail::kIsTweenValue<T>,
                      "To: the getter must return float, int32_t, Vector2, Vector3 or Vector4");
        static_assert(std::is_invocable_v<Setter&, T>, "To: the setter must take the getter's value type");
        return AddValue<T>(detail::TweenAccessor::Make<T>(std::move(getter), std::move(setter)), end,
                           duration);
    }

    /// An empty sequence (default ease Linear); fill it before it first runs.
    Sequence CreateSequence();

    // --- control ---
    void Kill(const Tween& tween, bool complete = false);
    void Complete(const Tween& tween);
    /// Kills every tween of `target` (and every sequence holding one); with `complete` each first
    /// jumps to its end and runs its completion step. Returns how many.
    int KillTarget(const TweenTarget& target, bool complete = false);
    void KillAll(bool complete = false);
    [[nodiscard]] bool IsTweening(const TweenTarget& target) const;
    /// Tweens created and neither completed nor killed; a sequence counts as one.
    [[nodiscard]] int ActiveCount() const { return running_; }

    /// One step of every running tween by `deltaTime` seconds; the scene's Tweens hook calls it with
    /// the scaled delta time. Nothing advances for 0.
    void Advance(float deltaTime);

private:
    friend class Tween;
    friend class Sequence;
    struct Record;
    struct Extras;
    struct SequenceItem;
    struct Pass {
        int64_t index;    // which pass
        double position;  // seconds into it
    };
    enum class Kind : uint8_t;
    enum class Place : uint8_t { Append, Join, Insert };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kChunkBits = 8;  // records come in chunks of 256

    template <typename T>
    Tween AddValue(detail::TweenAccessor access, const T& end, float duration);
    Tween AddTransform(Kind kind, Transform& transform, const Vector4& end, float duration, int axis = 0);
    Record& Allocate();
    [[nodiscard]] Record& At(uint32_t index) const;
    [[nodiscard]] Record* Find(const Tween& tween) const;
    [[nodiscard]] Tween HandleOf(const Record& record) const;

    // Options and sequence building, through the handles.
    void SetEase(const Tween& tween, Ease ease);
    void SetLoops(const Tween& tween, int count, LoopType type);
    void SetDelay(const Tween& tween, float seconds);
    void SetTarget(const Tween& tween, const TweenTarget& target);
    void SetCallback(const Tween& tween, std::function<void()> step, bool completion);
    [[nodiscard]] bool IsActive(const Tween& tween) const;
    [[nodiscard]] Record* OpenSequence(const Tween& sequence, const char* operation);
    void AddToSequence(const Tween& sequence, const Tween& tween, Place place, float time);
    void AddToSequence(const Tween& sequence, std::function<void()> step, bool append, float time);
    void AppendInterval(const Tween& sequence, float seconds);

    // Running. Functions returning bool return false when the tween being run (`root`) was killed or
    // asked to complete meanwhile: the caller stops at once.
    void Step(uint32_t index, double deltaTime);
    bool StepPlainValue(Record& record, double deltaTime);
    void CompleteRecord(Record& record);
    void KillRecord(Record& record);
    void Finish(Record& record);
    bool Seek(Record& record, double elapsed, Record& root, bool silent);
    bool MoveSequence(Record& sequence, double elapsed, Record& root, bool silent);
    bool MoveHead(Record& sequence, double from, double to, bool inclusive, Record& root, bool silent);
    bool ReadStart(Record& record);
    bool Apply(Record& record, float eased);
    bool ApplyValue(Record& record, float eased);  // Apply's getter-and-setter case
    bool RunCallback(Record& record, const std::function<void()>& step, const char* name, Record& root);
    template <typename F>
    bool RunUser(const Record& record, const char* step, F&& body);
    [[nodiscard]] static bool Interrupted(const Record& root);
    [[nodiscard]] static bool Alive(const Record& record);
    [[nodiscard]] static double Total(const Record& record);
    [[nodiscard]] static Pass PassAt(const Record& record, double elapsed);
    [[nodiscard]] static double HeadAt(const Record& sequence, Pass pass);
    [[nodiscard]] bool Targets(const Record& record, const void* id) const;
    void Compact();
    void Free(uint32_t index);

    std::vector<std::unique_ptr<Record[]>> chunks_;  // stable addresses: callbacks may add tweens
    uint32_t size_ = 0;                              // records ever made
    uint32_t freeHead_ = kNone;                      // free list through Record::nextFree
    std::vector<uint32_t> active_;                   // top-level tweens in creation order
    int running_ = 0;
    int userCode_ = 0;    // depth of callbacks, getters and setters running
    bool dirty_ = false;  // active_ holds finished, killed or nested entries
    bool advancing_ = false;
};

}  // namespace engine
