#include "camera/MirrorReflection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/FlareLayer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Skybox.h"
#include "platform/render/ViewVolume.h"

namespace bd {
namespace {

constexpr std::string_view kReflectionTex = "_ReflectionTex";
constexpr std::string_view kProjMatrix = "_ProjMatrix";

// Puts the class-wide flag and the raster state back however the nested render ends.
class ReflectionPassScope {
public:
    // The light count is saved in the initialiser list, before the body can set it to 0, so the
    // destructor has the real value to restore.
    ReflectionPassScope(bool& inside, bool dimLights) : inside_(inside), pixelLights_(RenderSettings::pixelLightCount)
    {
        inside_ = true;
        if (dimLights) {
            RenderSettings::pixelLightCount = 0;
        }
    }
    ~ReflectionPassScope()
    {
        // Culling goes back to false, not to a saved value, so a pass must begin with normal
        // culling.
        RenderSettings::invertCulling = false;
        RenderSettings::pixelLightCount = pixelLights_;
        inside_ = false;
    }
    ReflectionPassScope(const ReflectionPassScope&) = delete;
    ReflectionPassScope& operator=(const ReflectionPassScope&) = delete;

private:
    bool& inside_;
    int pixelLights_;
};

// Where the reflection goes: the part of the main camera's screen the glass covers, widened
// to whole pixels and one pixel more on every side (so the glass's edge pixels filter between
// texels drawn this frame), drawn into the texture's corner one texel per pixel. On that grid
// every glass pixel samples a texel's centre: as sharp as the screen allows, with a quarter of
// the texels (and shaded pixels) of a texture twice as dense. Where the texture is too small
// for that, the rectangle is squeezed into the whole texture, still with a texel's margin.
struct GlassView {
    Matrix4x4 window = Matrix4x4::identity(); // the framed glass's clip rectangle to the whole clip square
    ViewportRect corner;                       // the texture's part that square is drawn into
};

// One axis of the framing: the clip span [low, high] of a view `pixels` wide widened to the
// pixel grid, or squeezed into `texels` when it does not fit; the framed span and its texels.
struct FramedSpan {
    float low = -1.0f, high = 1.0f;
    int texels = 1;
};

FramedSpan FrameSpan(float low, float high, int pixels, int texels)
{
    const float perPixel = 2.0f / static_cast<float>(pixels);
    const float firstPixel = std::floor((low + 1.0f) / perPixel) - 1.0f;
    const float endPixel = std::ceil((high + 1.0f) / perPixel) + 1.0f;
    const int covered = static_cast<int>(endPixel - firstPixel);
    if (covered <= texels) {
        return {firstPixel * perPixel - 1.0f, endPixel * perPixel - 1.0f, covered};
    }
    const float margin = (high - low) / static_cast<float>(texels - 2);
    return {low - margin, high + margin, texels};
}

// The whole view in the whole texture when the glass's box is unknown or covers next to
// nothing of the screen, or the texture is too small to spare a margin.
GlassView FitGlass(const Renderer& glass, const Camera& viewer, const RenderTexture& texture)
{
    const Mesh* mesh = glass.kind() == RendererKind::Mesh ? static_cast<const MeshRenderer&>(glass).mesh() : nullptr;
    if (mesh == nullptr || texture.width() < 3 || texture.height() < 3 || viewer.pixelWidth() < 1 ||
        viewer.pixelHeight() < 1) {
        return {};
    }
    const Matrix4x4 toClip = viewer.projectionMatrix() * viewer.worldToCameraMatrix() * glass.transform().localToWorldMatrix();
    ClipRect rect;
    if (!ProjectBox(toClip, mesh->bounds(), rect) || rect.highX - rect.lowX < 1e-4f || rect.highY - rect.lowY < 1e-4f) {
        return {};
    }
    const FramedSpan across = FrameSpan(rect.lowX, rect.highX, viewer.pixelWidth(), texture.width());
    const FramedSpan up = FrameSpan(rect.lowY, rect.highY, viewer.pixelHeight(), texture.height());
    const ClipRect framed{across.low, up.low, across.high, up.high};
    return {ClipRectWindow(framed), {0.0f, 0.0f, static_cast<float>(across.texels) / static_cast<float>(texture.width()),
                                     static_cast<float>(up.texels) / static_cast<float>(texture.height())}};
}

} // namespace

Matrix4x4 MirrorReflection::CalculateReflectionMatrix(Vector4 plane)
{
    // The plane is normal (a, b, c) and distance d, and the normal must have length 1 or the
    // result is no true reflection. For the plane y = 2, which is (0, 1, 0, -2), the second row
    // becomes (0, -1, 0, 4), so a point at y = 5 goes to -1.
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    Matrix4x4 r;
    r.set(0, 0, 1.0f - 2.0f * a * a);
    r.set(0, 1, -2.0f * a * b);
    r.set(0, 2, -2.0f * a * c);
    r.set(0, 3, -2.0f * a * d);
    r.set(1, 0, -2.0f * b * a);
    r.set(1, 1, 1.0f - 2.0f * b * b);
    r.set(1, 2, -2.0f * b * c);
    r.set(1, 3, -2.0f * b * d);
    r.set(2, 0, -2.0f * c * a);
    r.set(2, 1, -2.0f * c * b);
    r.set(2, 2, 1.0f - 2.0f * c * c);
    r.set(2, 3, -2.0f * c * d);
    r.set(3, 0, 0.0f);
    r.set(3, 1, 0.0f);
    r.set(3, 2, 0.0f);
    r.set(3, 3, 1.0f);
    return r;
}

Vector4 MirrorReflection::CameraSpacePlane(const Camera& camera, Vector3 position, Vector3 normal, float sideSign) const
{
    const Vector3 offsetPosition = position + normal * m_ClipPlaneOffset;
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const Vector3 point = view.MultiplyPoint3x4(offsetPosition);
    const Vector3 facing = view.MultiplyVector(normal).normalized() * sideSign;
    // The last component makes the plane equation zero at the offset point; sideSign chooses which
    // side counts as the front.
    return {facing.x, facing.y, facing.z, -Vector3::Dot(point, facing)};
}

void MirrorReflection::OnWillRenderObject(Camera& camera)
{
    Renderer* glass = GetComponent<Renderer>();
    if (!enabled() || glass == nullptr || glass->material() == nullptr || !glass->enabled()) {
        return;
    }
    // The reflection is made for the camera drawing the glass now: made for the main camera,
    // another camera (the register's) showed the main view's reflection, torn into streaks.
    Camera* viewer = &camera;
    if (s_InsideRendering) {
        return;
    }
    const ReflectionPassScope pass(s_InsideRendering, m_DisablePixelLights);
    Camera& reflectionCamera = CreateMirrorObjects(*viewer);

    const Vector3 position = transform().position();
    const Vector3 normal = transform().up();
    UpdateCameraModes(*viewer, reflectionCamera);

    const float d = -Vector3::Dot(normal, position) - m_ClipPlaneOffset;
    const Matrix4x4 reflection = CalculateReflectionMatrix({normal.x, normal.y, normal.z, d});
    const Vector3 eye = viewer->transform().position();
    const Vector3 mirroredEye = reflection.MultiplyPoint3x4(eye);
    reflectionCamera.setWorldToCameraMatrix(viewer->worldToCameraMatrix() * reflection);

    // Near plane in the glass: what stands between the mirror and the wall behind stays out.
    const Vector4 clipPlane = CameraSpacePlane(reflectionCamera, position, normal, 1.0f);
    // The mirrored view is seen only through the glass, so the texture holds just the part of
    // the screen the glass covers, at the screen's density: culling, drawing and every texel
    // go to what can be seen.
    const GlassView fit = FitGlass(*glass, *viewer, *m_ReflectionTexture);
    reflectionCamera.setProjectionMatrix(fit.window * viewer->CalculateObliqueMatrix(clipPlane));
    reflectionCamera.rect = fit.corner;
    reflectionCamera.cullingMask = m_ReflectLayers & ~kNeverReflectedLayers;
    reflectionCamera.targetTexture = m_ReflectionTexture;

    // The mirrored view turns every triangle's winding around.
    RenderSettings::invertCulling = true;
    Transform& rig = reflectionCamera.transform();
    rig.setPosition(mirroredEye);
    const Vector3 euler = viewer->transform().eulerAngles();
    rig.setEulerAngles({0.0f, euler.y, euler.z});
    reflectionCamera.Render();
    rig.setPosition(eye);
    RenderSettings::invertCulling = false;

    const auto& materials = glass->materials();
    for (const auto& material : materials) {
        if (material && material->HasProperty(kReflectionTex)) {
            material->SetTexture(kReflectionTex, m_ReflectionTexture);
        }
    }
    // Object space to the texture's corner that holds the glass's part of the main camera's
    // screen: where the glass's pixel finds its texel.
    const Matrix4x4 scaleOffset = Matrix4x4::Scale({fit.corner.width, fit.corner.height, 1.0f}) *
                                  Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    const Vector3 scale = transform().lossyScale();
    const Matrix4x4 unscaled = transform().localToWorldMatrix() * Matrix4x4::Scale({1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z});
    const Matrix4x4 projection =
        scaleOffset * fit.window * viewer->projectionMatrix() * viewer->worldToCameraMatrix() * unscaled;
    for (const auto& material : materials) {
        if (material) {
            material->SetMatrix(kProjMatrix, projection);
        }
    }
}

void MirrorReflection::OnDisable()
{
    // Comes before the cameras are cleared, because it walks the same map to take the texture off
    // them.
    DestroyTexture();
    for (auto& [viewer, reflectionCamera] : m_ReflectionCameras) {
        GameObject& rig = reflectionCamera->gameObject();
        if (!rig.isDestroyed()) {
            rig.SetActive(false);
            Destroy(&rig);
        }
    }
    m_ReflectionCameras.clear();
}

void MirrorReflection::DestroyTexture()
{
    if (!m_ReflectionTexture) {
        return;
    }
    // The materials let go as well, so the old image is freed now rather than shown stale.
    if (Renderer* glass = GetComponent<Renderer>()) {
        for (const auto& material : glass->materials()) {
            // Cleared only where the slot still holds this mirror's texture, so one set by other
            // code stays.
            if (material && material->GetTexture(kReflectionTex) == m_ReflectionTexture.get()) {
                material->SetTexture(kReflectionTex, nullptr);
            }
        }
    }
    for (auto& [viewer, reflectionCamera] : m_ReflectionCameras) {
        if (reflectionCamera->targetTexture == m_ReflectionTexture) {
            reflectionCamera->targetTexture.reset();
        }
    }
    m_ReflectionTexture.reset();
}

Camera& MirrorReflection::CreateMirrorObjects(Camera& current)
{
    // A change of m_TextureSize takes effect at the next pass, when the old texture is dropped
    // everywhere before the new one is made.
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        DestroyTexture();
        if (m_TextureSize < 1) {
            Debug::LogWarning("MirrorReflection on '" + gameObject().name() + "': m_TextureSize is " +
                              std::to_string(m_TextureSize) + "; set it to a positive size (256 by default)");
        }
        m_ReflectionTexture = std::make_shared<RenderTexture>(m_TextureSize, m_TextureSize, 16);
        m_ReflectionTexture->setName("__MirrorReflection" + std::to_string(GetInstanceID()));
        m_ReflectionTexture->setIsPowerOfTwo(true);
        m_OldReflectionTextureSize = m_TextureSize;
    }

    // Cameras are keyed by the viewer's address, so a change of main camera adds another one and
    // keeps the first for reuse.
    if (auto found = m_ReflectionCameras.find(&current); found != m_ReflectionCameras.end()) {
        return *found->second;
    }
    GameObject& rig = gameObject().scene().CreateGameObject("Mirror Refl Camera id" + std::to_string(GetInstanceID()) +
                                                            " for " + std::to_string(current.GetInstanceID()));
    Camera& reflectionCamera = *rig.AddComponent<Camera>();
    rig.AddComponent<Skybox>();
    reflectionCamera.setEnabled(false); // renders only when the mirror asks
    rig.transform().SetPositionAndRotation(transform().position(), transform().rotation());
    rig.AddComponent<FlareLayer>();
    rig.hideFlags = HideFlags::HideAndDontSave;
    // The map holds plain pointers; the camera objects live in the scene, and OnDisable destroys
    // them.
    m_ReflectionCameras.emplace(&current, &reflectionCamera);
    return reflectionCamera;
}

void MirrorReflection::UpdateCameraModes(const Camera& source, Camera& destination)
{
    destination.clearFlags = source.clearFlags;
    destination.backgroundColor = source.backgroundColor;
    if (source.clearFlags == CameraClearFlags::Skybox) {
        const Skybox* sky = source.GetComponent<Skybox>();
        Skybox* mirroredSky = destination.GetComponent<Skybox>();
        if (mirroredSky != nullptr) {
            // Switched off rather than left alone, so a sky copied in an earlier pass does not
            // linger after the viewer loses its own.
            if (sky == nullptr || !sky->material) {
                mirroredSky->setEnabled(false);
            } else {
                mirroredSky->setEnabled(true);
                mirroredSky->material = sky->material;
            }
        }
    }
    destination.farClipPlane = source.farClipPlane;
    destination.nearClipPlane = source.nearClipPlane;
    destination.orthographic = source.orthographic;
    destination.fieldOfView = source.fieldOfView;
    // The reflection texture is square, so the aspect has to come from the viewer for the mirrored
    // image to match its screen.
    destination.setAspect(source.aspect());
    destination.orthographicSize = source.orthographicSize;
}

} // namespace bd
