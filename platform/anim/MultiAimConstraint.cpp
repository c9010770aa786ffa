/*
 * Turns a bone towards the weighted mean position of its sources, on top of the pose it was given.
 * LateUpdate first takes its own earlier turn back out, then finds the target, caps and blends the
 * turn, and remembers the result so that it can recognise it on the next call.
 */
#include "platform/anim/MultiAimConstraint.h"

#include <algorithm>

#include "platform/engine/Transform.h"

namespace bd {

void MultiAimConstraint::setWeight(float weight) { weight_ = std::clamp(weight, 0.0f, 1.0f); }

void MultiAimConstraint::SetSourceWeight(int index, float weight)
{
    if (index >= 0 && index < sourceCount()) {
        sources[static_cast<size_t>(index)].weight = std::clamp(weight, 0.0f, 1.0f);
    }
}

float MultiAimConstraint::GetSourceWeight(int index) const
{
    return index >= 0 && index < sourceCount() ? sources[static_cast<size_t>(index)].weight : 0.0f;
}

void MultiAimConstraint::LateUpdate()
{
    if (constrainedObject == nullptr) {
        return;
    }
    Transform& bone = *constrainedObject;
    const Quaternion local = bone.localRotation();
    if (!wrote_ || !(local == writtenLocal_)) {
        animatedLocal_ = local; // the animator (or a script) set a fresh pose
    }
    // Restored ahead of the early returns, so a zero weight or a lack of sources shows the plain
    // animated pose.
    bone.setLocalRotation(animatedLocal_);
    wrote_ = false;

    Vector3 target{};
    float total = 0.0f;
    for (const Source& source : sources) {
        if (source.transform != nullptr && source.weight > 0.0f) {
            target += source.transform->position() * source.weight;
            total += source.weight;
        }
    }
    if (weight_ <= 0.0f || total <= 0.0f) {
        return;
    }
    // Only the ratio of the weights matters here: two sources at 0.5 give the same midpoint as two
    // at 1.
    target = target / total;
    const Quaternion animated = bone.rotation();
    const Vector3 aim = animated * aimAxis;
    const Vector3 wanted = target - bone.position();
    if (wanted.sqrMagnitude() < 1e-8f || aim.sqrMagnitude() < 1e-8f) {
        return;
    }
    const Quaternion full = Quaternion::FromToRotation(aim, wanted);
    // The cap comes before the blend: a target 100 degrees away, with maxAngle 70 and weight 0.5,
    // turns the bone by 35 degrees.
    const Quaternion limited = Quaternion::RotateTowards(Quaternion::identity(), full, maxAngle);
    const Quaternion turn = Quaternion::Slerp(Quaternion::identity(), limited, weight_);
    bone.setRotation(turn * animated);
    writtenLocal_ = bone.localRotation();
    wrote_ = true;
}

} // namespace bd
