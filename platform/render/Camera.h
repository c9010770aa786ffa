#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/render/RenderTexture.h"

namespace bd {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A part of a camera's target as fractions of its width and height, from the bottom-left.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;

    bool whole() const { return x == 0.0f && y == 0.0f && width == 1.0f && height == 1.0f; }
};

// A view into the scene. While enabled on an active object, it draws every frame, in
// order of `depth` (low first), the renderers whose layer bit is in `cullingMask`,
// onto the screen or into `targetTexture`. A disabled camera draws only when Render()
// is called (reflection cameras). Screen coordinates are pixels from the bottom-left;
// the view looks down the object's +z. Both matrices can be overridden and reset.
class Camera final : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height, world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color::Hex(0x314D79);
    std::uint32_t cullingMask = 0xFFFFFFFFu; // bit n = layer n
    float depth = 0.0f;
    std::shared_ptr<RenderTexture> targetTexture;
    // Where in the target the camera draws (and clears); its view is stretched over that
    // part. Screen points and pixelWidth/pixelHeight still span the whole target.
    ViewportRect rect;

    // The main camera: the first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static int allCamerasCount();

    // Width over height of the camera's part of the target (texture or screen), unless set.
    float aspect() const;
    void setAspect(float aspect) { aspectOverride_ = aspect; }
    void ResetAspect() { aspectOverride_.reset(); }
    int pixelWidth() const;
    int pixelHeight() const;

    // GL-style projection (view space looks down -z, depth to -1..1) from the fields, unless set.
    Matrix4x4 projectionMatrix() const;
    void setProjectionMatrix(const Matrix4x4& m) { projectionOverride_ = m; }
    void ResetProjectionMatrix() { projectionOverride_.reset(); }
    // World to view space (right-handed, looking down -z) from the transform, unless set.
    Matrix4x4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const Matrix4x4& m) { worldToCameraOverride_ = m; }
    void ResetWorldToCameraMatrix() { worldToCameraOverride_.reset(); }
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }
    // What the renderers' bounds are culled against: projection x world-to-camera.
    Matrix4x4 cullingMatrix() const;
    // The projection with its near plane replaced by `clipPlane` (view space, (n, d) with
    // n.p + d = 0); what a planar mirror clips with.
    Matrix4x4 CalculateObliqueMatrix(Vector4 clipPlane) const;

    // z of the result: distance in front of the camera in world units.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z of the input: distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Draws this camera now (renderer callbacks included), enabled or not.
    void Render();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<float> aspectOverride_;
    std::optional<Matrix4x4> projectionOverride_;
    std::optional<Matrix4x4> worldToCameraOverride_;
    // The last world-to-camera matrix worked out, and the transform change count its pose
    // was read at (0: none yet), so a frame's many screen points invert it once.
    mutable std::uint64_t poseReadAt_ = 0;
    mutable Matrix4x4 worldToCamera_;
    // The last view-projection inverted for rays, and its inverse.
    mutable Matrix4x4 viewProjection_;
    mutable Matrix4x4 inverseViewProjection_;
    mutable bool inverted_ = false;
};

} // namespace bd
