/*
 * Builds affine transforms and OpenGL-style projections, then combines, applies and inverts them.
 * Most builders start from the default identity and change only the entries that differ. Points
 * are column vectors, so in A * B the right-hand matrix acts first. Direct access is
 * m[column][row] while set takes row then column, so the same entry appears with its indices
 * swapped between methods.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace bd {

Matrix4x4 Matrix4x4::Zero()
{
    // A default matrix is the identity, so the ones on its diagonal must be cleared too.
    Matrix4x4 r;
    for (auto& column : r.m) {
        for (float& v : column) {
            v = 0.0f;
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t)
{
    Matrix4x4 r;
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q)
{
    // The formulas below hold only for a unit quaternion; any other length would mix scaling into
    // the rotation.
    q = q.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // For 90 degrees about y, yy and wy are both 0.5: entry (0, 0) becomes 0 and (0, 2) becomes 1,
    // so +z turns to +x.
    r.set(0, 0, 1 - 2 * (yy + zz));
    r.set(0, 1, 2 * (xy - wz));
    r.set(0, 2, 2 * (xz + wy));
    r.set(1, 0, 2 * (xy + wz));
    r.set(1, 1, 1 - 2 * (xx + zz));
    r.set(1, 2, 2 * (yz - wx));
    r.set(2, 0, 2 * (xz - wy));
    r.set(2, 1, 2 * (yz + wx));
    r.set(2, 2, 1 - 2 * (xx + yy));
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s)
{
    Matrix4x4 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    r.m[2][2] = s.z;
    return r;
}

// Gives the same transform as Translate(t) * Rotate(q) * Scale(s) without the two matrix products.
// Scaling the rotation's columns applies the scale along the local axes first, and the translation
// stays unscaled.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s)
{
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.m[0][row] *= s.x;
        r.m[1][row] *= s.y;
        r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x;
    r.m[3][1] = t.y;
    r.m[3][2] = t.z;
    return r;
}

// The planes are positive distances along -z and must differ; aspect must not be zero. With zNear
// 1 and zFar 3 the depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 =
// 1.
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r = Zero();
    r.set(0, 0, f / aspect);
    r.set(1, 1, f);
    r.set(2, 2, (zFar + zNear) / (zNear - zFar));
    r.set(2, 3, 2.0f * zFar * zNear / (zNear - zFar));
    // Puts -z into w, so the later divide by w makes distant points smaller.
    r.set(3, 2, -1.0f);
    return r;
}

// Maps each pair of bounds to -1 and 1, so the two bounds of a pair must differ. With left 0 and
// right 800, x = 800 gives 2 - 1 = 1. The last row stays that of the identity, so w remains 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4 r;
    r.set(0, 0, 2.0f / (right - left));
    r.set(1, 1, 2.0f / (top - bottom));
    r.set(2, 2, -2.0f / (zFar - zNear));
    r.set(0, 3, -(right + left) / (right - left));
    r.set(1, 3, -(top + bottom) / (top - bottom));
    r.set(2, 3, -(zFar + zNear) / (zFar - zNear));
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r = Zero();
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Column c of the result is this matrix applied to column c of `o`.
                sum += m[k][row] * o.m[c][k];
            }
            r.m[c][row] = sum;
        }
    }
    return r;
}


Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    const Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // A w of zero has no finite point, so the coordinates are returned undivided instead of as
    // infinities.
    const float w = r.w != 0.0f ? r.w : 1.0f;
    return {r.x / w, r.y / w, r.z / w};
}


// The result keeps any scale in the matrix, so a unit vector may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            r.m[c][row] = m[row][c];
        }
    }
    return r;
}

// Computes the adjugate, whose entries are already transposed cofactors, and divides it by the
// determinant. A singular matrix yields the zero matrix, which callers must check for themselves.
Matrix4x4 Matrix4x4::inverse() const
{
    // Cofactor expansion on the flat column-major array.
    const float* a = data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing cofactors from above. Scale (2, 4, 5) has inv[0] =
    // 20 and det = 40, so the first entry ends as 0.5.
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r = Zero();
    // The test is exact because small determinants can be valid: a uniform scale of 0.001 has one
    // near 1e-9.
    if (det == 0.0f) {
        return r;
    }
    const float invDet = 1.0f / det;
    float* out = &r.m[0][0];
    for (int i = 0; i < 16; ++i) {
        out[i] = inv[i] * invDet;
    }
    return r;
}

// Exact comparison without tolerance: matrices equal in theory may differ by rounding, and one
// holding a NaN does not even equal itself.
bool Matrix4x4::operator==(const Matrix4x4& o) const
{
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            if (m[c][row] != o.m[c][row]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace bd
