/*
 * Computes UI rectangles from anchors, pivot and size delta, and keeps them in step with the
 * ordinary Transform. Sizes are worked out on demand by walking up the parents, and a root canvas
 * takes its size from the screen. Positions are written into the transform by SyncIn, which also
 * notices when other code has moved it. A world matrix depends on the ancestors, so WorldCorners
 * and the point queries run SyncChain first, while the AsLaidOut variants rely on a layout already
 * done.
 */
#include "engine/ui/rect_transform.h"

#include <cmath>
#include <vector>

#include "engine/camera/screen.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

float Cross(const Vector2& a, const Vector2& b) {
    return a.x * b.y - a.y * b.x;
}

RectTransform* RectOf(const Transform* t) {
    return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

bool RectTransform::IsRootCanvas() const {
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

// found is overwritten on the way up, so the outermost canvas wins, not the nearest.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

void RectTransform::ParentFrame(Vector2& size, Vector2& pivot) const {
    if (const RectTransform* parent = RectOf(transform().parent())) {
        size = parent->size();
        pivot = parent->LayoutPivot();
    } else {
        // Without a RectTransform directly above, the frame is a point: anchors have no effect and
        // the size is sizeDelta_ alone.
        size = Vector2(0.0f);
        pivot = Vector2(0.5f);
    }
}

Vector2 RectTransform::ReferencePoint() const {
    Vector2 parentSize, parentPivot;
    ParentFrame(parentSize, parentPivot);
    return ReferencePoint(parentSize, parentPivot);
}

// The result is in the parent's local space, whose origin is the parent's pivot. A parent 200 wide
// with pivot 0.5 spans -100 to 100; anchors 0 and 1 with an own pivot of 0.25 give -100 + 200 ×
// 0.25 = -50.
Vector2 RectTransform::ReferencePoint(const Vector2& parentSize, const Vector2& parentPivot) const {
    const Vector2 parentMin = -parentPivot * parentSize;
    const Vector2 lowAnchor = parentMin + parentSize * anchorMin_;
    const Vector2 highAnchor = parentMin + parentSize * anchorMax_;
    return lowAnchor + (highAnchor - lowAnchor) * pivot_;
}

Vector2 RectTransform::size() const {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        const Screen screen = Screen::SizeOf(scene());
        return Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height())) /
               canvas->effectiveScaleFactor();
    }
    Vector2 parentSize, parentPivot;
    ParentFrame(parentSize, parentPivot);
    // Anchors 0 and 1 in a parent 200 wide with a delta of -20 give 180; with equal anchors the
    // delta is the whole size.
    return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vector2 RectTransform::LayoutPivot() const {
    return IsRootCanvas() ? Vector2(0.5f) : pivot_;
}

UiRect RectTransform::rect() const {
    const Vector2 s = size();
    // The local origin is the pivot: a width of 100 with pivot 0.25 runs from -25 to 75.
    return UiRect{-LayoutPivot() * s, s};
}

void RectTransform::Sync() const {
    Vector2 size, pivot;
    ParentFrame(size, pivot);
    SyncIn(size, pivot);
}

// On entry size and pivot describe the parent's frame, on return this rectangle's own, ready to
// pass down to its children. A root canvas ignores what comes in.
void RectTransform::SyncIn(Vector2& size, Vector2& pivot) const {
    Transform& t = transform();
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        // The canvas is the screen: centred, upright, scaled to pixels.
        const Screen screen = Screen::SizeOf(scene());
        const float scale = canvas->effectiveScaleFactor();
        const Vector3 centre(static_cast<float>(screen.width()) * 0.5f,
                             static_cast<float>(screen.height()) * 0.5f, 0.0f);
        if (t.parent()) {
            // Placed in world space, so the parent's own position and rotation do not shift the
            // canvas off the screen's centre.
            t.SetPositionAndRotation(centre, Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        } else {
            t.SetLocalPosition(centre);
            t.SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        }
        t.SetLocalScale(Vector3(scale, scale, 1.0f));
        synced_ = false;  // should it stop being a canvas, it takes its place from the transform
        size = Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height())) / scale;
        pivot = Vector2(0.5f);
        return;
    }
    const Vector2 reference = ReferencePoint(size, pivot);
    const Vector2 local(t.localPosition());
    // everSynced_ limits this to the first layout as a plain rectangle; later on a zero position
    // is a real place and is kept.
    if (!synced_ && !everSynced_ && local == Vector2(0.0f)) {
        // A new UI object whose transform nobody placed sits on its anchors, as UI designers expect.
        anchored_ = Vector2(0.0f);
    } else if (!synced_ || syncedParent_ != t.parent()) {
        anchored_ = local - reference;  // new here: the transform says where it is
    } else if (local != writtenLocal_) {
        // Measured from the old reference, so a move and a changed parent frame both count.
        // Written at 40 with reference 30, then moved to 55, anchored_ becomes 25; if the
        // reference is now 50, the transform goes to 75.
        anchored_ = local - writtenReference_;  // someone moved the transform since the last layout
    }
    const Vector2 wanted = reference + anchored_;
    // Layout owns only x and y; z stays as other code set it.
    if (wanted != local) t.SetLocalPosition(Vector3(wanted, t.localPosition().z));
    writtenLocal_ = wanted;
    writtenReference_ = reference;
    syncedParent_ = t.parent();
    synced_ = true;
    everSynced_ = true;
    // Overwritten only now, because the reference point above needed the parent's values.
    size = size * (anchorMax_ - anchorMin_) + sizeDelta_;
    pivot = pivot_;
}

void RectTransform::SyncChain() const {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const RectTransform* r = RectOf(t)) chain.push_back(r);
    // Collected from the inside out, so walked in reverse to place the outermost first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
    // Takes in any outside move under the old anchors; the second Sync then shifts the transform
    // so that anchored_ keeps its value under the new ones.
    Sync();
    anchorMin_ = anchor;
    Sync();
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
    Sync();
    anchorMax_ = anchor;
    Sync();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
}

void RectTransform::SetPivot(const Vector2& pivot) {
    Sync();
    pivot_ = pivot;
    Sync();
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta) {
    // One Sync is enough: the reference point depends on the parent's size, not on this one.
    Sync();
    sizeDelta_ = sizeDelta;
}

void RectTransform::SetAnchoredPosition(const Vector2& position) {
    // Uses up any pending outside move or new parent first; otherwise the Sync below would derive
    // anchored_ from the transform and lose the position just set.
    Sync();
    anchored_ = position;
    Sync();
}

void RectTransform::SetSize(const Vector2& size) {
    Vector2 parentSize, parentPivot;
    ParentFrame(parentSize, parentPivot);
    // Solves size() for the delta: a size of 180 in a parent 200 wide with anchors 0 and 1 needs
    // -20.
    SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

std::array<Vector3, 4> RectTransform::CornersAsLaidOut() const {
    const UiRect r = rect();
    const Matrix4 m = transform().localToWorldMatrix();
    const Vector2 lo = r.min, hi = r.max();
    // Goes round the outline, so neighbouring entries share an edge; ContainsAsLaidOut depends on
    // this order.
    const Vector2 local[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    std::array<Vector3, 4> corners;
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0.0f, 1.0f));
    return corners;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    SyncChain();
    return CornersAsLaidOut();
}

UiRect RectTransform::ScreenRect() const {
    const std::array<Vector3, 4> c = WorldCorners();
    // Grows to the axis-aligned box around the corners, so a rotated rectangle gets a box larger
    // than itself.
    Vector2 lo(c[0]), hi(c[0]);
    for (const Vector3& p : c) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return UiRect{lo, hi - lo};
}

Vector2 RectTransform::ScreenCenter() const {
    const std::array<Vector3, 4> c = WorldCorners();
    return (Vector2(c[0]) + Vector2(c[1]) + Vector2(c[2]) + Vector2(c[3])) * 0.25f;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    SyncChain();
    return ContainsAsLaidOut(screen);
}

bool RectTransform::ContainsAsLaidOut(const Vector2& screen) const {
    const std::array<Vector3, 4> c = CornersAsLaidOut();
    // Inside a convex quad: on the same side of all four edges, whichever way they wind.
    float sign = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a(c[i]), b(c[(i + 1) % 4]);
        const float side = Cross(b - a, screen - a);
        if (side == 0.0f) continue;  // on an edge's line counts as inside
        if (sign == 0.0f) {
            sign = side;
        } else if ((side > 0.0f) != (sign > 0.0f)) {
            return false;
        }
    }
    // A rectangle scaled to nothing has no area to be inside of.
    const float area = Cross(Vector2(c[1]) - Vector2(c[0]), Vector2(c[3]) - Vector2(c[0]));
    return std::abs(area) > 1e-6f;
}

std::optional<Vector2> RectTransform::ScreenPointToLocal(const Vector2& screen) const {
    SyncChain();
    const Matrix4 m = transform().localToWorldMatrix();
    // Only the plane's x and y axes matter: a rectangle scaled to nothing has no inverse there.
    const Vector2 ax(m[0]), ay(m[1]), origin(m[3]);
    const float det = Cross(ax, ay);
    if (std::abs(det) < 1e-12f || !std::isfinite(det)) return std::nullopt;
    const Vector2 d = screen - origin;
    // Cramer's rule for ax × u + ay × v = d: with ax (2, 0), ay (0, 2) and d (10, 6), det is 4 and
    // the result (5, 3).
    return Vector2(Cross(d, ay) / det, Cross(ax, d) / det);
}

RectTransform& CreateUiObject(Scene& scene, std::string name, Transform* parent) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
