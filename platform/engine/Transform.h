#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bd {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent, and the
// hierarchy itself. Every GameObject has exactly one; world values are derived
// from the parent chain on request.
class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    // The parent's child list and the children's parent links hold this object's address, so a
    // copy would not be part of the hierarchy.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p)
    {
        localPosition_ = p;
        Changed();
    }
    void setLocalRotation(Quaternion r)
    {
        localRotation_ = r.normalized();
        Changed();
    }
    void setLocalScale(Vector3 s)
    {
        localScale_ = s;
        Changed();
    }
    void setLocalEulerAngles(Vector3 degrees)
    {
        localRotation_ = Quaternion::Euler(degrees);
        Changed();
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 worldPosition);
    void setRotation(Quaternion worldRotation);
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);

    // The axes come from the rotation alone, so scale does not change their length.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    Matrix4x4 localToWorldMatrix() const;
    // Builds and inverts the whole chain's matrix on each call. To convert many points, keep the
    // result and reuse it while no transform in the chain changes.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Unlike TransformPoint, this ignores position and scale, so a direction keeps its length.
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    void Translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees)
    {
        localRotation_ = (localRotation_ * Quaternion::Euler(eulerDegrees)).normalized();
        Changed();
    }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Re-parents this transform; with `worldPositionStays` the world pose is kept.
    // A parent in another scene moves this object (and its children) to that scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // A bad index throws std::out_of_range. A negative one does too, as the cast makes it a huge
    // number.
    Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    // This is the live list. Re-parenting a child while looping over it changes the list and
    // breaks the loop's iterators, so loop over a copy for that.
    const std::vector<Transform*>& children() const { return children_; }
    // Also accepts a path with slashes, and returns null when nothing matches.
    Transform* Find(std::string_view childName) const;
    bool IsChildOf(const Transform& ancestor) const;

    // A count that moves on with every change to any transform. A pose read when it
    // stood at `count` still holds while ChangedSince(count) is false: neither this
    // transform nor a parent has changed since, so readers that copy poses each step
    // (physics) skip the unmoved ones.
    static std::uint64_t changeCount() { return changes_; }
    bool ChangedSince(std::uint64_t count) const { return HierarchyVersion() > count; }

private:
    friend class GameObject;
    friend class Engine;

    // Each change stamps the transform with the next count. The world values are kept
    // with the newest stamp on the way up the parents when they were worked out, and
    // hold while it is still the newest: a skeleton animating elsewhere leaves them be,
    // and a child reuses its parent's. HierarchyVersion finds that stamp once per change
    // anywhere (changes_), so reading poses many times between changes (physics, the
    // bot, drawing) costs a compare each. Main thread only, as the scenes are.
    void Changed() { changedAt_ = ++changes_; }
    std::uint64_t HierarchyVersion() const
    {
        if (hierarchyAt_ != changes_) {
            const std::uint64_t above = parent_ != nullptr ? parent_->HierarchyVersion() : 0;
            hierarchyVersion_ = above > changedAt_ ? above : changedAt_;
            hierarchyAt_ = changes_;
        }
        return hierarchyVersion_;
    }
    static inline std::uint64_t changes_ = 1;
    std::uint64_t changedAt_ = 1; // changes_ at this transform's last change of its own
    mutable std::uint64_t hierarchyAt_ = 0;      // changes_ when hierarchyVersion_ was found
    mutable std::uint64_t hierarchyVersion_ = 0; // the newest stamp of this transform and its parents
    mutable std::uint64_t worldMatrixAt_ = 0;    // hierarchyVersion_ the cached values below hold for
    mutable std::uint64_t rotationAt_ = 0;
    mutable std::uint64_t scaleAt_ = 0;
    mutable Matrix4x4 worldMatrix_;
    mutable Quaternion rotation_;
    mutable Vector3 lossyScale_;

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    // Children in the order they were attached. Each entry must match that child's parent_, so the
    // two sides have to change together.
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    // Starts at one, because a zero scale would flatten the object and everything below it.
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

} // namespace bd
