/*
 * Derives world poses from local ones through the parent chain, and moves objects within the
 * hierarchy. World reads recurse through the parents and cache their result under
 * HierarchyVersion, the newest change stamp on the chain. World setters convert into the parent's
 * space, store only local values and call Changed, which outdates the caches of this transform and
 * its descendants. SetParent uses both directions and keeps the child lists and the scene's root
 * list in step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace bd {

Vector3 Transform::position() const
{
    return parent_ != nullptr ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const
{
    if (parent_ == nullptr) {
        return localRotation_;
    }
    const std::uint64_t version = HierarchyVersion();
    // Stamps start at 1 and rotationAt_ at 0, so the first read computes. With an own stamp of 5
    // and a parent's of 9 the result is kept under 9, until a newer stamp appears on the chain.
    if (rotationAt_ != version) {
        rotation_ = (parent_->rotation() * localRotation_).normalized();
        rotationAt_ = version;
    }
    return rotation_;
}

Vector3 Transform::lossyScale() const
{
    if (parent_ == nullptr) {
        return localScale_;
    }
    const std::uint64_t version = HierarchyVersion();
    if (scaleAt_ != version) {
        // A per-axis product that leaves rotation out: parent 2 and local 3 give 6.
        lossyScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
        scaleAt_ = version;
    }
    return lossyScale_;
}

void Transform::setPosition(Vector3 worldPosition)
{
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
    Changed();
}

void Transform::setRotation(Quaternion worldRotation)
{
    localRotation_ = parent_ != nullptr ? (Quaternion::Inverse(parent_->rotation()) * worldRotation).normalized()
                                        : worldRotation.normalized();
    Changed();
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation)
{
    setPosition(worldPosition);
    setRotation(worldRotation);
}

Matrix4x4 Transform::localToWorldMatrix() const
{
    const std::uint64_t version = HierarchyVersion();
    if (worldMatrixAt_ != version) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        worldMatrix_ = parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
        worldMatrixAt_ = version;
    }
    return worldMatrix_;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    return worldToLocalMatrix().MultiplyPoint3x4(world);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp)
{
    const Vector3 direction = worldTarget - position();
    // Within about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) {
        return;
    }
    setRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() == head) {
            if (slash == std::string_view::npos) {
                return child;
            }
            // For "Arm/Hand" each child named Arm is searched for Hand, so a second Arm is tried
            // when the first has none.
            if (Transform* found = child->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->gameObject_->isDestroyed()) {
        Debug::LogError("Transform::SetParent: '" + gameObject_->name() + "' cannot become a child of '" +
                        parent->gameObject().name() + "', which has been destroyed.");
        return;
    }
    // IsChildOf counts the transform itself, so this also refuses self-parenting. A cycle would
    // leave the upward walks without an end.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Debug::LogError("Transform::SetParent: '" + gameObject_->name() + "' cannot become a child of '" +
                        parent->gameObject().name() + "', which is inside its own hierarchy.");
        return;
    }
    // Read before the links change, since all three are derived through the old parent_.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    } else {
        gameObject_->scene().RemoveRoot(*gameObject_);
    }
    if (parent == nullptr) {
        gameObject_->scene().AddRoot(*gameObject_);
    }
    parent_ = parent;
    // Needed though no local value changed: with own stamp 9, old parent 5 and new parent 7, the
    // version would stay 9 and poses cached under the old parent would be reused.
    Changed();
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    Scene::StructureChanged(); // the searches meet it elsewhere now
    if (worldPositionStays) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        if (parent_ != nullptr) {
            const Vector3 ps = parent_->lossyScale();
            // World 6 under parent 2 gives local 3; where the parent's axis is 0, the world value
            // is stored undivided.
            auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
            localScale_ = {divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
        // The scale was written directly, after setRotation's stamp, so it needs its own.
        Changed();
    }
    if (parent_ != nullptr && &parent_->gameObject().scene() != &gameObject_->scene()) {
        Engine::current().MoveToScene(*gameObject_, parent_->gameObject().scene());
    }
    gameObject_->RefreshHierarchyActivity();
}

} // namespace bd
