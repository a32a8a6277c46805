/*
 * Keeps each object's local position, rotation and scale and derives world values on demand by
 * walking the parent chain, so no world matrix is stored here to go stale. The setters compare
 * first, write the local value, then bump a version number down the whole subtree. World setters
 * convert through the parent and end in the local ones. Reparenting goes through the scene, while
 * the child lists themselves are edited by the attach, detach and sibling methods at the end.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

const LifeToken& Transform::lifeToken() const {
    return owner_->lifeToken();
}

namespace {

// Bit for bit, so that -0 over 0 (or a NaN over itself) is still a change to keep.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::SetLocalPosition(const Vector3& position) {
    if (SameBits(position, localPosition_)) return;
    localPosition_ = position;
    Changed();
}

// Normalized before comparing, so a scaled copy of the same rotation usually counts as no change.
// InverseTransformPoint relies on the unit length.
void Transform::SetLocalRotation(const Quaternion& rotation) {
    const Quaternion normalized = glm::normalize(rotation);
    if (SameBits(normalized, localRotation_)) return;
    localRotation_ = normalized;
    Changed();
}

void Transform::SetLocalScale(const Vector3& scale) {
    if (SameBits(scale, localScale_)) return;
    localScale_ = scale;
    Changed();
}

// Descendants are bumped too, because their world pose depends on this one; the cost grows with
// the subtree.
void Transform::Changed() {
    ++version_;
    for (Transform* child : children_) child->Changed();
}

Matrix4 Transform::localToWorldMatrix() const {
    Matrix4 m = localMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

// Multiplies the rotations alone, so scale, even a mirrored or zero one, never enters the result.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return glm::normalize(q);
}

// Takes the world rotation out of the matrix and reads the diagonal; any shear left off it is
// dropped. A child turned 90 degrees about z under a parent scaled (2, 1, 1) reports (1, 2, 1).
Vector3 Transform::lossyScale() const {
    const Matrix4 m = localToWorldMatrix();
    const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(rotation())) * glm::mat3(m);
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

void Transform::SetPosition(const Vector3& worldPosition) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

Vector3 Transform::TransformPoint(const Vector3& localPoint) const {
    return Vector3(localToWorldMatrix() * Vector4(localPoint, 1.0f));
}

namespace {

/// Divides by a scale, taking an axis scaled to nothing to 0 (the point collapses onto it).
Vector3 Unscale(const Vector3& v, const Vector3& scale) {
    return {scale.x != 0.0f ? v.x / scale.x : 0.0f, scale.y != 0.0f ? v.y / scale.y : 0.0f,
            scale.z != 0.0f ? v.z / scale.z : 0.0f};
}

}  // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    // Undo each translation-rotation-scale from the root down; unlike inverting the matrix this stays
    // finite under a parent scaled to zero on an axis (a pop tween's first frame).
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    // The conjugate equals the inverse for a unit quaternion. With local position x = 1, scale 2
    // and no rotation, 5 in the parent's space becomes (5 - 1) / 2 = 2.
    return Unscale(glm::conjugate(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& localDirection) const {
    return rotation() * localDirection;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return true;
    // A cycle would leave every walk up the parents without an end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("cannot put '{}' under its own descendant '{}'", gameObject().name(),
                   newParent->gameObject().name());
        return false;
    }
    // Read before the move, since these values are computed through the current parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    gameObject().scene().Reparent(*this, newParent);
    if (worldPositionStays) {
        SetPositionAndRotation(worldPos, worldRot);
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // World scale 2 under a parent scale of 4 gives local 0.5; on an axis where the parent is
        // 0, the world value is kept to avoid dividing by it.
        SetLocalScale(Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // Comes after the pose is restored, as the new parent can change whether the object is active
    // in the hierarchy.
    gameObject().scene().OnActiveChanged(gameObject());
    return true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().scene().RootIndex(*this);
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The index counts the siblings without this one: among three children, 5 is clamped to 2, the
// last place. A root stays where it is.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// Takes the first child matching each name and never backtracks: with two children "a", "a/b"
// fails if just the second holds "b". An empty path gives nullptr, and "a/" finds "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->gameObject().name() == head) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

// A negative or too large index appends. The old parent's list is not touched, so the child must
// be detached from it first.
void Transform::AttachChild(Transform& child, int index) {
    child.parent_ = this;
    child.Changed();
    if (index < 0 || index >= childCount())
        children_.push_back(&child);
    else
        children_.insert(children_.begin() + index, &child);
}

void Transform::DetachChild(Transform& child) {
    std::erase(children_, &child);
    child.parent_ = nullptr;
    child.Changed();
}

}  // namespace engine
