// Skinning in the vertex shader; runs only where a display is reachable (for example
// under xvfb-run); runs without one skip it.
#if BARBERSHOP_WINDOW
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "platform/window/sdl/SdlWindow.h"
#include "tests/support/GlScreenTestSupport.h"

namespace bd {
namespace {

constexpr int kSide = 64;

// A unit quad held by one bone, seen through an orthographic camera two units wide, and
// a shape that moves it up by half a unit.
class SkinnedQuadOnScreen : public test::GlScreenTest {
protected:
    SkinnedQuadOnScreen() : GlScreenTest("Skinning", kSide, 1.0f) {}

    void SetUp() override
    {
        GlScreenTest::SetUp();
        if (!ScreenReady()) {
            return;
        }
        const std::shared_ptr<Mesh> quad = PrimitiveMesh::Create(PrimitiveType::Quad);
        auto mesh = std::make_shared<Mesh>("SkinnedQuad");
        mesh->SetVertices(quad->vertices());
        mesh->SetNormals(quad->normals());
        mesh->SetUVs(quad->uv());
        mesh->SetTriangles(quad->triangles());
        BoneWeight held;
        held.weight = {1.0f, 0.0f, 0.0f, 0.0f};
        mesh->SetBoneWeights(std::vector<BoneWeight>(quad->vertices().size(), held));
        mesh->SetBindPoses({Matrix4x4::identity()});
        mesh->AddBlendShape("Up", std::vector<Vector3>(quad->vertices().size(), Vector3{0.0f, 0.5f, 0.0f}));

        GameObject& body = engine.activeScene().CreateGameObject("Body");
        bone = &engine.activeScene().CreateGameObject("Bone", &body.transform()).transform();
        skin = body.AddComponent<SkinnedMeshRenderer>();
        skin->setSharedMesh(mesh);
        skin->setMaterial(Material::Create(ShaderKind::Unlit, Color::white()));
        skin->setBones({bone});
    }
    // Whether the pixel over world point (x, y) is lit.
    bool Lit(float x, float y)
    {
        device.SetBackbufferSize(window.drawableWidth(), window.drawableHeight());
        SceneRenderer::RenderFrame();
        glFinish();
        const int px = static_cast<int>((x + 1.0f) * 0.5f * static_cast<float>(window.drawableWidth()));
        const int py = static_cast<int>((y + 1.0f) * 0.5f * static_cast<float>(window.drawableHeight()));
        std::array<unsigned char, 4> rgba{};
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba[0] > 128;
    }

    Transform* bone = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedQuadOnScreen, TheBoneMovesTheMeshOnTheGpuAndShapesStillApply)
{
    EXPECT_TRUE(Lit(-0.3f, 0.0f));
    EXPECT_FALSE(Lit(0.7f, 0.0f));

    bone->setLocalPosition({0.5f, 0.0f, 0.0f});
    EXPECT_FALSE(Lit(-0.3f, 0.0f)) << "the quad followed its bone";
    EXPECT_TRUE(Lit(0.7f, 0.0f));

    skin->SetBlendShapeWeight(0, 100.0f);
    EXPECT_TRUE(Lit(0.7f, 0.8f)) << "the shape moved it up, then the bone across";
    EXPECT_FALSE(Lit(0.7f, -0.3f));

    // The CPU's copy was only shape-blended, never skinned, for the GPU to pose.
    float lowest = 10.0f;
    for (Vector3 v : skin->MorphedMesh()->vertices()) {
        lowest = std::min(lowest, v.x);
    }
    EXPECT_NEAR(lowest, -0.5f, 1e-5f);
}

} // namespace
} // namespace bd
#endif
