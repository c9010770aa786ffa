#pragma once
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bd {

// Keyframes of one property, sampled linearly between keys (slerp for rotations).
// `times` are seconds from the clip's start, ascending; `values` has one entry per time.
struct Vector3Curve {
    std::vector<float> times;
    std::vector<Vector3> values;
    bool empty() const { return times.empty(); }
};

struct QuaternionCurve {
    std::vector<float> times;
    std::vector<Quaternion> values;
    bool empty() const { return times.empty(); }
};

// Blend-shape weights (0..100) of one mesh: `values` holds `shapeCount` weights per time.
struct WeightsCurve {
    std::vector<float> times;
    std::vector<float> values;
    int shapeCount = 0;
    bool empty() const { return times.empty(); }
};

// The animated local transform of one node, found by its path of node names below the
// model's root ("Armature/Hips/Spine"). An empty curve leaves that property alone.
struct AnimationChannel {
    std::string targetPath;
    Vector3Curve position;
    QuaternionCurve rotation;
    Vector3Curve scale;
    WeightsCurve weights;
};

// One named clip of a model (idle, walk, sit down...), as the model loader reads it from
// a glTF animation. Plain data: the animator samples it, nothing here runs per frame.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    std::vector<AnimationChannel> channels;
};

} // namespace bd
