/*
 * Creates, blends and decomposes rotations kept as unit quaternions, with angles in degrees at the
 * interface and radians inside. Degenerate input, such as a zero axis or direction, mostly falls
 * back to the identity. A quaternion and its negation are the same rotation, so the blends and the
 * angle measure handle the sign of the dot product. Euler and eulerAngles form a pair that must
 * share one axis order.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace bd {

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    const Quaternion qx = AngleAxis(xDegrees, Vector3::right());
    const Quaternion qy = AngleAxis(yDegrees, Vector3::up());
    const Quaternion qz = AngleAxis(zDegrees, Vector3::forward());
    // The rightmost factor turns a vector first. eulerAngles is derived from exactly this product,
    // so the order can't change in one place alone.
    return qy * qx * qz;
}

// The axis may have any length. One too short to normalise gives the identity. Half the angle goes
// into the components: 90 degrees about up is (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) {
        return identity();
    }
    // Near opposite directions both the cross product and 1 + d vanish, so the general formula
    // below would have no axis left.
    if (d <= -1.0f + 1e-6f) {
        // Opposite: turn half way round any axis perpendicular to `a`.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // `a` lies along x, so its cross product with right is close to zero. It can't be parallel
        // to up as well, so the second product is usable.
        if (axis.sqrMagnitude() < 1e-6f) {
            axis = Vector3::Cross(Vector3::up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // With an angle t between the vectors, the cross product has length sin t and w is 1 + cos t;
    // normalising turns these into sin and cos of t / 2 without trigonometry. Right to up gives
    // (0, 0, 1, 1), then (0, 0, 0.707, 0.707), a quarter turn about z.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // `up` parallel to `forward`: any right vector will do.
        return FromToRotation(Vector3::forward(), f);
    }
    // The cross product is shorter than 1 when `up` isn't perpendicular to `forward`, hence the
    // normalising. `u` is then a unit vector already, as f and r are perpendicular units.
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f -> quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches pick a component that is well away from zero, since s is four times that
    // component and divides the others. Looking along -z with up +y gives a diagonal of -1, 1, -1:
    // the trace is -1, the y branch is taken, s is 4 and the result is (0, 1, 0, 0), half a turn
    // about y.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float cosTheta = Dot(a, b);
    // Negating b keeps its rotation but puts it on the same side as a, so the blend takes the
    // shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // For nearly equal rotations sinTheta approaches zero and the division below loses precision,
    // so a normalised straight blend stands in. This also catches a dot product rounded above 1,
    // for which acos would give NaN.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Blends along the straight chord and normalises, which is cheaper than Slerp and follows the same
// arc, but not at constant angular speed.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    const float d = std::fabs(Dot(a, b));
    // The absolute dot product keeps the result within 0..180. Near 1 the angle becomes exactly 0,
    // which RotateTowards tests before dividing by it.
    return d >= 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d > 1.0f ? 1.0f : d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    // Turns the limit into a fraction of the whole angle: 30 degrees out of 90 gives t = 1/3. The
    // cap at 1 prevents turning past `to`.
    return Slerp(from, to, std::fmin(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const
{
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-12f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
}

Vector3 Quaternion::eulerAngles() const
{
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const Quaternion q = normalized();
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // With pitch close to 90 degrees up or down, yaw and roll turn about the same axis and can't
    // be told apart. Roll is set to 0 and yaw takes the whole turn; the angles may differ from
    // those given to Euler, but describe nearly the same rotation.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(Mathf::PI / 2.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    // atan2 and asin give signed angles; wrapping turns -90 into 270.
    auto wrap = [](float radians) { return Mathf::Repeat(radians * Mathf::Rad2Deg, 360.0f); };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace bd
