#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/PhysicsLayers.h"
#include "platform/engine/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace bd {

// The shop's wall mirror: sits on the glass's flat surface object (its up is the glass's
// normal, into the room) and, just before the glass is drawn, renders the room again into
// a texture from the main camera's view mirrored in the glass's plane, clipped at that
// plane so nothing behind the wall shows; the texture holds only the part of that view the
// glass covers on screen, in a corner sized to the pixels it covers. It owns the texture
// and one hidden reflection camera per main camera; the glass's projector material shows
// the texture through "_ProjMatrix". The render layer calls it; disabling it frees what it made.
class MirrorReflection final : public Component {
public:
    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    std::uint32_t m_ReflectLayers = 0xFFFFFFFFu; // what reflections show; never the reflective layer

    // Reflective surfaces (glass): a reflection never shows them.
    static constexpr std::uint32_t kNeverReflectedLayers = 1u << PhysicsLayers::Reflective;

    void OnWillRenderObject(Camera& camera) override;
    void OnDisable() override;

    // A reflection is being rendered now, by any mirror: a mirror seen in a mirror is
    // drawn with the texture it already has.
    static bool insideRendering() { return s_InsideRendering; }

    const std::shared_ptr<RenderTexture>& reflectionTexture() const { return m_ReflectionTexture; }
    const std::unordered_map<Camera*, Camera*>& reflectionCameras() const { return m_ReflectionCameras; }

    // Reflects points through the plane (a, b, c, d) with a unit normal: a·x + b·y + c·z + d = 0.
    static Matrix4x4 CalculateReflectionMatrix(Vector4 plane);
    // The plane through `position` with `normal` (shifted along it by the clip offset) in
    // `camera`'s view space, facing the way `sideSign` says.
    Vector4 CameraSpacePlane(const Camera& camera, Vector3 position, Vector3 normal, float sideSign) const;

private:
    // The texture (made or remade at m_TextureSize) and the reflection camera for `current`.
    Camera& CreateMirrorObjects(Camera& current);
    static void UpdateCameraModes(const Camera& source, Camera& destination);
    void DestroyTexture();

    std::unordered_map<Camera*, Camera*> m_ReflectionCameras;
    std::shared_ptr<RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;

    static inline bool s_InsideRendering = false;
};

} // namespace bd
