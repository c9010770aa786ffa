/*
 * Derives projection and view matrices from a camera's fields and its object's transform, then
 * maps points between world, viewport and screen and builds rays with them. An override, while
 * set, replaces the derived aspect or matrix in these calculations. The view matrix and the
 * inverted view-projection are cached in mutable members, so const calls can write to the camera
 * and must not run on two threads at once. Enabling and disabling keep the registry that main()
 * searches up to date.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"

namespace bd {
namespace {

Vector3 Unproject(const Matrix4x4& inverseProjection, float x, float y, float z)
{
    return inverseProjection.MultiplyPoint({x, y, z});
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

} // namespace

// Runs even if OnDisable already removed the camera, so the registry is told before the pointer
// dies.
Camera::~Camera() { RenderRegistry::Remove(this); }

void Camera::OnEnable() { RenderRegistry::Add(this); }
void Camera::OnDisable() { RenderRegistry::Remove(this); }

Camera* Camera::main()
{
    for (Camera* camera : RenderRegistry::cameras()) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

int Camera::allCamerasCount() { return static_cast<int>(RenderRegistry::cameras().size()); }

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const
{
    if (aspectOverride_) {
        return *aspectOverride_;
    }
    // A 1920x1080 target with a rect of width 0.5 and height 1 gives 960 / 1080, about 0.89. The
    // target height and rect.height must not be zero.
    return static_cast<float>(pixelWidth()) * rect.width / (static_cast<float>(pixelHeight()) * rect.height);
}

Matrix4x4 Camera::projectionMatrix() const
{
    if (projectionOverride_) {
        return *projectionOverride_;
    }
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    if (worldToCameraOverride_) {
        return *worldToCameraOverride_;
    }
    const Transform& t = transform();
    // Transform changes are told by a count, so the inverse is worked out again only after the
    // pose moved.
    if (poseReadAt_ == 0 || t.ChangedSince(poseReadAt_)) {
        // Unit scale keeps the object's own scale from stretching the view.
        const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
        // Flipping z after the inverse turns the object's +z into view -z: a point 5 units ahead
        // gets view z -5.
        worldToCamera_ = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.inverse();
        poseReadAt_ = Transform::changeCount();
    }
    return worldToCamera_;
}

Matrix4x4 Camera::cullingMatrix() const
{
    return projectionMatrix() * worldToCameraMatrix();
}

Matrix4x4 Camera::CalculateObliqueMatrix(Vector4 plane) const
{
    // Lengyel's oblique near plane: the corner of the view volume opposite the plane
    // stays put, the near plane becomes `plane`.
    Matrix4x4 p = projectionMatrix();
    // p maps q to (±1 or 0, ±1 or 0, 1, 1), so q has clip w 1.
    const Vector4 q = p.inverse() * Vector4{Sign(plane.x), Sign(plane.y), 1.0f, 1.0f};
    const float dot = plane.x * q.x + plane.y * q.y + plane.z * q.z + plane.w * q.w;
    // The plane passes through q, so no finite scale exists; the ordinary projection is returned.
    if (std::fabs(dot) < 1e-12f) {
        return p;
    }
    // Scaled this way, plane.q is 2 and the new clip z at q is 2 - 1 = 1, still on the far side.
    // Points on the plane get z = -w, which is the near plane.
    const float scale = 2.0f / dot;
    p.set(2, 0, plane.x * scale - p.get(3, 0));
    p.set(2, 1, plane.y * scale - p.get(3, 1));
    p.set(2, 2, plane.z * scale - p.get(3, 2));
    p.set(2, 3, plane.w * scale - p.get(3, 3));
    return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    // Keeps a point level with the eye from dividing by zero. Behind a perspective camera w is
    // negative, so x and y come out mirrored; the returned z is negative there too.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (clip.y / w + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), -view.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    const Matrix4x4 inverseProjection = projectionMatrix().inverse();
    const float x = viewport.x * 2.0f - 1.0f;
    const float y = viewport.y * 2.0f - 1.0f;
    // Near and far points of the same pixel in view space; the wanted point lies on
    // the line between them at view depth viewport.z.
    const Vector3 nearView = Unproject(inverseProjection, x, y, -1.0f);
    const Vector3 farView = Unproject(inverseProjection, x, y, 1.0f);
    const float span = farView.z - nearView.z;
    // With planes at 0.3 and 1000 and a wanted depth of 10, t is (-10 + 0.3) / -999.7, about
    // 0.0097. It is not clamped, so depths outside the planes extrapolate.
    const float t = std::fabs(span) > 1e-12f ? (-viewport.z - nearView.z) / span : 0.0f;
    const Vector3 view = nearView + (farView - nearView) * t;
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
    const Matrix4x4 viewProjection = projectionMatrix() * worldToCameraMatrix();
    // Comparing the matrix itself catches a change from a field, an override or the transform
    // alike; inverted_ covers the first call, when nothing is stored yet.
    if (!inverted_ || !(viewProjection == viewProjection_)) {
        viewProjection_ = viewProjection;
        inverseViewProjection_ = viewProjection.inverse();
        inverted_ = true;
    }
    const Matrix4x4& inverseViewProjection = inverseViewProjection_;
    const float x = viewport.x * 2.0f - 1.0f;
    const float y = viewport.y * 2.0f - 1.0f;
    const Vector3 nearPoint = inverseViewProjection.MultiplyPoint({x, y, -1.0f});
    const Vector3 farPoint = inverseViewProjection.MultiplyPoint({x, y, 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() { SceneRenderer::RenderCamera(*this); }

} // namespace bd
