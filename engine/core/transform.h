#pragma once
// Transform: the pose of a GameObject relative to its parent, and its place in the object tree.
// Units are metres and degrees (see engine/math/math.h for the axis and Euler conventions).
// World values are computed from the chain of parents on every call; nothing is cached, so a
// parent's move is seen at once by every descendant. Every change of a local pose or of a parent
// advances the `version()` of the transform and of all its descendants, so that whoever keeps
// something computed from a world pose (the physics world its bodies' poses) can tell that it still
// holds without walking the chain.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    /// The owning object's life token: a Ref<Transform> turns null with its object.
    [[nodiscard]] const LifeToken& lifeToken() const;

    [[nodiscard]] const Vector3& localPosition() const { return localPosition_; }
    [[nodiscard]] const Quaternion& localRotation() const { return localRotation_; }
    [[nodiscard]] const Vector3& localScale() const { return localScale_; }
    [[nodiscard]] Vector3 localEulerAngles() const { return QuaternionToEuler(localRotation_); }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] Vector3 eulerAngles() const { return QuaternionToEuler(rotation()); }
    /// The world scale as far as a scale can be read off a matrix (exact without skew).
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPosition(const Vector3& worldPosition);
    void SetRotation(const Quaternion& worldRotation);
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    void SetPositionAndRotation(const Vector3& worldPosition, const Quaternion& worldRotation);

    [[nodiscard]] Matrix4 localMatrix() const {
        return ComposeTrs(localPosition_, localRotation_, localScale_);
    }
    [[nodiscard]] Matrix4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    [[nodiscard]] Vector3 TransformPoint(const Vector3& localPoint) const;
    [[nodiscard]] Vector3 InverseTransformPoint(const Vector3& worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(const Vector3& localDirection) const;
    [[nodiscard]] Vector3 forward() const { return TransformDirection({0, 0, -1}); }
    [[nodiscard]] Vector3 right() const { return TransformDirection({1, 0, 0}); }
    [[nodiscard]] Vector3 up() const { return TransformDirection({0, 1, 0}); }

    [[nodiscard]] Transform* parent() const { return parent_; }
    [[nodiscard]] Transform& root();
    /// Moves this transform under `parent` (nullptr: to the scene's root), as its last child.
    /// With worldPositionStays the world pose is kept and the local pose recomputed; without it the
    /// local pose is kept and the object moves with its new parent. Making an object its own
    /// ancestor is refused (returns false, logs an error).
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index` in order; nullptr when out of range.
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// A direct child by name, or a path of names separated by '/'; nullptr when absent.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    /// Changes whenever the world pose may have changed: a local pose set to another value, here or on
    /// a parent, or a new parent. Equal versions mean an equal world pose.
    [[nodiscard]] uint64_t version() const { return version_; }

private:
    friend class Scene;
    void AttachChild(Transform& child, int index = -1);
    void DetachChild(Transform& child);
    /// Advances the version of this transform and of every descendant.
    void Changed();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    uint64_t version_ = 1;
};

}  // namespace engine
