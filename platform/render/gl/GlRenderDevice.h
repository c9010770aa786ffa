#pragma once
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlMeshBatch.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlSkinning.h"

namespace bd {

class Material;
class ViewCulling;
class ParticleSystem;

// The OpenGL 3.3 core backend of SceneRenderer: draws one camera's renderers into the
// window's framebuffer or the camera's render texture: the main light's shadow map,
// clear or sky, opaque surfaces in list order, then transparent surfaces (material
// slots) and particles far to near. Made by the
// window after the context is current; Init reports shader failures in error().
class GlRenderDevice final : public RenderDevice {
public:
    GlRenderDevice() = default;
    bool Init();
    const std::string& error() const { return error_; }

    // The window's drawable size in pixels, for cameras without a target texture.
    void SetBackbufferSize(int width, int height)
    {
        backbufferWidth_ = width;
        backbufferHeight_ = height;
    }

    void DrawCamera(Camera& camera, std::span<Renderer* const> visible) override;

    // Draws reported by the last frames, for the profile.
    int drawCalls() const { return drawCalls_; }
    long triangles() const { return triangles_; }
    // Program, texture, target and raster-state switches between draws.
    int stateChanges() const { return stateChanges_; }
    void ResetCounters()
    {
        drawCalls_ = 0;
        triangles_ = 0;
        stateChanges_ = 0;
    }
    // How often the still casters' map has been drawn (a bench checks it stays rare).
    int staticShadowBakes() const { return staticShadowBakes_; }

private:
    struct MeshUniforms {
        GLint model, normalMatrix, viewProjection, uvScaleOffset, projMatrix, color, mainTex, projTex, lightDir,
            lightColor, ambient, cameraPos, glossiness, specular, emission, shadowMatrix, shadowMap, shadowStrength,
            shadowTexel;
    };
    // One variant of the surface program (see MeshShader.h) with its uniforms and skinning.
    struct MeshVariant {
        GlProgram program;
        GlSkinning skinning;
        MeshUniforms uniforms{};
    };
    // lit (x textured, x shadowed), unlit (x textured), projector.
    static constexpr int kMeshVariants = 7;
    static int VariantIndex(ShaderKind kind, bool textured, bool shadowed);
    // A surface in a drawing order: by distance, then as listed.
    struct Blended {
        Renderer* renderer;
        float distance;
        int order;
    };

    void BindTarget(Camera& camera);
    void Clear(const Camera& camera);
    void DrawSky(const Matrix4x4& viewProjection);
    void SetFrameUniforms(const Matrix4x4& viewProjection, Vector3 cameraPosition, bool shadows);
    // Draws the renderer's opaque material slots, or with `blendedSlots` its transparent ones.
    void DrawSurface(Renderer& renderer, bool blendedSlots, const ViewCulling& view);
    // Renders the casters' depth from the main light into the shadow map; false when
    // there is no light or nothing casts.
    bool RenderShadowMap(std::span<Renderer* const> visible);
    // A part of the shadow map in texels, [x0, x1) x [y0, y1).
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // The texels the moving casters can reach (bodies padded for their poses).
    TexelRect MovingCasterTexels(const Matrix4x4& lightViewProjection) const;
    static TexelRect Union(const TexelRect& a, const TexelRect& b);
    // Draws the casters' opaque parts into the bound depth target.
    void DrawCasters(std::span<Renderer* const> casters);
    // Appends an index run (cut at the uploaded list's end) to runs_, joined to the last one
    // when they meet.
    void AddRun(SubMesh run, std::uint32_t meshEnd);
    // Picks the material's program, sets its and the object's uniforms once (and the bones
    // of `skinned`, when the vertex shader poses it), then draws each index run.
    void DrawWithMaterial(const Material& material, GLuint vao, std::span<const SubMesh> runs, const Matrix4x4& model,
                          float highlight, Renderer* skinned);
    void UseVariant(MeshVariant& variant);
    // Draws the small meshes gathered so far as one.
    void FlushBatch();
    void AddBatchedNearToFar();
    void DrawParticles(ParticleSystem& particles, const Matrix4x4& view, const Matrix4x4& viewProjection);
    void BindTexture(GLenum unit, const class Texture* texture);

    std::array<MeshVariant, kMeshVariants> meshVariants_;
    MeshVariant* currentVariant_ = nullptr; // in use since the frame uniforms were set
    bool passShadows_ = false;               // this pass samples the shadow map
    bool skyPending_ = false;                // this pass clears to the sky
    GlMeshBatch batch_;
    GlSkinning shadowSkinning_;
    GlProgram particleProgram_;
    GlProgram skyProgram_;
    GlProgram shadowProgram_;
    GLint shadowModel_ = -1, shadowLightViewProjection_ = -1;
    GLuint shadowFramebuffer_ = 0, shadowTexture_ = 0;
    // The casters that stood still, drawn once into their own map and copied into the
    // shadow map each frame before the moving ones (skinned characters, a carried tool)
    // are drawn over them; drawn again when that set, a mesh or the light's view changes.
    GLuint staticShadowFramebuffer_ = 0, staticShadowTexture_ = 0;
    std::vector<Renderer*> staticCasters_;
    std::vector<Renderer*> movingCasters_;
    std::uint64_t staticSignature_ = 0;
    std::uint64_t lastShadowChangeCount_ = 0; // Transform::changeCount() at the last shadow pass
    Matrix4x4 staticLightViewProjection_;
    bool staticShadowReady_ = false;
    int staticShadowBakes_ = 0;
    Matrix4x4 shadowMatrix_;
    TexelRect lastMovingTexels_;      // where the moving casters were drawn into the map last
    std::int64_t lastShadowFrame_ = -1;
    std::vector<Renderer*> lastCasters_; // the casters of the last shadow pass
    bool shadowMapReady_ = false;
    std::vector<Renderer*> casters_;
    static constexpr int kShadowMapSize = 2048;
    GLint particleViewProjection_ = -1;
    GLint skyInverseViewProjection_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyGround_ = -1;
    GLuint emptyVertexArray_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0, particleEbo_ = 0;
    size_t particleQuadCapacity_ = 0;
    std::vector<float> particleVertices_;
    std::vector<Blended> blended_;
    std::vector<Blended> opaque_; // this pass's opaque surfaces, near to far
    std::vector<Blended> batched_; // this pass's tiny pieces for the batch, in runs of one look
    std::vector<SubMesh> runs_; // the index runs of the part being drawn
    Texture2D white_{1, 1, Color::white()};
    int backbufferWidth_ = Screen::kReferenceWidth;
    int backbufferHeight_ = Screen::kReferenceHeight;
    int drawCalls_ = 0;
    long triangles_ = 0;
    int stateChanges_ = 0;
    GLuint boundTextures_[2] = {0, 0}; // last bound on units 0 and 1, for the count
    std::string error_;
};

} // namespace bd
