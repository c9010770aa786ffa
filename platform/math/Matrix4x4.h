#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace bd {

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// A 4x4 matrix stored column-major (m[column][row]), the layout OpenGL takes as is.
// Points are column vectors: world = M * local.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 Zero();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // OpenGL-style projection for a view space looking down -z, depth to [-1, 1].
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    float get(int row, int column) const { return m[column][row]; }
    void set(int row, int column, float value) { m[column][row] = value; }
    const float* data() const { return &m[0][0]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // Inline: the paint and the bot take thousands of points through one matrix a frame.
    Vector4 operator*(Vector4 v) const
    {
        return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
                m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
                m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
                m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
    }
    Vector3 MultiplyPoint(Vector3 p) const;       // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const // affine
    {
        return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
                m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
    }
    Vector3 MultiplyVector(Vector3 v) const;      // no translation
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool operator==(const Matrix4x4& o) const;
};

} // namespace bd
