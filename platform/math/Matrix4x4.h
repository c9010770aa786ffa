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
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;       // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;    // affine
    Vector3 MultiplyVector(Vector3 v) const;      // no translation
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    bool operator==(const Matrix4x4& o) const;
};

} // namespace bd
