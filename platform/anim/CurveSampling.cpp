/*
 * Reads an animation curve at a given time by finding the two keys around it and blending their
 * values. Each Sample overload answers curves with a single key itself and otherwise lets Locate
 * turn the time into a key index and a blend from 0 to 1.
 */
#include "platform/anim/CurveSampling.h"

#include <algorithm>

namespace bd {
namespace {

// Key index `i` and blend `t` so the value lies between keys i and i + 1.
void Locate(const std::vector<float>& times, float time, size_t& i, float& t)
{
    if (times.size() < 2 || time <= times.front()) {
        i = 0;
        t = 0.0f;
        return;
    }
    if (time >= times.back()) {
        // Uses the last pair with blend 1, not the last key with blend 0, so callers can always
        // read key i + 1.
        i = times.size() - 2;
        t = 1.0f;
        return;
    }
    // Finds the first key later than `time`. With keys 0, 1, 3 and time 2 that is index 2, so i =
    // 1 and t = (2 - 1) / 2 = 0.5.
    const auto upper = std::upper_bound(times.begin(), times.end(), time);
    i = static_cast<size_t>(upper - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    t = span > 0.0f ? (time - times[i]) / span : 0.0f;
}

} // namespace

Vector3 Sample(const Vector3Curve& curve, float time)
{
    if (curve.values.size() < 2) {
        return curve.values.front();
    }
    size_t i;
    float t;
    Locate(curve.times, time, i, t);
    return Vector3::Lerp(curve.values[i], curve.values[i + 1], t);
}

Quaternion Sample(const QuaternionCurve& curve, float time)
{
    if (curve.values.size() < 2) {
        return curve.values.front();
    }
    size_t i;
    float t;
    Locate(curve.times, time, i, t);
    return Quaternion::Slerp(curve.values[i], curve.values[i + 1], t);
}

float Sample(const WeightsCurve& curve, int shape, float time)
{
    const auto shapes = static_cast<size_t>(curve.shapeCount);
    const auto s = static_cast<size_t>(shape);
    if (curve.times.size() < 2) {
        return curve.values.empty() ? 0.0f : curve.values[s];
    }
    size_t i;
    float t;
    Locate(curve.times, time, i, t);
    // Weights lie key by key: with 3 shapes, shape 1 of key 2 is at 2 * 3 + 1 = 7.
    const float a = curve.values[i * shapes + s];
    const float b = curve.values[(i + 1) * shapes + s];
    return a + (b - a) * t;
}

} // namespace bd
