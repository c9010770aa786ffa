#pragma once
#include "platform/render/AnimationClip.h"

namespace bd {

// Linear sampling of a clip's curves at `time` seconds (clamped to the keys); rotations
// slerp. The curve must not be empty. Binary search, no allocation.
Vector3 Sample(const Vector3Curve& curve, float time);
Quaternion Sample(const QuaternionCurve& curve, float time);
// Weight of shape `shape` (0..100).
float Sample(const WeightsCurve& curve, int shape, float time);

} // namespace bd
