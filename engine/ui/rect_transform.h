#pragma once
// RectTransform: the rectangle of a user-interface object, laid out in its parent's rectangle.
//
// Units are canvas units. A canvas is drawn over the screen; with its scaleFactor at 1 (the default) a
// canvas unit is a screen pixel, origin bottom-left, so the world position of an object under a canvas
// is its place on the screen in pixels.
//
// Layout, per axis:
//   - the anchors are fractions of the parent's rectangle (anchorMin == anchorMax pins the object to a
//     point of the parent, unequal anchors stretch it with the parent);
//   - size = parent size × (anchorMax − anchorMin) + sizeDelta;
//   - the pivot is a fraction of the object's own rectangle; it sits anchoredPosition away from the
//     anchor reference point (the two anchor points mixed by the pivot).
// A canvas's own rectangle is the screen (divided by its scaleFactor). A parent without a RectTransform
// counts as an empty rectangle at its origin.
//
// The object's Transform stays the truth for its pose: the layout writes the pivot's place into the
// transform's local x and y (z is left alone), and the transform's local scale and rotation scale and
// turn the rectangle about its pivot, so tweens on the transform (pop scales, a move to a screen point)
// work on UI objects. A new object whose transform was never placed starts on its anchors
// (anchoredPosition 0). A write to the transform's position is read back as a new anchoredPosition at the
// next layout; a change of the parent's size (a screen resize, new anchors) moves the object so that
// its anchoredPosition holds. Layout runs on every query of a rect transform (its ancestors first) and
// over each canvas before the UI takes the pointer or draws.
#include <array>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class Scene;

/// An axis-aligned rectangle: min is the bottom-left corner.
struct UiRect {
    Vector2 min{0.0f};
    Vector2 size{0.0f};

    [[nodiscard]] Vector2 max() const { return min + size; }
    [[nodiscard]] Vector2 center() const { return min + size * 0.5f; }
    [[nodiscard]] float width() const { return size.x; }
    [[nodiscard]] float height() const { return size.y; }
    [[nodiscard]] bool Contains(const Vector2& point) const {
        return point.x >= min.x && point.y >= min.y && point.x <= min.x + size.x && point.y <= min.y + size.y;
    }
};

class RectTransform : public Component {
public:
    [[nodiscard]] const Vector2& anchorMin() const { return anchorMin_; }
    [[nodiscard]] const Vector2& anchorMax() const { return anchorMax_; }
    [[nodiscard]] const Vector2& pivot() const { return pivot_; }
    [[nodiscard]] const Vector2& sizeDelta() const { return sizeDelta_; }
    /// The pivot's offset from the anchor reference point, as of now (a moved transform included).
    [[nodiscard]] Vector2 anchoredPosition() const;

    void SetAnchorMin(const Vector2& anchor);
    void SetAnchorMax(const Vector2& anchor);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& pivot);
    void SetSizeDelta(const Vector2& sizeDelta);
    void SetAnchoredPosition(const Vector2& position);
    /// Sets sizeDelta so that the size becomes `size` with the current anchors and parent.
    void SetSize(const Vector2& size);

    /// The size in canvas units (before the transform's scale).
    [[nodiscard]] Vector2 size() const;
    /// The rectangle in the object's own space: the pivot is at the origin.
    [[nodiscard]] UiRect rect() const;
    /// The corners in world space (screen pixels under a canvas), with the transform's scale and
    /// rotation: bottom-left, bottom-right, top-right, top-left of the own rectangle.
    [[nodiscard]] std::array<Vector3, 4> WorldCorners() const;
    /// The screen-aligned box around the corners, in screen pixels.
    [[nodiscard]] UiRect ScreenRect() const;
    /// The centre of the rectangle (not the pivot) in screen pixels.
    [[nodiscard]] Vector2 ScreenCenter() const;
    /// Whether a screen point lies on the rectangle as it is drawn (rotation and scale included);
    /// never for a rectangle scaled to nothing.
    [[nodiscard]] bool ContainsScreenPoint(const Vector2& screen) const;
    /// A screen point in the object's own space (pivot at the origin, as rect()); nothing when the
    /// rectangle is scaled to nothing.
    [[nodiscard]] std::optional<Vector2> ScreenPointToLocal(const Vector2& screen) const;

    /// WorldCorners and ContainsScreenPoint as of the last layout, without laying out again: for
    /// graphics and hit tests right after their canvas laid them out.
    [[nodiscard]] std::array<Vector3, 4> CornersAsLaidOut() const;
    [[nodiscard]] bool ContainsAsLaidOut(const Vector2& screen) const;

    /// The outermost canvas above (or on) this object; nullptr when it is under none.
    [[nodiscard]] Canvas* rootCanvas() const;

private:
    friend class Canvas;
    /// Lays this object out in its parent as the parent is now (the parent's own layout is not redone).
    void Sync() const;
    /// Sync of the whole chain, outermost ancestor first.
    void SyncChain() const;
    /// The pivot the layout uses: a canvas's is its centre, whatever was set.
    [[nodiscard]] Vector2 LayoutPivot() const;
    [[nodiscard]] bool IsRootCanvas() const;
    /// The parent's size and pivot; an empty rectangle for a parent without a RectTransform.
    void ParentFrame(Vector2& size, Vector2& pivot) const;
    [[nodiscard]] Vector2 ReferencePoint() const;
    /// The point the anchors and pivot give in a parent of `parentSize` with `parentPivot`.
    [[nodiscard]] Vector2 ReferencePoint(const Vector2& parentSize, const Vector2& parentPivot) const;
    /// Sync, with the parent's size and pivot as ParentFrame gives them already known; then `size`
    /// and `pivot` become this object's own (its children's parent frame). A canvas's walk lays out
    /// each level once this way instead of asking every ancestor again for each object.
    void SyncIn(Vector2& size, Vector2& pivot) const;

    Vector2 anchorMin_{0.5f};
    Vector2 anchorMax_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 sizeDelta_{100.0f};
    // The layout's memory of what it last wrote, to tell a moved transform from a moved parent.
    mutable Vector2 anchored_{0.0f};
    mutable Vector2 writtenLocal_{0.0f};
    mutable Vector2 writtenReference_{0.0f};
    mutable const Transform* syncedParent_ = nullptr;
    mutable bool synced_ = false;
    mutable bool everSynced_ = false;
};

/// A new active object with a RectTransform, last child of `parent` (or a new root).
RectTransform& CreateUiObject(Scene& scene, std::string name, Transform* parent = nullptr);

}  // namespace engine
