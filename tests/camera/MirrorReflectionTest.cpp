#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/PhysicsLayers.h"
#include "camera/MirrorReflection.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderRecorder.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "tests/support/FrameTime.h"
#include "tests/support/VectorExpect.h"

// The wall mirror through the headless render pass: a main camera at z -3 looks along +z
// at a 10 x 10 mirror standing at z 2 and facing it. The room between them holds a chair
// (layer 0) and a puddle (on the reflective layer); a box stands behind the mirror, where the wall would
// be, and a shelf behind the main camera, which only the mirror shows.

namespace bd {
namespace {

// Eye and glass share x 0 and height 1.5, so the view runs straight along z and mirroring the eye
// changes only its z.
constexpr Vector3 kEye{0.0f, 1.5f, -3.0f};
constexpr Vector3 kGlass{0.0f, 1.5f, 2.0f};

// Notes whether a reflection was being rendered when its object was about to be drawn.
class InsideRenderingProbe : public Component {
public:
    int calls = 0;
    int callsInsideReflection = 0;
    // Called for a camera that is about to draw the object. Equal counts mean that only reflection
    // cameras saw it; a higher first count means that another camera did too.
    void OnWillRenderObject(Camera& /*camera*/) override
    {
        ++calls;
        callsInsideReflection += MirrorReflection::insideRendering() ? 1 : 0;
    }
};

// Uses the matrices recorded with the draw, because the camera's own transform is put back after
// rendering. The result is not divided by w, since InsideClipVolume compares against w.
Vector4 Clip(const RenderRecorder::CameraDraw& draw, Vector3 world)
{
    const Vector3 view = draw.worldToCamera.MultiplyPoint3x4(world);
    return draw.projection * Vector4{view.x, view.y, view.z, 1.0f};
}

// Compares cell by cell, so a failure names the row and column that differ.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.get(row, column), expected.get(row, column), 1e-4f) << row << "," << column;
        }
    }
}

// A point is visible when x, y and z all lie between -w and w. The test on w comes first because a
// point behind the eye has a negative w, and dividing by it could make the point look visible.
bool InsideClipVolume(Vector4 c)
{
    return c.w > 0.0f && std::fabs(c.x) <= c.w && std::fabs(c.y) <= c.w && c.z >= -c.w && c.z <= c.w;
}

class MirrorReflectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(1280, 720);
        RenderSettings::pixelLightCount = 1;
        GameObject& eyes = engine.activeScene().CreateGameObject("Main Camera");
        eyes.setTag("MainCamera");
        eyes.transform().setPosition(kEye);
        mainCamera = eyes.AddComponent<Camera>();
        mainCamera->farClipPlane = 100.0f;

        chair = AddBox("Chair", {0.0f, 0.5f, -1.0f}, 0);
        puddle = AddBox("Puddle", {1.0f, 0.5f, -1.0f}, PhysicsLayers::Reflective);
        behindWall = AddBox("BehindWall", {0.0f, 1.5f, 4.0f}, 0);
        shelf = AddBox("Shelf", {0.0f, 1.5f, -6.0f}, 0);
        mirror = AddMirror("Mirror", kGlass, Vector3::back());
        glass = mirror->GetComponent<MeshRenderer>();
    }

    MeshRenderer* AddBox(const char* name, Vector3 at, int layer)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.setLayer(layer);
        object.transform().setPosition(at);
        return object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube), Material::Create(ShaderKind::Lit));
    }

    // A flat mirror whose up (the plane's normal) points along `facing`; its renderer has
    // the projector glass and a lit rim material.
    MirrorReflection* AddMirror(const char* name, Vector3 at, Vector3 facing)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().SetPositionAndRotation(at, Quaternion::FromToRotation(Vector3::up(), facing));
        auto& renderer = *object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Plane),
                                                            Material::Create(ShaderKind::Projector));
        // The first material samples the reflection and the second does not, which lets a test
        // check that only the first gets the texture.
        renderer.setMaterials({renderer.sharedMaterial(), Material::Create(ShaderKind::Lit)});
        return object.AddComponent<MirrorReflection>();
    }

    // Has to match the name the mirror builds, because draws are looked up by it. The two instance
    // ids keep the names of different mirror and viewer pairs apart.
    std::string ReflectionCameraName(const MirrorReflection& m, const Camera& viewer) const
    {
        return "Mirror Refl Camera id" + std::to_string(m.GetInstanceID()) + " for " +
               std::to_string(viewer.GetInstanceID());
    }

    // The recorder holds only the latest frame, so the reference is good until the next
    // RenderFrame and has to be fetched again after it.
    const RenderRecorder::CameraDraw& OnlyReflectionDraw() const
    {
        const auto draws = recorder.DrawsOf(ReflectionCameraName(*mirror, *mainCamera));
        EXPECT_EQ(draws.size(), 1u);
        return *draws.front();
    }

    // The glass's part of the main camera's screen (its full height here, and across from one
    // side edge of the glass to the other), widened to whole pixels and one more on every side,
    // lies in the texture's corner one texel per pixel, so a glass pixel's centre is a texel's
    // centre; where that does not fit, it is squeezed into the whole texture with a texel's
    // margin. "_ProjMatrix" takes the glass's object space there, and the reflection draws a
    // point of its mirroring plane (0.07 in front of the glass) at the texel the main view
    // shows it through.
    void ExpectTheGlassMapsToItsCornerOfTheTexture(const RenderRecorder::CameraDraw& reflection) const
    {
        const float edgeA = mainCamera->WorldToViewportPoint(mirror->transform().TransformPoint({5.0f, 0.0f, 0.0f})).x;
        const float edgeB = mainCamera->WorldToViewportPoint(mirror->transform().TransformPoint({-5.0f, 0.0f, 0.0f})).x;
        const float left = std::min(edgeA, edgeB), right = std::max(edgeA, edgeB);
        ASSERT_GT(left, 0.0f);
        ASSERT_LT(right, 1.0f);
        const auto size = static_cast<float>(mirror->reflectionTexture()->width());
        // One axis: the texels it takes and the texel (in [0, 1] units) a viewport coordinate lands on.
        struct Axis {
            float low, high, pixels, size;
            float First() const { return std::floor(low * pixels) - 1.0f; }
            float Covered() const { return std::ceil(high * pixels) + 1.0f - First(); }
            bool Snapped() const { return Covered() <= size; }
            float Texels() const { return Snapped() ? Covered() : size; }
            float TexelOf(float viewport) const
            {
                return Snapped() ? (viewport * pixels - First()) / size
                                 : (1.0f + (viewport - low) / (high - low) * (size - 2.0f)) / size;
            }
        };
        const Axis across{left, right, 1280.0f, size};
        const Axis up{0.0f, 1.0f, 720.0f, size};
        EXPECT_EQ(reflection.rect.x, 0.0f);
        EXPECT_EQ(reflection.rect.y, 0.0f);
        EXPECT_NEAR(reflection.rect.width, across.Texels() / size, 1e-6f);
        EXPECT_NEAR(reflection.rect.height, up.Texels() / size, 1e-6f);
        const auto texel = [&](Vector3 world) {
            const Vector3 viewport = mainCamera->WorldToViewportPoint(world);
            return Vector3{across.TexelOf(viewport.x), up.TexelOf(viewport.y), 0.0f};
        };
        const Material& projector = *glass->materials()[0];
        const Material& rim = *glass->materials()[1];
        for (const Vector3 local : {Vector3{0.0f, 0.0f, 0.0f}, Vector3{1.0f, 0.0f, 0.5f}, Vector3{-2.0f, 0.0f, -1.0f}}) {
            const Vector3 world = mirror->transform().TransformPoint(local);
            const Vector3 uv = projector.GetMatrix("_ProjMatrix").MultiplyPoint(local);
            EXPECT_NEAR(uv.x, texel(world).x, 1e-4f);
            EXPECT_NEAR(uv.y, texel(world).y, 1e-4f);
            EXPECT_EQ(rim.GetMatrix("_ProjMatrix"), projector.GetMatrix("_ProjMatrix"));
            const Vector3 onPlane = world + mirror->transform().up() * mirror->m_ClipPlaneOffset;
            const Vector4 clip = Clip(reflection, onPlane);
            EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * reflection.rect.width, texel(onPlane).x, 1e-3f);
            EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * reflection.rect.height, texel(onPlane).y, 1e-3f);
        }
    }

    Engine engine;
    RenderRecorder recorder;
    Camera* mainCamera = nullptr;
    MeshRenderer *chair = nullptr, *puddle = nullptr, *behindWall = nullptr, *shelf = nullptr;
    MirrorReflection* mirror = nullptr;
    MeshRenderer* glass = nullptr;
};

TEST_F(MirrorReflectionTest, RendersTheRoomMirroredBeforeTheMainViewAndShowsItOnTheGlass)
{
    ASSERT_NEAR(mirror->transform().up().z, -1.0f, 1e-5f);
    recorder.RenderFrame();

    ASSERT_EQ(recorder.draws().size(), 2u);
    const RenderRecorder::CameraDraw& reflection = recorder.draws()[0];
    const RenderRecorder::CameraDraw& main = recorder.draws()[1];
    EXPECT_EQ(reflection.cameraName, ReflectionCameraName(*mirror, *mainCamera));
    EXPECT_EQ(main.camera, mainCamera);

    // Mirrored about the glass (shifted 0.07 into the room): the eye at z -3 sees from behind it.
    const Matrix4x4 r = MirrorReflection::CalculateReflectionMatrix({0.0f, 0.0f, -1.0f, 2.0f - 0.07f});
    ExpectNear(reflection.worldToCamera, mainCamera->worldToCameraMatrix() * r);
    test::ExpectNear(reflection.camera->cameraToWorldMatrix().MultiplyPoint3x4(Vector3::zero()), {0.0f, 1.5f, 6.86f});
    test::ExpectNear(reflection.camera->transform().position(), kEye); // put back after rendering

    EXPECT_TRUE(reflection.Draws(*chair));
    EXPECT_TRUE(reflection.Draws(*shelf)) << "the mirror shows what is behind the viewer";
    EXPECT_FALSE(reflection.Draws(*behindWall)) << "nothing behind the glass is reflected";
    EXPECT_FALSE(reflection.Draws(*glass)) << "the glass lies behind its own clip plane";
    EXPECT_TRUE(main.Draws(*glass));
    EXPECT_FALSE(main.Draws(*shelf)) << "behind the main camera";

    // Raster state of the reflection pass, and put back for the main view.
    EXPECT_TRUE(reflection.invertCulling);
    EXPECT_EQ(reflection.pixelLightCount, 0);
    EXPECT_FALSE(main.invertCulling);
    EXPECT_EQ(main.pixelLightCount, 1);
    EXPECT_FALSE(MirrorReflection::insideRendering());

    // The texture: made on first use, 256 square with a 16-bit depth buffer, named after the mirror.
    const auto& texture = mirror->reflectionTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(reflection.target, texture.get());
    EXPECT_EQ(texture->width(), 256);
    EXPECT_EQ(texture->height(), 256);
    EXPECT_EQ(texture->depth(), 16);
    EXPECT_TRUE(texture->isPowerOfTwo());
    EXPECT_EQ(texture->name(), "__MirrorReflection" + std::to_string(mirror->GetInstanceID()));
    const Material& projector = *glass->materials()[0];
    const Material& rim = *glass->materials()[1];
    EXPECT_EQ(projector.GetTexture("_ReflectionTex"), texture.get());
    EXPECT_FALSE(rim.HasProperty("_ReflectionTex")) << "only materials that sample the reflection get it";

    ASSERT_TRUE(rim.HasProperty("_ProjMatrix"));
    ExpectTheGlassMapsToItsCornerOfTheTexture(reflection);
}

// A texture with more texels than the glass needs holds it at the screen's density in its
// corner, texel for pixel; the rest stays undrawn.
TEST_F(MirrorReflectionTest, ALargeTextureHoldsTheGlassAtTheScreensDensityInItsCorner)
{
    mirror->m_TextureSize = 4096;
    recorder.RenderFrame();
    const RenderRecorder::CameraDraw& reflection = OnlyReflectionDraw();
    ASSERT_EQ(mirror->reflectionTexture()->width(), 4096);
    EXPECT_LT(reflection.rect.width, 0.35f);
    EXPECT_LT(reflection.rect.height, 0.2f);
    ExpectTheGlassMapsToItsCornerOfTheTexture(reflection);
}

TEST_F(MirrorReflectionTest, ReflectionMatrixMirrorsPointsThroughATiltedPlane)
{
    // The plane through (1, 0, 0) with the unit normal (1, 2, 2) / 3.
    const Vector3 n{1.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f};
    // Chosen so that n . p + d is 0 at (1, 0, 0), which gives d = -1/3.
    const float d = -Vector3::Dot(n, {1.0f, 0.0f, 0.0f});
    const Matrix4x4 r = MirrorReflection::CalculateReflectionMatrix({n.x, n.y, n.z, d});
    for (const Vector3 p : {Vector3{4.0f, 2.0f, -1.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{-3.0f, 5.0f, 2.5f}}) {
        // Signed distance to the plane; going back twice that far along n gives the mirror image.
        // For the origin it is -1/3, so the image is n x 2/3, or (2/9, 4/9, 4/9).
        const float distance = Vector3::Dot(n, p) + d;
        test::ExpectNear(r.MultiplyPoint3x4(p), p - n * (2.0f * distance));
        // Mirroring twice must lead back to the start.
        test::ExpectNear(r.MultiplyPoint3x4(r.MultiplyPoint3x4(p)), p);
    }
    const Vector3 onPlane{1.0f, 1.0f, -1.0f}; // n . (0, 1, -1) = 0
    test::ExpectNear(r.MultiplyPoint3x4(onPlane), onPlane);
    // A direction ignores the plane's offset, so the normal simply turns round.
    test::ExpectNear(r.MultiplyVector(n), n * -1.0f);
}

TEST_F(MirrorReflectionTest, ObliqueNearPlaneClipsJustBehindTheGlassAndKeepsJustInFront)
{
    recorder.RenderFrame();
    const RenderRecorder::CameraDraw& reflection = OnlyReflectionDraw();
    // The clip plane is the glass moved 0.07 into the room (z 1.93).
    EXPECT_TRUE(InsideClipVolume(Clip(reflection, {0.0f, 1.5f, 1.85f}))) << "just in front of the glass";
    EXPECT_TRUE(InsideClipVolume(Clip(reflection, {0.3f, 1.2f, -2.0f})));
    // With the point at 1.85 this brackets the plane at 1.93: one lies 0.08 in front of it, the
    // other 0.09 behind.
    EXPECT_FALSE(InsideClipVolume(Clip(reflection, {0.0f, 1.5f, 2.02f}))) << "just behind the glass";
    EXPECT_FALSE(InsideClipVolume(Clip(reflection, {0.0f, 1.5f, 4.0f})));
    const Vector4 behind = Clip(reflection, {0.0f, 1.5f, 2.02f});
    // The near plane is z = -w in clip space, so a z below -w shows that the tilted near plane did
    // the clipping.
    EXPECT_LT(behind.z, -behind.w) << "clipped by the near plane, not the sides";
}

TEST_F(MirrorReflectionTest, DrawsOnlyWhatCanBeSeenThroughTheGlass)
{
    // Seen from the mirrored eye at z 6.86, the lamp's centre crosses the glass at x = 3 x 4.86 /
    // 12.86, about 1.13. That is well inside the wide glass, which reaches 5 to each side.
    MeshRenderer* lamp = AddBox("Lamp", {3.0f, 1.5f, -6.0f}, 0); // behind the viewer, off to the side
    recorder.RenderFrame();
    EXPECT_TRUE(OnlyReflectionDraw().Draws(*lamp)) << "the wide glass shows it";

    // The glass now reaches only 0.25 to each side of its centre, so the lamp's crossing point at
    // 1.13 falls outside.
    mirror->transform().setLocalScale({0.05f, 1.0f, 0.05f}); // a half-metre glass
    recorder.RenderFrame();
    const RenderRecorder::CameraDraw& small = OnlyReflectionDraw();
    EXPECT_FALSE(small.Draws(*lamp)) << "outside the part of the view the small glass covers";
    EXPECT_TRUE(small.Draws(*shelf)) << "straight behind the viewer, seen in the glass";
    EXPECT_FALSE(small.Draws(*chair)) << "below what the small glass shows";
}

TEST_F(MirrorReflectionTest, LayerFourIsNeverReflected)
{
    struct Case {
        std::uint32_t reflectLayers;
        std::uint32_t expectedMask;
    };
    // 16 is the bit of layer 4. All layers lose just that bit, 16 alone leaves an empty mask, 16 |
    // 1 leaves 1, and layer 7 passes unchanged.
    for (const Case c : {Case{0xFFFFFFFFu, ~16u}, Case{16u, 0u}, Case{16u | 1u, 1u}, Case{1u << 7, 1u << 7}}) {
        mirror->m_ReflectLayers = c.reflectLayers;
        recorder.RenderFrame();
        // The reflection is recorded even when the mask is 0, so there is a draw to look at in
        // each case.
        const RenderRecorder::CameraDraw& reflection = OnlyReflectionDraw();
        EXPECT_EQ(reflection.cullingMask, c.expectedMask) << c.reflectLayers;
        EXPECT_FALSE(reflection.Draws(*puddle)) << c.reflectLayers;
        EXPECT_EQ(reflection.Draws(*chair), (c.reflectLayers & 1u) != 0) << c.reflectLayers;
    }
    EXPECT_TRUE(recorder.draws().back().Draws(*puddle)) << "the main view still shows it";
}

// The register's camera is not the main one: the glass it sees reflects its own view (the
// main camera's reflection shown from there was torn into streaks).
TEST_F(MirrorReflectionTest, ACameraThatIsNotTheMainOneSeesItsOwnReflection)
{
    mainCamera->gameObject().setTag("Untagged");
    auto* probe = glass->gameObject().AddComponent<InsideRenderingProbe>();
    recorder.RenderFrame();
    ASSERT_EQ(recorder.draws().size(), 2u) << "the reflection, then the camera itself";
    EXPECT_EQ(recorder.draws()[1].camera, mainCamera);
    EXPECT_NE(mirror->reflectionTexture(), nullptr);
    ASSERT_EQ(mirror->reflectionCameras().size(), 1u);
    EXPECT_EQ(mirror->reflectionCameras().begin()->first, mainCamera) << "made for the camera that drew the glass";
    EXPECT_FALSE(MirrorReflection::insideRendering());
    EXPECT_EQ(probe->callsInsideReflection, 0);
}

TEST_F(MirrorReflectionTest, AMirrorSeenInTheMirrorIsNotUpdatedDuringTheReflection)
{
    // Behind the viewer, facing the first mirror: only the reflection sees it.
    MirrorReflection* second = AddMirror("Second Mirror", {0.0f, 1.5f, -6.0f}, Vector3::forward());
    auto* probe = second->gameObject().AddComponent<InsideRenderingProbe>();
    recorder.RenderFrame();

    // The main camera looks the other way, so the single call comes from the reflection camera.
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->callsInsideReflection, 1);
    EXPECT_TRUE(OnlyReflectionDraw().Draws(*second->GetComponent<MeshRenderer>()));
    // The second mirror is asked to render while the first one is doing so and must refuse.
    // Otherwise two facing mirrors would start renders inside each other.
    EXPECT_EQ(second->reflectionTexture(), nullptr);
    EXPECT_TRUE(second->reflectionCameras().empty());
    EXPECT_EQ(recorder.draws().size(), 2u) << "one reflection, one main view";
    EXPECT_FALSE(MirrorReflection::insideRendering());
}

TEST_F(MirrorReflectionTest, ANewTextureSizeReplacesTheTextureOnTheNextRender)
{
    recorder.RenderFrame();
    // A weak pointer does not keep the texture alive, so its expiry later proves that neither the
    // mirror nor a material still holds it.
    std::weak_ptr<RenderTexture> first = mirror->reflectionTexture();
    recorder.RenderFrame();
    EXPECT_EQ(mirror->reflectionTexture(), first.lock()) << "kept while the size stays";

    mirror->m_TextureSize = 128;
    EXPECT_EQ(mirror->reflectionTexture(), first.lock()) << "replaced only when the mirror renders";
    recorder.RenderFrame();
    EXPECT_TRUE(first.expired()) << "the old texture is freed at once";
    const auto& second = mirror->reflectionTexture();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width(), 128);
    EXPECT_EQ(second->height(), 128);
    EXPECT_EQ(OnlyReflectionDraw().target, second.get());
    EXPECT_EQ(glass->material()->GetTexture("_ReflectionTex"), second.get());
    EXPECT_EQ(mirror->reflectionCameras().size(), 1u) << "the camera stays";
}

TEST_F(MirrorReflectionTest, OneHiddenReflectionCameraPerMainCamera)
{
    recorder.RenderFrame();
    // The second frame must reuse the camera made in the first, or the map would hold more than
    // one.
    recorder.RenderFrame();
    ASSERT_EQ(mirror->reflectionCameras().size(), 1u);
    Camera* reflection = mirror->reflectionCameras().at(mainCamera);
    EXPECT_EQ(reflection->name(), ReflectionCameraName(*mirror, *mainCamera));
    EXPECT_FALSE(reflection->enabled()) << "renders only when the mirror asks";
    EXPECT_EQ(reflection->gameObject().hideFlags, HideFlags::HideAndDontSave);
    EXPECT_EQ(Camera::allCamerasCount(), 1) << "never drawn on its own";

    // A second main camera (a cut to another view) gets its own.
    GameObject& other = engine.activeScene().CreateGameObject("Close-up Camera");
    other.transform().setPosition({2.0f, 1.5f, -2.0f});
    // The old viewer is switched off but not destroyed, so its reflection camera has to stay in
    // the map under the same key.
    mainCamera->setEnabled(false);
    other.setTag("MainCamera");
    Camera* closeUp = other.AddComponent<Camera>();
    recorder.RenderFrame();
    ASSERT_EQ(mirror->reflectionCameras().size(), 2u);
    EXPECT_EQ(recorder.draws()[0].cameraName, ReflectionCameraName(*mirror, *closeUp));
    EXPECT_EQ(mirror->reflectionCameras().at(mainCamera), reflection);
}

TEST_F(MirrorReflectionTest, DisableAndEnableDestroyAndRecreateTextureAndCameras)
{
    // Rendering from the frame hook puts the reflection inside a normal engine step, as opposed to
    // the direct RenderFrame calls of other tests.
    engine.AddFrameHook(FramePhase::Render, [this] { recorder.RenderFrame(); });
    test::StepFrames(engine, 1);
    std::weak_ptr<RenderTexture> texture = mirror->reflectionTexture();
    GameObject& oldRig = mirror->reflectionCameras().at(mainCamera)->gameObject();
    // Copied now, because disabling the mirror destroys the object that oldRig refers to.
    const std::string rigName = oldRig.name();

    mirror->setEnabled(false);
    EXPECT_TRUE(texture.expired()) << "freed at once";
    EXPECT_EQ(mirror->reflectionTexture(), nullptr);
    EXPECT_TRUE(mirror->reflectionCameras().empty());
    EXPECT_EQ(FindGameObject(rigName), nullptr) << "the camera's object is gone at once";
    EXPECT_EQ(glass->material()->GetTexture("_ReflectionTex"), nullptr) << "the glass lets go of the old image";
    test::StepFrames(engine, 1);
    EXPECT_EQ(recorder.draws().size(), 1u) << "a disabled mirror renders no reflection";

    mirror->setEnabled(true);
    test::StepFrames(engine, 1);
    ASSERT_NE(mirror->reflectionTexture(), nullptr);
    ASSERT_EQ(mirror->reflectionCameras().size(), 1u);
    // The name comes back unchanged because the ids of mirror and viewer have not changed, though
    // the object behind it is new.
    GameObject* newRig = FindGameObject(rigName);
    ASSERT_NE(newRig, nullptr);
    EXPECT_EQ(&mirror->reflectionCameras().at(mainCamera)->gameObject(), newRig);
    EXPECT_EQ(recorder.draws().size(), 2u);
}

TEST_F(MirrorReflectionTest, DoesNothingWhenTheGlassCannotBeDrawn)
{
    glass->setMaterials({});
    // Called directly, so the mirror's own checks are tested whether or not the recorder would
    // pass over such a renderer.
    mirror->OnWillRenderObject(*mainCamera);
    EXPECT_EQ(mirror->reflectionTexture(), nullptr);
    // A material is given back first, so the disabled renderer is the only reason left to do
    // nothing.
    glass->setMaterial(Material::Create(ShaderKind::Projector));
    glass->setEnabled(false);
    mirror->OnWillRenderObject(*mainCamera);
    EXPECT_EQ(mirror->reflectionTexture(), nullptr);
    EXPECT_TRUE(recorder.draws().empty());
}

TEST_F(MirrorReflectionTest, KeepsPixelLightsWhenAskedTo)
{
    mirror->m_DisablePixelLights = false;
    // 2 differs both from the 0 of a reflection without pixel lights and from the fixture's 1, so
    // either slip would show.
    RenderSettings::pixelLightCount = 2;
    recorder.RenderFrame();
    EXPECT_EQ(OnlyReflectionDraw().pixelLightCount, 2);
    EXPECT_EQ(RenderSettings::pixelLightCount, 2);
    RenderSettings::pixelLightCount = 1;
}

} // namespace
} // namespace bd
