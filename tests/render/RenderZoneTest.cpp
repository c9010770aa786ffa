#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderRecorder.h"
#include "platform/render/RenderZone.h"
#include "platform/render/Screen.h"
#include "platform/render/ViewCulling.h"

// A room 10 wide, 3 high and 10 deep around the origin (x -5..5, y 0..3, z -5..5) with one
// window in its far wall (x -1..1, y 1..2, z 5..5.2). A camera in the middle of the room at
// eye height looks through it along +z (60 degree field of view, far 100) at unit cubes.

namespace bd {
namespace {

class RenderZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Screen::SetSize(1280, 720);
        room = &engine.activeScene().CreateGameObject("Room");
        zone = room->AddComponent<RenderZone>();
        zone->inside = {{0.0f, 1.5f, 0.0f}, {5.0f, 1.5f, 5.0f}};
        zone->AddOpening({{0.0f, 1.5f, 5.1f}, {1.0f, 0.5f, 0.1f}});
        GameObject& eye = engine.activeScene().CreateGameObject("Eye");
        eye.transform().setPosition({0.0f, 1.5f, 0.0f});
        camera = eye.AddComponent<Camera>();
        camera->farClipPlane = 100.0f;
    }

    Renderer* AddCube(const std::string& name, Vector3 at, Vector3 scale = Vector3::one())
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().setPosition(at);
        object.transform().setLocalScale(scale);
        return object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube), Material::Create(ShaderKind::Lit));
    }

    bool Drawn(const Renderer& renderer)
    {
        recorder.RenderFrame();
        return recorder.draws().back().Draws(renderer);
    }

    Engine engine;
    RenderRecorder recorder;
    GameObject* room = nullptr;
    RenderZone* zone = nullptr;
    Camera* camera = nullptr;
};

TEST_F(RenderZoneTest, FromInsideWhatIsOutsideShowsOnlyThroughAnOpening)
{
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 scale;
        bool drawn;
    };
    // The window shows x within about +-2.4 and y within about 0.3..2.7 at z 12.
    const std::vector<Case> cases = {
        {"ThroughTheWindow", {0, 1.5f, 12}, {1, 1, 1}, true},
        {"AtTheWindowsEdge", {2.5f, 1.5f, 12}, {1, 1, 1}, true},
        {"BehindTheWallBeside", {7, 1.5f, 12}, {1, 1, 1}, false}, // in the camera's view, not the window's
        {"BehindTheWallAbove", {0, 6, 12}, {1, 1, 1}, false},
        {"InTheRoom", {3, 1, 3}, {1, 1, 1}, true},
        {"ThroughTheWallAndIntoTheRoom", {7, 1.5f, 4}, {6, 1, 1}, true}, // partly inside: drawn as usual
        {"LongAndThinPastTheWindow", {0, 1.5f, 30}, {40, 0.2f, 0.2f}, true},
        {"BehindTheCameraOutside", {0, 1.5f, -12}, {1, 1, 1}, false}, // outside the view anyway
    };
    std::vector<Renderer*> renderers;
    for (const Case& c : cases) {
        renderers.push_back(AddCube(c.name, c.at, c.scale));
    }
    recorder.RenderFrame();
    ASSERT_EQ(recorder.draws().size(), 1u);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(recorder.draws()[0].Draws(*renderers[i]), cases[i].drawn) << cases[i].name;
    }
}

TEST_F(RenderZoneTest, TheWallsHideNothingWhenTheViewDoesNotStartInTheRoom)
{
    Renderer* beside = AddCube("BehindTheWallBeside", {7, 1.5f, 12});
    ASSERT_FALSE(Drawn(*beside));

    camera->transform().setPosition({0.0f, 1.5f, -8.0f}); // out in front of the room
    EXPECT_TRUE(Drawn(*beside));
    camera->transform().setPosition({0.0f, 1.5f, 4.9f}); // near plane reaches through the wall
    EXPECT_TRUE(Drawn(*beside));
    camera->transform().setPosition({0.0f, 1.5f, 0.0f});
    zone->setEnabled(false);
    EXPECT_TRUE(Drawn(*beside));
    zone->setEnabled(true);
    EXPECT_FALSE(Drawn(*beside));
}

TEST_F(RenderZoneTest, WithNoOpeningInViewNothingOutsideIsDrawn)
{
    Renderer* outside = AddCube("BeyondTheSideWall", {-12, 1.5f, 2});
    Renderer* inside = AddCube("InTheRoom", {-3, 1.5f, 1});
    camera->transform().setEulerAngles({0.0f, -90.0f, 0.0f}); // facing the window-less side wall
    recorder.RenderFrame();
    EXPECT_EQ(ViewCulling(*camera).openingsSeen(), 0);
    EXPECT_FALSE(recorder.draws()[0].Draws(*outside));
    EXPECT_TRUE(recorder.draws()[0].Draws(*inside));
}

// The room's boxes are in its object's space: turned and moved, it culls the same way.
TEST_F(RenderZoneTest, TheRoomsBoxesMoveWithItsObject)
{
    const Quaternion turn = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    const Vector3 shift{20.0f, 0.0f, -3.0f};
    room->transform().SetPositionAndRotation(shift, turn);
    camera->transform().SetPositionAndRotation(shift + turn * Vector3{0.0f, 1.5f, 0.0f}, turn);
    Renderer* through = AddCube("ThroughTheWindow", shift + turn * Vector3{0, 1.5f, 12});
    Renderer* beside = AddCube("BehindTheWallBeside", shift + turn * Vector3{7, 1.5f, 12});
    recorder.RenderFrame();
    EXPECT_TRUE(ViewCulling(*camera).insideZone());
    EXPECT_TRUE(recorder.draws()[0].Draws(*through));
    EXPECT_FALSE(recorder.draws()[0].Draws(*beside));
}

TEST_F(RenderZoneTest, ARoomTakesAtMostItsLimitOfOpenings)
{
    for (int i = 1; i < RenderZone::kMaxOpenings; ++i) {
        EXPECT_TRUE(zone->AddOpening({{-4.0f, 1.5f, 5.1f}, {0.5f, 0.5f, 0.1f}}));
    }
    EXPECT_FALSE(zone->AddOpening({{-4.0f, 1.5f, 5.1f}, {0.5f, 0.5f, 0.1f}}));
    EXPECT_EQ(static_cast<int>(zone->openings().size()), RenderZone::kMaxOpenings);
}

} // namespace
} // namespace bd
