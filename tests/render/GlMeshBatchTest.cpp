// Tiny meshes sharing a material drawn as one through the OpenGL backend; runs only where a
// display is reachable (for example under xvfb-run); runs without one skip it.
#if BARBERSHOP_WINDOW
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <array>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/gl/GlRenderDevice.h"
#include "tests/support/GlScreenTestSupport.h"

namespace bd {
namespace {

constexpr int kSide = 128;
constexpr int kGrid = 4;

// A 4 x 4 grid of small unlit quads, all one red material unless a test paints one.
class BatchedTufts : public test::GlScreenTest {
protected:
    BatchedTufts() : GlScreenTest("Mesh batch", kSide, 0.5f) {}

    void SetUp() override
    {
        GlScreenTest::SetUp();
        if (!ScreenReady()) {
            return;
        }
        const auto quad = PrimitiveMesh::Create(PrimitiveType::Quad);
        for (int i = 0; i < kGrid * kGrid; ++i) {
            GameObject& piece = engine.activeScene().CreateGameObject("Piece");
            piece.transform().setPosition(Cell(i));
            // Turned and stretched, so a batch that placed vertices wrongly would miss the cell.
            piece.transform().setEulerAngles({0.0f, 0.0f, 30.0f});
            piece.transform().setLocalScale({0.12f, 0.06f, 1.0f});
            pieces.push_back(piece.AddComponent<MeshRenderer>(quad, red));
        }
    }

    static Vector3 Cell(int i) { return {-0.3f + 0.2f * static_cast<float>(i % kGrid), -0.3f + 0.2f * static_cast<float>(i / kGrid), 0.0f}; }

    void Draw()
    {
        device.ResetCounters();
        device.SetBackbufferSize(window.drawableWidth(), window.drawableHeight());
        SceneRenderer::RenderFrame();
        glFinish();
    }

    // The colour on screen over the world point (the camera looks along +z, +x to the right).
    std::array<unsigned char, 4> At(Vector3 world)
    {
        const int px = static_cast<int>((world.x + 0.5f) * static_cast<float>(window.drawableWidth()));
        const int py = static_cast<int>((world.y + 0.5f) * static_cast<float>(window.drawableHeight()));
        std::array<unsigned char, 4> rgba{};
        glReadPixels(px, py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    std::shared_ptr<Material> red = Material::Create(ShaderKind::Unlit, Color(1.0f, 0.0f, 0.0f, 1.0f));
    std::shared_ptr<Material> green = Material::Create(ShaderKind::Unlit, Color(0.0f, 1.0f, 0.0f, 1.0f));
    std::vector<MeshRenderer*> pieces;
};

TEST_F(BatchedTufts, ShareADrawPerRunOfOneMaterialAndShowEachPieceWhereItStands)
{
    Draw();
    EXPECT_EQ(device.drawCalls(), 1) << "sixteen pieces of one material are one draw";
    for (int i = 0; i < kGrid * kGrid; ++i) {
        const auto c = At(Cell(i));
        EXPECT_GT(c[0], 200) << "piece " << i;
        EXPECT_LT(c[1], 40) << "piece " << i;
    }
    EXPECT_LT(At({0.2f, 0.2f, 0.0f})[0], 40) << "between the pieces the clear colour shows";

    // Another material in the middle of the list ends the run: red, green, red.
    pieces[5]->setMaterial(green);
    Draw();
    EXPECT_EQ(device.drawCalls(), 3);
    EXPECT_GT(At(Cell(5))[1], 200) << "the green piece";
    EXPECT_LT(At(Cell(5))[0], 40);
    EXPECT_GT(At(Cell(6))[0], 200) << "the red one after it";

    // A piece that moves is drawn where it stands now and nowhere else.
    pieces[0]->transform().setPosition({0.2f, 0.2f, 0.0f});
    Draw();
    EXPECT_GT(At({0.2f, 0.2f, 0.0f})[0], 200) << "at its new place";
    EXPECT_LT(At(Cell(0))[0], 40) << "gone from where it stood";

    // A mesh too big to batch draws on its own, after the batches, and splits no run.
    pieces[10]->setMesh(PrimitiveMesh::Create(PrimitiveType::Sphere));
    Draw();
    EXPECT_EQ(device.drawCalls(), 4) << "red, green, red, then the sphere";
    EXPECT_GT(At(Cell(10))[0], 200) << "the sphere, red too";
}

} // namespace
} // namespace bd
#endif
