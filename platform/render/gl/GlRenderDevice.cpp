/*
 * Draws what one camera sees with OpenGL and keeps the shadow map it samples. Init builds the
 * shader variants, shadow targets and stream buffers and must succeed before DrawCamera is called.
 * DrawCamera refreshes the shadow map, binds and clears the target, gives the shader variants
 * their per-camera values, then draws batched small meshes, opaque surfaces near to far, the sky,
 * and blended surfaces and particles far to near. Surfaces and batches both end in
 * DrawWithMaterial, which picks a variant and issues the draws. The helpers share GL state and
 * currentVariant_, so code that switches program must keep that pointer true.
 */
#include "platform/render/gl/GlRenderDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ViewCulling.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GlResources.h"
#include "platform/render/gl/GlSkinning.h"
#include "platform/render/gl/shaders/MeshShader.h"
#include "platform/render/gl/shaders/ParticleShader.h"
#include "platform/render/gl/shaders/ShadowShader.h"
#include "platform/render/gl/shaders/SkyShader.h"

namespace bd {
namespace {

constexpr int kParticleFloats = 9; // position 3, corner 2, colour 4

// The upper 3x3 of the inverse transpose, so normals survive non-uniform scale.
void NormalMatrix(const Matrix4x4& model, float out[9])
{
    // The output is column by column, as glUniformMatrix3fv reads it without transposing. Element
    // (r, c) of the transpose is element (c, r) of the inverse, so out[1], row 1 of column 0, is
    // inv.get(0, 1).
    const Matrix4x4 inv = model.inverse();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            out[c * 3 + r] = inv.get(c, r); // transpose
        }
    }
}

// What to draw; `gpuSkinned` says the vertex shader must pose it (GlSkinning::Bind).
const Mesh* MeshOf(Renderer& renderer, bool& gpuSkinned) { return GlSkinning::MeshToDraw(renderer, gpuSkinned); }

// An empty slot counts as not transparent, so callers that care about empty slots test for null
// themselves.
bool IsTransparent(const Material* material) { return material != nullptr && material->shader() == ShaderKind::Transparent; }

// Particles, or a surface with at least one transparent material slot.
bool IsBlended(Renderer& renderer)
{
    if (renderer.kind() == RendererKind::Particles) {
        return true;
    }
    return std::any_of(renderer.materials().begin(), renderer.materials().end(),
                       [](const auto& material) { return IsTransparent(material.get()); });
}

// Not the opposite of IsBlended: a window with a solid frame and a glass pane satisfies both, and
// is drawn once in the opaque pass and once in the blended pass. Empty slots do not count, so a
// renderer with nothing but glass casts no shadow.
bool HasOpaqueSlot(Renderer& renderer)
{
    return std::any_of(renderer.materials().begin(), renderer.materials().end(),
                       [](const auto& material) { return material && !IsTransparent(material.get()); });
}

// The world box around a mesh's local bounds.
void GrowWorldBounds(const Mesh& mesh, const Matrix4x4& model, Vector3& lo, Vector3& hi)
{
    // Bits 0, 1 and 2 of the corner number choose the high side on x, y and z: corner 5 (binary
    // 101) is +x, -y, +z. The box is grown, not replaced, so a caller can gather several meshes by
    // starting from an inverted box.
    const Bounds& b = mesh.bounds();
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{b.center.x + ((corner & 1) ? b.extents.x : -b.extents.x),
                            b.center.y + ((corner & 2) ? b.extents.y : -b.extents.y),
                            b.center.z + ((corner & 4) ? b.extents.z : -b.extents.z)};
        const Vector3 w = model.MultiplyPoint3x4(local);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
}

// Where an opaque surface goes in the near-to-far order: the squared distance from the eye
// to its box's centre; a box the eye stands in (the room around it) goes after all others,
// since it lies behind whatever else is seen.
float NearToFarKey(Renderer& renderer, const Mesh& mesh, Vector3 eye)
{
    // Starts inverted, low at +1e30 and high at -1e30, so the first corner replaces both ends.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    GrowWorldBounds(mesh, renderer.transform().localToWorldMatrix(), lo, hi);
    if (eye.x >= lo.x && eye.x <= hi.x && eye.y >= lo.y && eye.y <= hi.y && eye.z >= lo.z && eye.z <= hi.z) {
        return 1e30f;
    }
    return (((lo + hi) * 0.5f) - eye).sqrMagnitude();
}

// Exact comparison with no tolerance: the smallest change in the light's view counts as a
// different view and makes the still casters' map be drawn again.
bool SameMatrix(const Matrix4x4& a, const Matrix4x4& b) { return std::equal(a.data(), a.data() + 16, b.data()); }

} // namespace

// Stops at the first failure and returns false with the reason in error_. Builds seven mesh
// variants: four lit ones (textured or not, shadowed or not), two unlit ones and one projector.
bool GlRenderDevice::Init()
{
    // Kind 2 is left out because transparent surfaces use the lit variants, as VariantIndex maps
    // them.
    for (int kind : {0, 1, 3}) {
        for (int textured = 0; textured < 2; ++textured) {
            for (int shadowed = 0; shadowed < (kind == 0 ? 2 : 1); ++shadowed) {
                // The projector has a single variant, which is compiled as textured.
                if (kind == 3 && textured == 0) {
                    continue;
                }
                const ShaderKind shader = kind == 0 ? ShaderKind::Lit : kind == 1 ? ShaderKind::Unlit : ShaderKind::Projector;
                MeshVariant& variant = meshVariants_[static_cast<size_t>(VariantIndex(shader, textured != 0, shadowed != 0))];
                // The defines go in front of the body, so one mesh shader source is compiled into
                // separate programs whose branches are settled at compile time rather than per
                // pixel.
                const std::string defines = "#define BD_KIND " + std::to_string(kind) + "\n#define BD_TEXTURED " +
                                            std::to_string(textured) + "\n#define BD_SHADOWED " + std::to_string(shadowed) + "\n";
                const std::string vertex = defines + GlSkinning::WithSkinning(glsl::kMeshVertex);
                const std::string fragment = defines + glsl::kMeshFragment;
                if (!variant.program.Build("mesh", vertex.c_str(), fragment.c_str())) {
                    error_ = variant.program.error();
                    return false;
                }
                const GlProgram& m = variant.program;
                // Filled by position, so this list must stay in the same order as the members of
                // MeshUniforms. A uniform the compiler dropped from a variant gets location -1,
                // and glUniform calls on -1 are ignored, so later code can set each value without
                // asking which variant it has.
                variant.uniforms = {m.Uniform("u_model"),     m.Uniform("u_normalMatrix"), m.Uniform("u_viewProjection"),
                                    m.Uniform("u_uvScaleOffset"), m.Uniform("u_projMatrix"), m.Uniform("u_color"),
                                    m.Uniform("u_mainTex"),   m.Uniform("u_projTex"),      m.Uniform("u_lightDir"),
                                    m.Uniform("u_lightColor"), m.Uniform("u_ambient"),     m.Uniform("u_cameraPos"),
                                    m.Uniform("u_glossiness"), m.Uniform("u_specular"),    m.Uniform("u_emission"),
                                    m.Uniform("u_shadowMatrix"), m.Uniform("u_shadowMap"), m.Uniform("u_shadowStrength"),
                                    m.Uniform("u_shadowTexel")};
                variant.skinning.Locate(m.id());
                // glUniform calls write to the program in use, so this comes first. The sampler
                // units never change afterwards and are set once: 0 for the main texture, 1 for
                // the projected one, 2 for the shadow map.
                m.Use();
                glUniform1i(variant.uniforms.mainTex, 0);
                glUniform1i(variant.uniforms.projTex, 1);
                glUniform1i(variant.uniforms.shadowMap, 2);
                // The width of one shadow map texel in texture coordinates, where the whole map
                // spans 0 to 1.
                glUniform1f(variant.uniforms.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
            }
        }
    }
    if (!particleProgram_.Build("particle", glsl::kParticleVertex, glsl::kParticleFragment)) {
        error_ = particleProgram_.error();
        return false;
    }
    if (!skyProgram_.Build("sky", glsl::kSkyVertex, glsl::kSkyFragment)) {
        error_ = skyProgram_.error();
        return false;
    }
    if (!shadowProgram_.Build("shadow", GlSkinning::WithSkinning(glsl::kShadowVertex).c_str(), glsl::kShadowFragment)) {
        error_ = shadowProgram_.error();
        return false;
    }
    shadowModel_ = shadowProgram_.Uniform("u_model");
    shadowSkinning_.Locate(shadowProgram_.id());
    shadowLightViewProjection_ = shadowProgram_.Uniform("u_lightViewProjection");
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    // Depth only, with no initial contents. The still casters' texture below must keep the same
    // size and depth format, because a depth blit between framebuffers of different depth formats
    // is an error.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, and some GL versions call such a framebuffer incomplete
    // unless its draw and read buffers are turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The second map holds the still casters alone. It is the source RenderShadowMap copies from,
    // while shadowTexture_ is the one surfaces sample.
    glGenTextures(1, &staticShadowTexture_);
    glBindTexture(GL_TEXTURE_2D, staticShadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenFramebuffers(1, &staticShadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, staticShadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, staticShadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    // Both framebuffers must be complete; the first result is kept until here so one message
    // covers either.
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error_ = "the driver refused the shadow map's framebuffer";
        return false;
    }
    particleViewProjection_ = particleProgram_.Uniform("u_viewProjection");
    skyInverseViewProjection_ = skyProgram_.Uniform("u_inverseViewProjection");
    skyZenith_ = skyProgram_.Uniform("u_zenith");
    skyHorizon_ = skyProgram_.Uniform("u_horizon");
    skyGround_ = skyProgram_.Uniform("u_ground");

    batch_.Init();
    // The sky is drawn without vertex attributes, but a core profile still requires some vertex
    // array to be bound for a draw.
    glGenVertexArrays(1, &emptyVertexArray_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleEbo_);
    // Room for 256 entries up front, so ordinary scenes do not reallocate these lists while
    // drawing. Larger scenes still grow them.
    blended_.reserve(256);
    opaque_.reserve(256);
    casters_.reserve(256);
    lastCasters_.reserve(256);
    staticCasters_.reserve(256);
    movingCasters_.reserve(256);
    return true;
}

// Sets the framebuffer, viewport and scissor for the camera. It has to come after the shadow pass,
// which changes the framebuffer and viewport, and before Clear, which acts on the bound target.
void GlRenderDevice::BindTarget(Camera& camera)
{
    ++stateChanges_;
    int width = backbufferWidth_, height = backbufferHeight_;
    if (camera.targetTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, GlResources::RenderTargetFramebuffer(*camera.targetTexture));
        width = camera.targetTexture->width();
        height = camera.targetTexture->height();
        // A mirror's texture stays bound to the projector unit after the last frame; sampled
        // while drawn into, it makes the driver resolve every draw (and it is undefined).
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (camera.rect.whole()) {
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The scissor keeps the clear to the camera's part as well.
    const ViewportRect& r = camera.rect;
    // Both edges are rounded, rather than an edge and a width, so two cameras sharing an edge meet
    // without a gap or overlap. On a target 801 pixels wide, a left half ends at round(400.5) =
    // 401 and the right half begins at 401. The far edge is clamped to no less than the near one,
    // since a negative viewport size is a GL error.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x * static_cast<float>(width))), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y * static_cast<float>(height))), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::lround((r.x + r.width) * static_cast<float>(width))), x0, width);
    const int y1 = std::clamp(static_cast<int>(std::lround((r.y + r.height) * static_cast<float>(height))), y0, height);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glEnable(GL_SCISSOR_TEST);
}

// Depth writes go on first because glClear leaves the depth buffer untouched while the depth mask
// is off. skyPending_ tells DrawCamera whether to draw the sky after the opaque surfaces.
void GlRenderDevice::Clear(const Camera& camera)
{
    glDepthMask(GL_TRUE);
    skyPending_ = false;
    const Color bg = camera.backgroundColor;
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky is drawn after the opaque surfaces, where none stands: every pixel is
        // either, so the colour needs no clear.
        glClear(GL_DEPTH_BUFFER_BIT);
        skyPending_ = true;
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // The colour stays, so this camera draws over what an earlier one left in the same place.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
}

// The slots of meshVariants_: 0 to 3 are lit, with 1 added for a texture and 2 for shadows, 4 and
// 5 are unlit, and 6 is the projector. A textured lit surface in a shadowed pass is 1 + 2 = 3.
// Init fills the array and DrawWithMaterial reads it through this one function, so the two cannot
// drift apart.
int GlRenderDevice::VariantIndex(ShaderKind kind, bool textured, bool shadowed)
{
    switch (kind) {
    case ShaderKind::Unlit: return 4 + (textured ? 1 : 0);
    case ShaderKind::Projector: return 6;
    case ShaderKind::Lit:
    case ShaderKind::Transparent: break;
    }
    return (textured ? 1 : 0) + (shadowed ? 2 : 0);
}

void GlRenderDevice::DrawSky(const Matrix4x4& viewProjection)
{
    // At the far plane, behind the depth test: only pixels no surface covered pay for it.
    glDepthMask(GL_FALSE);
    // The triangle is drawn whichever way it winds, so the front face chosen for mirrored views
    // does not matter here.
    glDisable(GL_CULL_FACE);
    skyProgram_.Use();
    // The sky program has replaced the mesh variant, so the record is cleared. Otherwise
    // UseVariant could take the old variant as still in use and set mesh uniforms on the sky
    // program.
    currentVariant_ = nullptr;
    ++stateChanges_;
    glUniformMatrix4fv(skyInverseViewProjection_, 1, GL_FALSE, viewProjection.inverse().data());
    glUniform3f(skyZenith_, 0.30f, 0.52f, 0.85f);
    glUniform3f(skyHorizon_, 0.80f, 0.87f, 0.95f);
    glUniform3f(skyGround_, 0.30f, 0.29f, 0.28f);
    glBindVertexArray(emptyVertexArray_);
    // Three vertices with no attributes bound: the vertex shader has to produce their positions
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    ++triangles_;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

// Uniform values belong to each program, so the per-camera ones are written into every mesh
// variant here, and DrawWithMaterial sets just the values that differ per draw. It has to run
// after RenderShadowMap, which computes shadowMatrix_.
void GlRenderDevice::SetFrameUniforms(const Matrix4x4& viewProjection, Vector3 cameraPosition, bool shadows)
{
    const Light* light = Light::main();
    // With no main light the colour is black, so the direction has no visible effect and ambient
    // light alone remains.
    const Vector3 direction = light != nullptr ? light->transform().forward() : Vector3::down();
    const Color lightColor = light != nullptr ? light->color * light->intensity : Color::black();
    const Color ambient = RenderSettings::ambientLight;
    for (MeshVariant& variant : meshVariants_) {
        const MeshUniforms& u = variant.uniforms;
        variant.program.Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.data());
        glUniform3f(u.lightDir, direction.x, direction.y, direction.z);
        glUniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
        glUniform3f(u.cameraPos, cameraPosition.x, cameraPosition.y, cameraPosition.z);
        // A pass with no per-pixel lights, such as a mirror's reflection, also goes without
        // specular highlights.
        glUniform1f(u.specular, RenderSettings::pixelLightCount > 0 ? 1.0f : 0.0f);
        glUniform1f(u.shadowStrength, shadows ? RenderSettings::shadowStrength : 0.0f);
        glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, shadowMatrix_.data());
    }
    passShadows_ = shadows;
    // The loop leaves the last variant's program in use, and recording it keeps UseVariant from
    // trusting a stale pointer.
    currentVariant_ = &meshVariants_.back();
}

// Skips the switch when the variant is already in use. This holds as long as each place that uses
// another program updates currentVariant_, as the sky and particle draws do.
void GlRenderDevice::UseVariant(MeshVariant& variant)
{
    if (currentVariant_ != &variant) {
        variant.program.Use();
        currentVariant_ = &variant;
        ++stateChanges_;
    }
}

// Fits an orthographic view to the casters, redraws the still ones into their own map when
// something about them changed, then copies that map and draws the moving ones over it. Returns
// false, leaving the map alone, when there is no main light or nothing to cast; DrawCamera then
// draws without shadows. It leaves face culling off and its own viewport set, which DrawCamera
// puts right afterwards.
bool GlRenderDevice::RenderShadowMap(std::span<Renderer* const> visible)
{
    const Light* light = Light::main();
    if (light == nullptr) {
        return false;
    }
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    bool any = false;
    for (Renderer* renderer : visible) {
        bool gpuSkinned = false;
        // The same test is repeated when the casters are sorted below. The two must agree, or a
        // caster could be drawn without having been counted in the light's box.
        const Mesh* mesh = renderer->castShadows && HasOpaqueSlot(*renderer) ? MeshOf(*renderer, gpuSkinned) : nullptr;
        if (mesh != nullptr && !mesh->triangles().empty()) {
            GrowWorldBounds(*mesh, renderer->transform().localToWorldMatrix(), lo, hi);
            any = true;
        }
    }
    if (!any) {
        return false;
    }
    // An orthographic view along the light that holds every caster's box.
    const Vector3 direction = light->transform().forward();
    // LookRotation needs an up vector that is not parallel to the direction, so a light pointing
    // almost straight up or down uses forward instead.
    const Quaternion facing = Quaternion::LookRotation(direction, std::fabs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // The z flip makes the light look down its negative z axis, the OpenGL convention. There is no
    // translation, because the box measured below places the projection wherever the casters are.
    const Matrix4x4 lightView = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * Matrix4x4::Rotate(facing).inverse();
    Vector3 viewLo{1e30f, 1e30f, 1e30f}, viewHi{-1e30f, -1e30f, -1e30f};
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 w{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
        const Vector3 v = lightView.MultiplyPoint3x4(w);
        viewLo = {std::min(viewLo.x, v.x), std::min(viewLo.y, v.y), std::min(viewLo.z, v.z)};
        viewHi = {std::max(viewHi.x, v.x), std::max(viewHi.y, v.y), std::max(viewHi.z, v.z)};
    }
    // Depth runs along negative z, so the largest z is nearest. A box from z = -10 to z = -2 gives
    // near 2 - 0.5 = 1.5 and far 10 + 0.5 = 10.5; the half unit keeps casters at the very ends
    // from being clipped and gives a flat box some depth.
    const Matrix4x4 projection =
        Matrix4x4::Ortho(viewLo.x, viewHi.x, viewLo.y, viewHi.y, -viewHi.z - 0.5f, -viewLo.z + 0.5f);
    const Matrix4x4 lightViewProjection = projection * lightView;
    // Clip space [-1, 1] to the map's [0, 1] texture coordinates and depth.
    Matrix4x4 toTexture = Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    // Column 3 holds the translation: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1.
    toTexture.m[3][0] = toTexture.m[3][1] = toTexture.m[3][2] = 0.5f;
    shadowMatrix_ = toTexture * lightViewProjection;

    // Another camera in the same frame with the same casters, nothing moved since: the map
    // already holds them (the close-up's reference inset redrew it all for nothing).
    const bool sameCasters = shadowMapReady_ && Transform::changeCount() == lastShadowChangeCount_ &&
                             Time::frameCount() == lastShadowFrame_ && SameMatrix(lightViewProjection, staticLightViewProjection_) &&
                             std::equal(visible.begin(), visible.end(), lastCasters_.begin(), lastCasters_.end());
    if (sameCasters) {
        return true;
    }
    lastShadowFrame_ = Time::frameCount();
    lastCasters_.assign(visible.begin(), visible.end());

    // Still casters: plain meshes that have not moved since the last pass. The set, the
    // meshes' contents and their materials make its signature.
    staticCasters_.clear();
    movingCasters_.clear();
    // Each value is xored in and then multiplied, so order matters as well as content: the same
    // casters listed in another order give another signature, which costs a redraw but leaves the
    // picture right.
    std::uint64_t signature = 1469598103934665603ull;
    const auto mix = [&signature](std::uint64_t value) { signature = (signature ^ value) * 1099511628211ull; };
    for (Renderer* renderer : visible) {
        bool gpuSkinned = false;
        const Mesh* mesh = renderer->castShadows && HasOpaqueSlot(*renderer) ? MeshOf(*renderer, gpuSkinned) : nullptr;
        if (mesh == nullptr || mesh->triangles().empty()) {
            continue;
        }
        // Measured against the change count stored by the last full pass. A caster that starts
        // moving leaves the still set and one that comes to rest joins it, and either changes the
        // signature, so the still map is redrawn once at each such moment. Skinned meshes always
        // count as moving, since their pose can change while the transform does not.
        const bool still = renderer->kind() == RendererKind::Mesh && !gpuSkinned &&
                           !renderer->transform().ChangedSince(lastShadowChangeCount_);
        if (!still) {
            movingCasters_.push_back(renderer);
            continue;
        }
        staticCasters_.push_back(renderer);
        mix(reinterpret_cast<std::uintptr_t>(renderer));
        mix(reinterpret_cast<std::uintptr_t>(mesh));
        // The version catches a mesh whose contents were edited in place, where the pointer stays
        // the same.
        mix(mesh->version());
        for (const auto& material : renderer->materials()) {
            mix(reinterpret_cast<std::uintptr_t>(material.get()));
            // A material can change its shader without changing its address, and DrawCasters skips
            // transparent parts, so the flag has to be part of the signature.
            mix(material != nullptr && IsTransparent(material.get()) ? 1u : 0u);
        }
    }
    // Stored after the loop, because ChangedSince above needs the count from the previous pass.
    lastShadowChangeCount_ = Transform::changeCount();
    const bool sameView = staticShadowReady_ && SameMatrix(staticLightViewProjection_, lightViewProjection);

    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Open shapes (lamp shades, panels) cast from either side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more so on steep surfaces, so a lit
    // surface does not shadow itself in stripes.
    glPolygonOffset(1.5f, 2.0f);
    shadowProgram_.Use();
    glUniformMatrix4fv(shadowLightViewProjection_, 1, GL_FALSE, lightViewProjection.data());
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    const bool rebake = !sameView || signature != staticSignature_;
    if (rebake) {
        glBindFramebuffer(GL_FRAMEBUFFER, staticShadowFramebuffer_);
        // Clears and blits obey the scissor test, so it must be off at this point. DrawCamera
        // turns it off at its end for that reason among others.
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(staticCasters_);
        staticSignature_ = signature;
        staticLightViewProjection_ = lightViewProjection;
        staticShadowReady_ = true;
        ++staticShadowBakes_;
    }
    // The still casters' depth, then the moving ones over it. Only the texels the moving
    // casters covered last time or cover now need the still map again (a 2048² copy costs
    // software OpenGL milliseconds); the moving ones draw inside their own part, so the
    // rest holds the still map alone.
    const TexelRect moving = MovingCasterTexels(lightViewProjection);
    // After a rebake the whole map is stale. Otherwise the old and new areas are joined: if the
    // moving casters covered columns 100 to 200 last time and 150 to 250 now, columns 100 to 250
    // are copied, which also wipes the shadow they left behind. When nothing moves now or moved
    // last time, no copy is made.
    const TexelRect restore = rebake ? TexelRect{0, 0, kShadowMapSize, kShadowMapSize} : Union(moving, lastMovingTexels_);
    if (!restore.empty()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, staticShadowFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFramebuffer_);
        // OpenGL accepts only GL_NEAREST when depth is copied.
        glBlitFramebuffer(restore.x0, restore.y0, restore.x1, restore.y1, restore.x0, restore.y0, restore.x1, restore.y1,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    stateChanges_ += 2; // the shadow program and target
    if (!moving.empty()) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(moving.x0, moving.y0, moving.x1 - moving.x0, moving.y1 - moving.y0);
        DrawCasters(movingCasters_);
        glDisable(GL_SCISSOR_TEST);
    }
    // The next pass must restore this area even if its casters have stopped or gone.
    lastMovingTexels_ = moving;
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// The part of the shadow map the moving casters can touch, with the far edges exclusive, or an
// empty rectangle when there are none. Each mesh is dereferenced without a test because
// RenderShadowMap puts a renderer in movingCasters_ only after finding its mesh.
GlRenderDevice::TexelRect GlRenderDevice::MovingCasterTexels(const Matrix4x4& lightViewProjection) const
{
    float lowX = 1e30f, lowY = 1e30f, highX = -1e30f, highY = -1e30f;
    for (Renderer* renderer : movingCasters_) {
        bool gpuSkinned = false;
        const Mesh* mesh = MeshOf(*renderer, gpuSkinned);
        Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        GrowWorldBounds(*mesh, renderer->transform().localToWorldMatrix(), lo, hi);
        // A posed body reaches past its rest box: a limb's shadow cut at the box would show.
        const Vector3 pad = renderer->kind() == RendererKind::Mesh ? Vector3::zero() : (hi - lo) * 0.5f + Vector3::one() * 0.25f;
        lo = lo - pad;
        hi = hi + pad;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 w{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z};
            const Vector3 clip = lightViewProjection.MultiplyPoint3x4(w); // orthographic: no divide
            lowX = std::min(lowX, clip.x), lowY = std::min(lowY, clip.y);
            highX = std::max(highX, clip.x), highY = std::max(highY, clip.y);
        }
    }
    // No corner was seen, so the range is still inverted.
    if (lowX > highX) {
        return {};
    }
    // Clip space to texels, a texel more each way for the taps' reach and rounding.
    const auto texel = [](float clip, int grow) {
        // On a 2048-texel map, clip 0 falls on texel 1024: as a low edge it becomes 1022 and as a
        // high edge 1027, which is exclusive, so two texels are kept on either side. Clamping
        // collapses a box lying wholly off the map to nothing.
        const int t = static_cast<int>(std::floor((clip * 0.5f + 0.5f) * static_cast<float>(kShadowMapSize))) + grow;
        return std::clamp(t, 0, kShadowMapSize);
    };
    TexelRect rect{texel(lowX, -2), texel(lowY, -2), texel(highX, 3), texel(highY, 3)};
    return rect.empty() ? TexelRect{} : rect;
}

// Empty inputs are returned past rather than joined, since the coordinates of an empty rectangle
// would stretch the result toward a place nothing covers.
GlRenderDevice::TexelRect GlRenderDevice::Union(const TexelRect& a, const TexelRect& b)
{
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Expects the shadow program in use, the target framebuffer bound, and casters already checked to
// have a mesh. Serves both the still and the moving set.
void GlRenderDevice::DrawCasters(std::span<Renderer* const> casters)
{
    for (Renderer* renderer : casters) {
        bool gpuSkinned = false;
        const Mesh* mesh = MeshOf(*renderer, gpuSkinned);
        GLsizei indexCount = 0;
        const GLuint vao = GlResources::MeshVertexArray(*mesh, indexCount);
        if (gpuSkinned) {
            shadowSkinning_.Bind(*renderer, vao);
        } else {
            // Without this a plain mesh drawn after a skinned one would still be posed by that
            // body's bones.
            shadowSkinning_.Unbind();
        }
        glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, renderer->transform().localToWorldMatrix().data());
        glBindVertexArray(vao);
        // Each opaque part casts; transparent parts (glass) let the light through.
        const auto& materials = renderer->materials();
        const bool parts = !mesh->subMeshes().empty();
        for (size_t slot = 0; slot < (parts ? mesh->subMeshes().size() : 1); ++slot) {
            const Material* material = slot < materials.size() ? materials[slot].get() : nullptr;
            // Part i takes material slot i, so a part with no material casts nothing. A mesh
            // without parts is drawn whole and not tested again, since its renderer was already
            // found to have an opaque slot.
            if (parts && (material == nullptr || IsTransparent(material))) {
                continue;
            }
            const SubMesh part = parts ? mesh->subMeshes()[slot] : SubMesh{0, static_cast<std::uint32_t>(indexCount)};
            // Clamped to the uploaded index count, so a part that claims more indices than the
            // mesh has does not read past the buffer.
            const auto end = std::min<std::uint32_t>(part.indexStart + part.indexCount, static_cast<std::uint32_t>(indexCount));
            if (part.indexStart < end) {
                // The last argument is a byte offset into the element buffer: a part starting at
                // index 300 begins at byte 1200.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - part.indexStart), GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(static_cast<std::uintptr_t>(part.indexStart) * sizeof(std::uint32_t)));
                ++drawCalls_;
                triangles_ += (end - part.indexStart) / 3;
            }
        }
    }
}

// Each run of tiny pieces of one look (a head's hair tufts) goes into the batch near to far,
// so the depth test turns away the tufts behind the first ones before they are shaded; the
// runs keep their order, so the batches' draws stay as they were.
void GlRenderDevice::AddBatchedNearToFar()
{
    // The same two values GlMeshBatch::MustFlushBefore compares, so within a run only a full batch
    // forces a flush.
    const auto sameLook = [](const Blended& a, const Blended& b) {
        return a.renderer->material() == b.renderer->material() && a.renderer->highlight == b.renderer->highlight;
    };
    for (auto run = batched_.begin(); run != batched_.end();) {
        auto end = std::next(run);
        while (end != batched_.end() && sameLook(*run, *end)) {
            ++end;
        }
        std::sort(run, end, [](const Blended& a, const Blended& b) {
            // std::sort may reorder equal items, so ties fall back to arrival order. Pieces at the
            // same distance then keep the same order from frame to frame and do not flicker.
            return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
        });
        for (auto item = run; item != end; ++item) {
            bool skinned = false;
            const Mesh& mesh = *MeshOf(*item->renderer, skinned);
            // The pending batch has to be drawn before the new piece goes in. The last batch is
            // left pending, and DrawCamera flushes it right after this call.
            if (batch_.MustFlushBefore(*item->renderer, mesh)) {
                FlushBatch();
            }
            batch_.Add(*item->renderer, mesh);
        }
        run = end;
    }
}

// The order matters throughout: shadows before the target is bound, opaque surfaces before the
// sky, so that covered sky pixels are rejected, and blended surfaces last, so they mix with what
// lies behind them. State that an earlier step may have changed is set again here rather than
// assumed.
void GlRenderDevice::DrawCamera(Camera& camera, std::span<Renderer* const> visible)
{
    // Casters out of view still throw shadows into it. A pass without per-pixel lights
    // (a mirror's reflection) reuses the map the last full pass drew.
    if (RenderSettings::shadows && RenderSettings::pixelLightCount > 0) {
        SceneRenderer::CullByLayer(camera, casters_);
        shadowMapReady_ = RenderShadowMap(casters_);
    }
    // shadowMapReady_ keeps the result of the last pass that drew the map, so a pass without
    // per-pixel lights uses that map together with the shadowMatrix_ that belongs to it.
    const bool shadows = RenderSettings::shadows && shadowMapReady_;
    BindTarget(camera);
    const Matrix4x4 view = camera.worldToCameraMatrix();
    const ViewCulling culling(camera);
    const Matrix4x4 viewProjection = camera.projectionMatrix() * view;
    Clear(camera);

    // The shadow pass leaves culling off and an earlier user of the context may have left anything
    // else, so the opaque state is set in full.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our front faces are clockwise seen from the front; a mirrored view flips them.
    glFrontFace(RenderSettings::invertCulling ? GL_CCW : GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // The camera's own origin carried into world space, from which the distances below are
    // measured.
    const Vector3 eye = camera.cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero());
    SetFrameUniforms(viewProjection, eye, shadows);
    // BindTexture touches units 0 and 1 alone, so the shadow map stays on unit 2 for the whole
    // camera. Unit 0 is made active again for code that binds textures without choosing a unit.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
    blended_.clear();
    blended_.reserve(visible.size());
    opaque_.clear();
    opaque_.reserve(visible.size());
    batched_.clear();
    batched_.reserve(visible.size());
    for (Renderer* renderer : visible) {
        bool skinned = false;
        const Mesh* mesh = MeshOf(*renderer, skinned);
        // A blended surface is listed here and, unless it is a particle system, also goes on to
        // opaque_ below, because some of its slots may be opaque. DrawSurface draws just the slots
        // that belong to the current pass, so no slot is drawn twice.
        if (IsBlended(*renderer)) {
            const float distance = (renderer->transform().position() - eye).sqrMagnitude();
            blended_.push_back({renderer, distance, static_cast<int>(blended_.size())});
            if (renderer->kind() == RendererKind::Particles) {
                continue;
            }
        } else if (mesh != nullptr && !skinned && GlMeshBatch::Accepts(*renderer, *mesh)) {
            const float distance = (renderer->transform().position() - eye).sqrMagnitude();
            batched_.push_back({renderer, distance, static_cast<int>(batched_.size())});
            continue;
        }
        if (mesh != nullptr) {
            opaque_.push_back({renderer, NearToFarKey(*renderer, *mesh, eye), static_cast<int>(opaque_.size())});
        }
    }
    AddBatchedNearToFar();
    // Draws the batch AddBatchedNearToFar left pending. Depth testing makes its place before the
    // larger surfaces a matter of cost, not of appearance.
    FlushBatch();
    // Near to far, so the depth test turns away what a nearer surface already covers before
    // it is shaded: software OpenGL pays for every pixel shaded, hidden or not.
    std::sort(opaque_.begin(), opaque_.end(), [](const Blended& a, const Blended& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    for (const Blended& item : opaque_) {
        DrawSurface(*item.renderer, false, culling);
    }
    // After the opaque surfaces and before the blended ones: glass writes no depth, so a sky drawn
    // later would cover it.
    if (skyPending_) {
        DrawSky(viewProjection);
    }

    // std::sort does not allocate; far to near so blending composes.
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    // Blended surfaces are still tested against the opaque depth, but do not write their own, so
    // one pane does not hide another.
    glDepthMask(GL_FALSE);
    for (const Blended& item : blended_) {
        if (item.renderer->kind() == RendererKind::Particles) {
            DrawParticles(static_cast<ParticleSystem&>(*item.renderer), view, viewProjection);
        } else {
            // Set for each surface because a particle system drawn just before may have left
            // additive blending on. Alpha uses its own factors, so a translucent surface over an
            // opaque target leaves the target's alpha at 1.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawSurface(*item.renderer, true, culling);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // A camera with a partial rectangle turned this on. Left on, it would cut the next shadow
    // pass's clear and copy.
    glDisable(GL_SCISSOR_TEST);
    if (camera.targetTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// A null texture is replaced by the white one, so the shader's multiplication leaves the colour as
// it is. The given unit stays active, so a caller that binds unit 1 has to switch back to unit 0.
void GlRenderDevice::BindTexture(GLenum unit, const Texture* texture)
{
    const GLuint name = GlResources::TextureName(texture != nullptr ? *texture : white_);
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, name);
    // Counted, not skipped: uploads bind textures of their own between draws.
    GLuint& last = boundTextures_[unit == GL_TEXTURE0 ? 0 : 1];
    if (last != name) {
        last = name;
        ++stateChanges_;
    }
}

// Draws the opaque or the transparent slots of one renderer, as blendedSlots asks; a mixed surface
// gets one call of each kind. For each slot it gathers the index ranges in view into runs_ and
// draws them with that slot's material.
void GlRenderDevice::DrawSurface(Renderer& renderer, bool blendedSlots, const ViewCulling& view)
{
    bool gpuSkinned = false;
    const Mesh* mesh = MeshOf(renderer, gpuSkinned);
    if (mesh == nullptr || mesh->triangles().empty()) {
        return;
    }
    GLsizei indexCount = 0;
    const GLuint vao = GlResources::MeshVertexArray(*mesh, indexCount);
    const Matrix4x4 model = renderer.transform().localToWorldMatrix();
    const auto& materials = renderer.materials();
    // A mesh in parts draws part i with material slot i; a one-part mesh draws whole with each.
    const bool parts = !mesh->subMeshes().empty();
    // Parts out of view stay undrawn (a mirror sees a corner of a big mesh, a window a strip
    // of the street), and of a part in view only the chunks the view reaches; skinned
    // parts move past their rest boxes, so they draw whole.
    const bool cull = renderer.kind() == RendererKind::Mesh;
    const auto meshEnd = static_cast<std::uint32_t>(indexCount);
    for (size_t slot = 0; slot < materials.size(); ++slot) {
        // Slots without a material, slots beyond the mesh's last part and slots of the other pass
        // are passed over.
        if (!materials[slot] || (parts && slot >= mesh->subMeshes().size()) ||
            IsTransparent(materials[slot].get()) != blendedSlots) {
            continue;
        }
        const int part = parts ? static_cast<int>(slot) : 0;
        // A shared scratch list, emptied for each slot so its storage is reused and no ranges
        // carry over from the slot before.
        runs_.clear();
        if (!cull) {
            AddRun(mesh->subMesh(part), meshEnd);
        } else if (!view.Excludes(model, mesh->subMeshBounds(part))) {
            const std::span<const MeshChunk> chunks = mesh->subMeshChunks(part);
            for (const MeshChunk& chunk : chunks) {
                // A lone chunk is taken without a second test, as the part's own bounds have just
                // passed.
                if (chunks.size() == 1 || !view.Excludes(model, chunk.bounds)) {
                    AddRun({chunk.indexStart, chunk.indexCount}, meshEnd);
                }
            }
        }
        if (!runs_.empty()) {
            // The renderer is passed along only when the vertex shader must pose it; null means a
            // plain mesh.
            DrawWithMaterial(*materials[slot], vao, runs_, model, renderer.highlight, gpuSkinned ? &renderer : nullptr);
        }
    }
}

// Draws and empties the pending batch, or does nothing if there is none. The model matrix is the
// identity because Add already placed the vertices in the world.
void GlRenderDevice::FlushBatch()
{
    if (batch_.empty()) {
        return;
    }
    const Material& material = *batch_.material();
    const float highlight = batch_.highlight();
    GLsizei indexCount = 0;
    const GLuint vao = batch_.Upload(indexCount);
    const SubMesh all{0, static_cast<std::uint32_t>(indexCount)};
    DrawWithMaterial(material, vao, std::span<const SubMesh>(&all, 1), Matrix4x4::identity(), highlight, nullptr);
}

void GlRenderDevice::AddRun(SubMesh run, std::uint32_t meshEnd)
{
    // Cuts the run at the end of the uploaded indices; one that starts at or past the end is
    // dropped.
    const std::uint32_t end = std::min(run.indexStart + run.indexCount, meshEnd);
    if (run.indexStart >= end) {
        return;
    }
    // Neighbouring chunks in view are one draw.
    if (!runs_.empty() && runs_.back().indexStart + runs_.back().indexCount == run.indexStart) {
        // Joined only when the new run starts exactly where the last one ended: 0 to 300 followed
        // by 300 to 450 becomes one run of 450 indices. Chunks therefore have to arrive in index
        // order to be merged.
        runs_.back().indexCount = end - runs_.back().indexStart;
    } else {
        runs_.push_back({run.indexStart, end - run.indexStart});
    }
}

// Where surfaces and batches alike reach the GPU. It sets the values that change per draw, relying
// on SetFrameUniforms for the camera, light and shadow ones, and then issues one draw per run.
void GlRenderDevice::DrawWithMaterial(const Material& material, GLuint vao, std::span<const SubMesh> runs,
                                      const Matrix4x4& model, float highlight, Renderer* skinned)
{
    // A surface without a texture samples the white one: its program skips the lookup.
    const bool textured = material.mainTexture() != nullptr || material.shader() == ShaderKind::Projector;
    // passShadows_ is fixed for the whole camera, so a lit surface uses the shadowed program
    // exactly when this camera has a usable map.
    MeshVariant& variant = meshVariants_[static_cast<size_t>(VariantIndex(material.shader(), textured, passShadows_))];
    UseVariant(variant);
    if (skinned != nullptr) {
        variant.skinning.Bind(*skinned, vao);
    } else {
        // A variant keeps its skinning state between draws, so a plain mesh has to switch it off
        // after a posed one.
        variant.skinning.Unbind();
    }
    const MeshUniforms& u = variant.uniforms;
    float normal[9];
    NormalMatrix(model, normal);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, model.data());
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normal);
    const Vector2 scale = material.mainTextureScale();
    const Vector2 offset = material.mainTextureOffset();
    glUniform4f(u.uvScaleOffset, scale.x, scale.y, offset.x, offset.y);
    const Color color = material.color();
    glUniform4f(u.color, color.r, color.g, color.b, color.a);
    glUniform1f(u.glossiness, material.GetFloat("_Glossiness"));
    BindTexture(GL_TEXTURE0, material.mainTexture());
    if (material.shader() == ShaderKind::Projector) {
        const Texture* projected = material.GetTexture("_ReflectionTex");
        // Until a reflection has been assigned, the projector shows its main texture, or white if
        // it has none either.
        BindTexture(GL_TEXTURE1, projected != nullptr ? projected : material.mainTexture());
        glUniformMatrix4fv(u.projMatrix, 1, GL_FALSE, material.GetMatrix("_ProjMatrix").data());
        // The projected texture left unit 1 active; later binds that name no unit expect unit 0.
        glActiveTexture(GL_TEXTURE0);
    }
    Color emission = material.HasProperty("_EmissionColor") ? material.GetColor("_EmissionColor") : Color::black();
    // A highlighted surface glows in its own colour, so it reads lit rather than washed white.
    constexpr float kHighlightGlow = 0.45f;
    // Highlight is limited to 0 to 1. At full highlight a red of 0.8 adds 0.45 * 0.8 = 0.36 to the
    // red emission, while a black surface gains nothing.
    const float glow = kHighlightGlow * std::clamp(highlight, 0.0f, 1.0f);
    emission = Color(emission.r + color.r * glow, emission.g + color.g * glow, emission.b + color.b * glow, 1.0f);
    glUniform3f(u.emission, emission.r, emission.g, emission.b);
    // Culling is turned off for this draw alone and restored below, since the surfaces that follow
    // count on it.
    const bool doubleSided = material.GetFloat("_DoubleSided") != 0.0f;
    if (doubleSided) {
        glDisable(GL_CULL_FACE);
        stateChanges_ += 2; // and back
    }
    glBindVertexArray(vao);
    for (const SubMesh& run : runs) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.indexStart) * sizeof(std::uint32_t)));
        ++drawCalls_;
        triangles_ += run.indexCount / 3;
    }
    if (doubleSided) {
        glEnable(GL_CULL_FACE);
    }
}

// Rebuilds the live particles as camera-facing quads on the CPU each time, streams them into one
// vertex buffer shared by the particle systems and draws them in one call. It runs inside
// DrawCamera's blended pass, which has already turned blending on and depth writes off.
void GlRenderDevice::DrawParticles(ParticleSystem& system, const Matrix4x4& view, const Matrix4x4& viewProjection)
{
    const int count = system.particleCount();
    if (count == 0) {
        return;
    }
    const size_t capacity = static_cast<size_t>(system.capacity());
    // Sized by the system's capacity, not its current count, so the buffers do not grow as
    // particles appear. The index pattern is the same for any system, so it is uploaded here once
    // and smaller systems use its beginning.
    if (capacity > particleQuadCapacity_) {
        // Grows once per larger system; steady frames reuse the buffers.
        particleQuadCapacity_ = capacity;
        particleVertices_.resize(capacity * 4 * kParticleFloats);
        std::vector<std::uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            const auto base = static_cast<std::uint32_t>(q * 4);
            // Two triangles over four vertices, sharing the edge from 0 to 2. Particle 2 starts at
            // vertex 8 and gets 8, 9, 10, 10, 11, 8.
            const std::uint32_t quad[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
            std::copy(quad, quad + 6, &indices[q * 6]);
        }
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)), nullptr,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        // A vertex takes 9 * 4 = 36 bytes: position at byte 0, corner at 12, colour at 20. A
        // change to this layout must also be made in kParticleFloats and in the array filled for
        // each corner below.
        const GLsizei stride = kParticleFloats * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    }
    // Camera right and up in world space: rows of the view matrix.
    const Vector3 right{view.get(0, 0), view.get(0, 1), view.get(0, 2)};
    const Vector3 up{view.get(1, 0), view.get(1, 1), view.get(1, 2)};
    // Listed around the edge of the quad, as the index pattern needs; another order would fold the
    // two triangles over each other.
    static constexpr float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    float* out = particleVertices_.data();
    for (int i = 0; i < count; ++i) {
        const Particle& p = system.particles()[i];
        // How far the particle is through its life, from 0 at birth to 1 at the end, held there if
        // its age has passed its lifetime.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const Color c = Color::Lerp(system.startColor, system.endColor, t) * p.tint;
        // Runs from full size to size times sizeOverLifetime. With a sizeOverLifetime of 0.5,
        // halfway through life the factor is 1 - 0.5 * 0.5 = 0.75. The corners lie at plus and
        // minus this value, so the quad is twice as wide.
        const float size = p.size * (1.0f + (system.sizeOverLifetime - 1.0f) * t);
        for (const auto& corner : corners) {
            const Vector3 at = p.position + right * (corner[0] * size) + up * (corner[1] * size);
            const float v[kParticleFloats] = {at.x, at.y, at.z, corner[0], corner[1], c.r, c.g, c.b, c.a};
            std::copy(v, v + kParticleFloats, out);
            out += kParticleFloats;
        }
    }
    particleProgram_.Use();
    glUniformMatrix4fv(particleViewProjection_, 1, GL_FALSE, viewProjection.data());
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Sends just the live particles' vertices; what lies beyond them in the buffer is old and is
    // not drawn, as the draw stops at count * 6 indices.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count) * 4 * kParticleFloats * sizeof(float),
                    particleVertices_.data());
    if (system.additive) {
        // Adds the particle's light, scaled by its alpha, to what is there, so it can brighten but
        // not darken.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The quads always face the camera, so culling would save nothing, and in a mirrored view it
    // would remove them.
    glDisable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    ++drawCalls_;
    triangles_ += count * 2;
    // The particle program is now in use, so the next surface must select its mesh variant afresh.
    currentVariant_ = nullptr;
}

} // namespace bd
