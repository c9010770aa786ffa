/*
 * Checks which cameras draw, in what order and what each sees, without a graphics device. A
 * recording device turns each camera pass into a line of text, while probe components on the
 * objects note the callback that comes before drawing. Comparing the two lists shows both the
 * culling and the order of calls, including a camera rendered from within another's pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"

namespace bd {
namespace {

// Records each camera drawn with the names of what it saw.
class RecordingDevice : public RenderDevice {
public:
    std::vector<std::string> draws;
    void DrawCamera(Camera& camera, std::span<Renderer* const> visible) override
    {
        std::string line = camera.name() + ":";
        for (Renderer* r : visible) {
            line += " " + r->name();
        }
        draws.push_back(line);
    }
};

// Notes which camera is about to draw its object.
class WillRenderProbe : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void OnWillRenderObject(Camera& camera) override { journal->push_back(name() + " for " + camera.name()); }
};

class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override { SceneRenderer::SetDevice(&device); }
    // The renderer holds only a pointer to the fixture's device, so it is reset before that member
    // is destroyed.
    void TearDown() override { SceneRenderer::SetDevice(nullptr); }

    MeshRenderer* AddRenderer(const char* name, int layer)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.setLayer(layer);
        auto* probe = object.AddComponent<WillRenderProbe>();
        // All probes write to one list, so their entries stay in call order across objects and
        // cameras.
        probe->journal = &willRender;
        return object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube),
                                                 Material::Create(ShaderKind::Lit));
    }
    // Bit n of the mask selects layer n: 1u << 5 sees only layer 5, and its complement everything
    // else.
    Camera* AddCamera(const char* name, float depth, std::uint32_t mask)
    {
        Camera* camera = engine.activeScene().CreateGameObject(name).AddComponent<Camera>();
        camera->depth = depth;
        camera->cullingMask = mask;
        return camera;
    }

    Engine engine;
    RecordingDevice device;
    std::vector<std::string> willRender;
};

TEST_F(SceneRendererTest, CamerasDrawInDepthOrderWhatTheirMaskSelects)
{
    AddRenderer("Floor", 0);
    AddRenderer("Hud", 5);
    MeshRenderer* hidden = AddRenderer("Hidden", 0);
    hidden->setEnabled(false);
    GameObject& off = engine.activeScene().CreateGameObject("InactiveParent");
    // Child is itself active and enabled; only its parent is switched off, which must be enough to
    // hide it.
    AddRenderer("Child", 0)->transform().SetParent(&off.transform());
    off.SetActive(false);

    AddCamera("Overlay", 2.0f, 1u << 5);
    AddCamera("World", -1.0f, ~(1u << 5));
    AddCamera("Everything", 0.0f, 0xFFFFFFFFu);
    AddCamera("Nothing", 1.0f, 0u);

    SceneRenderer::RenderFrame();
    // Cameras were added out of order and come out by rising depth: -1, 0, 1, 2. One that sees
    // nothing still gets its pass, with an empty list.
    EXPECT_EQ(device.draws,
              (std::vector<std::string>{"World: Floor", "Everything: Floor Hud", "Nothing:", "Overlay: Hud"}));
    EXPECT_EQ(willRender, (std::vector<std::string>{"Floor for World", "Floor for Everything", "Hud for Everything",
                                                    "Hud for Overlay"}));
}

TEST_F(SceneRendererTest, DisabledCamerasDrawOnlyWhenAsked)
{
    AddRenderer("Floor", 0);
    Camera* reflection = AddCamera("Reflection", 0.0f, 0xFFFFFFFFu);
    reflection->setEnabled(false);
    SceneRenderer::RenderFrame();
    EXPECT_TRUE(device.draws.empty());
    // An explicit Render ignores the enabled flag, which only decides whether RenderFrame includes
    // the camera.
    reflection->Render();
    EXPECT_EQ(device.draws, (std::vector<std::string>{"Reflection: Floor"}));
}

// A mirror-like probe that renders a second camera from inside the callback.
class NestedRenderProbe : public Component {
public:
    Camera* other = nullptr;
    int calls = 0;
    void OnWillRenderObject(Camera& camera) override
    {
        ++calls;
        // The nested pass calls this probe again, now with the other camera. Without this check it
        // would render itself without end.
        if (&camera != other) {
            other->Render();
        }
    }
};

TEST_F(SceneRendererTest, ACameraCanRenderAnotherFromTheCallback)
{
    AddRenderer("Floor", 0);
    MeshRenderer* mirror = AddRenderer("Mirror", 0);
    Camera* reflection = AddCamera("Reflection", 0.0f, 1u << 0);
    // Disabled, so its one pass comes from the probe and not from RenderFrame.
    reflection->setEnabled(false);
    auto* probe = mirror->gameObject().AddComponent<NestedRenderProbe>();
    probe->other = reflection;
    AddCamera("Main", 0.0f, 0xFFFFFFFFu);

    SceneRenderer::RenderFrame();
    // Reflection comes first because callbacks run before their camera is handed to the device, so
    // the nested pass is complete before Main draws.
    EXPECT_EQ(device.draws, (std::vector<std::string>{"Reflection: Floor Mirror", "Main: Floor Mirror"}));
    // Once for Main and once for the nested Reflection pass.
    EXPECT_EQ(probe->calls, 2);
    EXPECT_FALSE(SceneRenderer::isRendering());
}

} // namespace
} // namespace bd
