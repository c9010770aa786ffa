/*
 * Plain three-float value type with the arithmetic and geometry that the rotation, matrix and
 * navigation code build on. Operators return new vectors except the compound assignments, which
 * change the vector in place. Functions that divide by a length test for tiny or zero lengths
 * first and return a defined fallback, while operator/ leaves that check to its caller.
 */
#pragma once
#include <cmath>

namespace bd {

// A 3D vector in the engine's left-handed, y-up, +z-forward space.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Compares components exactly, so results of different calculations may be unequal through
    // rounding alone.
    constexpr bool operator==(const Vector3&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; compare it with a squared limit, such as 0.01 for a length of 0.1.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const
    {
        const float m = magnitude();
        // Vectors of length 1e-5 or less become zero instead of being blown up from rounding
        // noise. Quaternion's AngleAxis and LookRotation test for this zero to detect a missing
        // direction.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. Right x up is forward and up x forward is right, the
    // order LookRotation uses to build its axes.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t)
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
    {
        const Vector3 delta = target - current;
        const float distance = delta.magnitude();
        // Returning the target itself ends the movement exactly there, without overshoot. The zero
        // test matters for a negative step, where the first condition fails and the division below
        // would be 0 / 0.
        if (distance <= maxDistanceDelta || distance == 0.0f) {
            return target;
        }
        // Moving from the origin towards (10, 0, 0) with a step of 3 gives (3, 0, 0).
        return current + delta / distance * maxDistanceDelta;
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal)
    {
        const float sqr = planeNormal.sqrMagnitude();
        // Dividing by the squared length lets the normal have any length. For v (1, 2, 3) and
        // normal (0, 2, 0) the factor is 4 / 4 = 1, leaving (1, 0, 3). A near-zero normal defines
        // no plane, so v comes back unchanged.
        return sqr < 1e-12f ? v : v - planeNormal * (Dot(v, planeNormal) / sqr);
    }
    // Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to)
    {
        const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        // A zero-length vector has no direction; the angle is then reported as 0, the same as for
        // parallel vectors.
        if (denominator < 1e-15f) {
            return 0.0f;
        }
        float c = Dot(from, to) / denominator;
        // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns
        // NaN.
        c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
        return std::acos(c) * 57.29577951308232f;
    }
};

// Allows the scalar on the left, which a member operator can't provide.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

} // namespace bd
