// The main light's shadow map through the OpenGL backend; runs only where a display is
// reachable (for example under xvfb-run); runs without one skip it.
#if BARBERSHOP_WINDOW
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "tests/support/GlScreenTestSupport.h"

namespace bd {
namespace {

constexpr int kSide = 128;

// A lit wall filling the view, a small block in front of it and the sun shining past the
// view at 45 degrees, so the block's shadow falls on the wall a quarter of the view to
// its right.
class ShadowOnWall : public test::GlScreenTest {
protected:
    ShadowOnWall() : GlScreenTest("Shadow map", kSide, 0.5f) {}

    void SetUp() override
    {
        GlScreenTest::SetUp();
        if (!ScreenReady()) {
            return;
        }
        GameObject& wall = engine.activeScene().CreateGameObject("Wall");
        wall.transform().setLocalScale({2.0f, 2.0f, 1.0f});
        wall.AddComponent<MeshRenderer>(PrimitiveMesh::Create(PrimitiveType::Quad),
                                        Material::Create(ShaderKind::Lit, Color::white()));
        block = &engine.activeScene().CreateGameObject("Block");
        block->transform().setLocalScale({0.1f, 0.1f, 0.1f});
        block->AddComponent<MeshRenderer>(PrimitiveMesh::Create(PrimitiveType::Cube),
                                          Material::Create(ShaderKind::Lit, Color::white()));
        Place(-0.25f, 0.0f);
        GameObject& sun = engine.activeScene().CreateGameObject("Sun");
        sun.transform().setRotation(Quaternion::LookRotation(Vector3{1.0f, 0.0f, 1.0f}.normalized(), Vector3::up()));
        sun.AddComponent<Light>();
    }

    void Place(float x, float y) { block->transform().setPosition({x, y, -0.25f}); }

    // Brightness of the screen over the wall point (x, y) after one more frame.
    int Draw(float x, float y)
    {
        device.SetBackbufferSize(window.drawableWidth(), window.drawableHeight());
        SceneRenderer::RenderFrame();
        glFinish();
        // The camera looks along +z, so the world's +x is the screen's left.
        const int px = static_cast<int>((0.5f - x) * static_cast<float>(window.drawableWidth()));
        const int py = static_cast<int>((y + 0.5f) * static_cast<float>(window.drawableHeight()));
        std::array<unsigned char, 4> rgba{};
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba[0] + rgba[1] + rgba[2];
    }
    bool Shadowed(float x, float y)
    {
        const int lit = Draw(0.3f, -0.35f); // open wall, away from every shadow
        return Draw(x, y) < lit - 60;
    }

    GameObject* block = nullptr;
};

// Casters that stand still are drawn into the map once; one that moves must take its
// shadow along at once, and leave none behind, whether it then stands still or not.
TEST_F(ShadowOnWall, AMovedCasterTakesItsShadowAlongAndLeavesNoneBehind)
{
    for (int frame = 0; frame < 3; ++frame) {
        Draw(0.0f, 0.0f);
    }
    EXPECT_TRUE(Shadowed(0.0f, 0.0f)) << "the block's shadow, right of it";
    EXPECT_FALSE(Shadowed(0.0f, 0.25f));

    Place(-0.25f, 0.25f);
    EXPECT_TRUE(Shadowed(0.0f, 0.25f)) << "the moved block's shadow, the first frame after";
    EXPECT_FALSE(Shadowed(0.0f, 0.0f)) << "no shadow left where it stood";
    for (int frame = 0; frame < 3; ++frame) {
        Draw(0.0f, 0.0f);
    }
    EXPECT_TRUE(Shadowed(0.0f, 0.25f)) << "standing still again, it keeps its shadow";
    EXPECT_FALSE(Shadowed(0.0f, 0.0f));
    const int redraws = device.staticShadowBakes();
    for (int frame = 0; frame < 5; ++frame) {
        Draw(0.0f, 0.0f);
    }
    EXPECT_EQ(device.staticShadowBakes(), redraws) << "nothing moved: the still casters' map is kept";
}

} // namespace
} // namespace bd
#endif
