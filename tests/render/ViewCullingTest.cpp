/*
 * Places cubes around one camera in a live engine, renders a frame through RenderRecorder and
 * checks which renderers the camera's draw contains. The order is fixed: place the objects, set up
 * the camera, call RenderFrame, then question draws()[0], which after a second RenderFrame answers
 * for the new frame. A probe on each cube separately counts the engine's callbacks, so the drawing
 * and the notifying are held to the same verdict.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderRecorder.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"

// What a camera draws is what its view volume reaches: a camera at the origin looks along
// +z (60 degree field of view, near 0.3, far 50) at unit cubes placed around it.

namespace bd {
namespace {

// Sits beside the renderer on the same object; the count shows both that the callback came and
// that it came once per frame for the one camera.
class CountingProbe : public Component {
public:
    int calls = 0;
    void OnWillRenderObject(Camera& /*camera*/) override { ++calls; }
};

class ViewCullingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The 16:9 shape fixes how wide the view is, so the side-edge positions in the cases below
        // depend on this size.
        Screen::SetSize(1280, 720);
        camera = engine.activeScene().CreateGameObject("Eye").AddComponent<Camera>();
        camera->farClipPlane = 50.0f;
    }

    Renderer* AddCube(const std::string& name, Vector3 at, Vector3 scale = Vector3::one())
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().setPosition(at);
        object.transform().setLocalScale(scale);
        object.AddComponent<CountingProbe>();
        return object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube), Material::Create(ShaderKind::Lit));
    }

    // Declared before the recorder so that it is built first and destroyed last; the camera
    // pointer is only borrowed from its scene.
    Engine engine;
    RenderRecorder recorder;
    Camera* camera = nullptr;
};

TEST_F(ViewCullingTest, OnlyWhatTheViewVolumeReachesIsDrawnAndCalledBack)
{
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 scale;
        float roll;
        bool drawn;
    };
    // A unit cube reaches 0.5 from its centre. StraddlesTheFarPlane runs from z 49.8 to 50.8 and
    // so crosses 50, while PastTheFarPlane starts at 51.5. The long wall covers z -11 to 1 and
    // passes the near plane. The upright post covers y 5 to 11 and dips under the 5.77 edge;
    // rolled by 90 degrees it stays near y 8.
    const std::vector<Case> cases = {
        {"Ahead", {0, 0, 5}, {1, 1, 1}, 0, true},
        {"Behind", {0, 0, -5}, {1, 1, 1}, 0, false},
        {"FarLeft", {-20, 0, 5}, {1, 1, 1}, 0, false},
        {"Above", {0, 20, 5}, {1, 1, 1}, 0, false},
        {"PastTheFarPlane", {0, 0, 52}, {1, 1, 1}, 0, false},
        {"StraddlesTheFarPlane", {0, 0, 50.3f}, {1, 1, 1}, 0, true},
        {"StraddlesTheLeftEdge", {-10.6f, 0, 10}, {1, 1, 1}, 0, true}, // the edge is at x -10.26 there
        {"AroundTheCamera", {0, 0, 0}, {1, 1, 1}, 0, true},
        {"LongWallBehindReachingIn", {0, 0, -5}, {1, 1, 12}, 0, true},
        {"PostReachingDownIntoView", {0, 8, 10}, {0.1f, 6, 0.1f}, 0, true}, // the top edge is at y 5.77
        {"SamePostLaidFlat", {0, 8, 10}, {0.1f, 6, 0.1f}, 90, false},
    };
    std::vector<Renderer*> renderers;
    for (const Case& c : cases) {
        renderers.push_back(AddCube(c.name, c.at, c.scale));
        renderers.back()->transform().setEulerAngles({0, 0, c.roll});
    }

    recorder.RenderFrame();
    ASSERT_EQ(recorder.draws().size(), 1u);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(recorder.draws()[0].Draws(*renderers[i]), cases[i].drawn) << cases[i].name;
        EXPECT_EQ(renderers[i]->GetComponent<CountingProbe>()->calls, cases[i].drawn ? 1 : 0) << cases[i].name;
    }
    std::vector<Renderer*> byLayer;
    SceneRenderer::CullByLayer(*camera, byLayer);
    // The comparison covers order as well: the list must follow creation, with the culled cubes
    // still in it.
    EXPECT_EQ(byLayer, renderers) << "shadow casters are picked by layer alone";
}

TEST_F(ViewCullingTest, TheCamerasOwnMatricesDecide)
{
    Renderer* ahead = AddCube("Ahead", {0, 0, 5});
    Renderer* behind = AddCube("Behind", {0, 0, -5});
    // Looking the other way through an overridden view (as a reflection camera does).
    camera->setWorldToCameraMatrix(Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(Quaternion::Euler(0, 180, 0)).inverse());
    recorder.RenderFrame();
    EXPECT_FALSE(recorder.draws()[0].Draws(*ahead));
    EXPECT_TRUE(recorder.draws()[0].Draws(*behind));

    camera->ResetWorldToCameraMatrix();
    camera->orthographic = true;
    camera->orthographicSize = 2.0f;
    // The cube spans x 5.5 to 6.5. The perspective view is about 5.64 wide to the side at its far
    // face and would just touch it; the orthographic box, even with 2 as half its height, ends
    // near 3.56.
    Renderer* wide = AddCube("Wide", {6, 0, 5});
    recorder.RenderFrame();
    EXPECT_TRUE(recorder.draws()[0].Draws(*ahead));
    EXPECT_FALSE(recorder.draws()[0].Draws(*wide)) << "outside the orthographic box";
}

TEST_F(ViewCullingTest, SkinnedMeshesMoveTooFarToCullByTheirRestBounds)
{
    GameObject& walker = engine.activeScene().CreateGameObject("Walker");
    walker.transform().setPosition({0, 0, -5});
    auto* skinned = walker.AddComponent<SkinnedMeshRenderer>();
    skinned->setSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
    recorder.RenderFrame();
    EXPECT_TRUE(recorder.draws()[0].Draws(*skinned));
}

} // namespace
} // namespace bd
