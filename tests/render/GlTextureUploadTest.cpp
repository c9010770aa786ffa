// Texture uploads through the OpenGL backend; runs only where a display is reachable
// (for example under xvfb-run); runs without one skip it.
#if BARBERSHOP_WINDOW
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/kits/paint/PaintableSurface.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "platform/window/sdl/SdlWindow.h"
#include "tests/support/GlScreenTestSupport.h"

namespace bd {
namespace {

constexpr int kSide = 64;

// A window showing one unit quad that fills the view, textured with a paintable texture.
class PaintedQuadOnScreen : public test::GlScreenTest {
protected:
    PaintedQuadOnScreen() : GlScreenTest("Paint upload", kSide, 0.5f) {}

    void SetUp() override
    {
        GlScreenTest::SetUp();
        if (!ScreenReady()) {
            return;
        }
        texture = std::make_shared<PaintableTexture>(kSide, kSide, Color::white());
        texture->texture()->setFilterMode(FilterMode::Point);
        GameObject& quad = engine.activeScene().CreateGameObject("Quad");
        quad.AddComponent<MeshRenderer>(PrimitiveMesh::Create(PrimitiveType::Quad),
                                        Material::Create(ShaderKind::Unlit, Color::white(), texture->texture()));
        surface = quad.AddComponent<PaintableSurface>();
        surface->setPaintTexture(texture);
    }
    // The colour on screen over the world point (x, y) of the quad's plane.
    std::array<int, 3> Draw(float x, float y)
    {
        device.SetBackbufferSize(window.drawableWidth(), window.drawableHeight());
        SceneRenderer::RenderFrame();
        glFinish();
        const int px = static_cast<int>((x + 0.5f) * static_cast<float>(window.drawableWidth()));
        const int py = static_cast<int>((y + 0.5f) * static_cast<float>(window.drawableHeight()));
        std::array<unsigned char, 4> rgba{};
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return {rgba[0], rgba[1], rgba[2]};
    }

    std::shared_ptr<PaintableTexture> texture;
    PaintableSurface* surface = nullptr;
};

using Rgb = std::array<int, 3>;

TEST_F(PaintedQuadOnScreen, PaintShowsOnTheNextFrameAndEarlierPaintStays)
{
    EXPECT_EQ(Draw(-0.3f, -0.3f), (Rgb{255, 255, 255}));

    surface->PaintSphere({-0.3f, -0.3f, 0.0f}, 0.1f, Rgba8{255, 0, 0, 255});
    EXPECT_EQ(Draw(-0.3f, -0.3f), (Rgb{255, 0, 0})) << "the painted patch reaches the screen";
    EXPECT_EQ(Draw(0.3f, 0.3f), (Rgb{255, 255, 255}));

    // A second patch far from the first: its upload rectangle must land in its own place.
    surface->PaintSphere({0.3f, 0.25f, 0.0f}, 0.1f, Rgba8{0, 0, 255, 255});
    EXPECT_EQ(Draw(0.3f, 0.25f), (Rgb{0, 0, 255}));
    EXPECT_EQ(Draw(-0.3f, -0.3f), (Rgb{255, 0, 0})) << "the first patch is still there";
    EXPECT_EQ(Draw(0.3f, -0.3f), (Rgb{255, 255, 255}));

    texture->Clear();
    EXPECT_EQ(Draw(-0.3f, -0.3f), (Rgb{255, 255, 255})) << "clearing sends the whole image";
    EXPECT_EQ(Draw(0.3f, 0.25f), (Rgb{255, 255, 255}));
}

} // namespace
} // namespace bd
#endif
