#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/content/ContentError.h"
#include "platform/engine/Engine.h"
#include "platform/render/Model.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/room/ShopRoom.h"

// The committed shop room (content/models/shop_room.glb) as the game reads it.

namespace bd {
namespace {

bool Inside(const ShopBox& box, Vector3 point)
{
    const Vector3 local = Quaternion::Inverse(box.rotation) * (point - box.center);
    return std::abs(local.x) <= box.size.x / 2 && std::abs(local.y) <= box.size.y / 2 + 1e-4f &&
           std::abs(local.z) <= box.size.z / 2;
}

const ShopBox* FindBox(const std::vector<ShopBox>& boxes, const std::string& name)
{
    for (const ShopBox& box : boxes) {
        if (box.name == name) {
            return &box;
        }
    }
    return nullptr;
}

class ShopRoomTest : public ::testing::Test {
protected:
    void SetUp() override { ModelCache::Clear(); }
    void TearDown() override
    {
        unsetenv("BD_CONTENT_DIR");
        ModelCache::Clear();
    }
    Engine engine;
};

TEST_F(ShopRoomTest, EveryPlaceTheGameNeedsIsThereAndTagged)
{
    const ShopRoomLayout room = BuildShopRoom(engine.activeScene());
    ASSERT_NE(room.root, nullptr);
    for (const auto* points : {&room.sofaAPoints, &room.sofaBPoints}) {
        for (size_t i = 0; i < points->size(); ++i) {
            const ShopMarker& point = (*points)[i];
            EXPECT_NEAR(point.position.y, 0.0f, 1e-4f) << point.name;
            // Seated customers face into the shop, away from the left wall.
            EXPECT_GT((point.rotation * Vector3::forward()).x, 0.95f) << point.name;
        }
    }
    // A customer who walks into a sofa's trigger is already at one of its points.
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(room.sofaTriggers[static_cast<size_t>(s)].tag, "Sofa");
        for (const ShopMarker& point : s == 0 ? room.sofaAPoints : room.sofaBPoints) {
            EXPECT_TRUE(Inside(room.sofaTriggers[static_cast<size_t>(s)], point.position)) << point.name;
        }
        EXPECT_EQ(room.seatColliders[static_cast<size_t>(s)].tag, "SeatCollider");
        EXPECT_TRUE(Inside(room.seatColliders[static_cast<size_t>(s)], room.seatPlaces[static_cast<size_t>(s)].position));
        ASSERT_NE(room.barberChairs[static_cast<size_t>(s)], nullptr);
        EXPECT_NE(room.barberChairs[static_cast<size_t>(s)]->GetComponent<MeshRenderer>(), nullptr);
    }
    EXPECT_EQ(room.outsideTrigger.tag, "outside");
    EXPECT_TRUE(Inside(room.outsideTrigger, room.outsidePoint.position));
    EXPECT_EQ(room.registerZone.tag, "cashPlayer");
    EXPECT_TRUE(Inside(room.doorTrigger, room.door.position));

    // The sliding door: two panels either side of the doorway's middle.
    ASSERT_NE(room.doorPanelLeft, nullptr);
    ASSERT_NE(room.doorPanelRight, nullptr);
    EXPECT_LT(room.doorPanelLeft->transform().position().x, room.door.position.x);
    EXPECT_GT(room.doorPanelRight->transform().position().x, room.door.position.x);
    EXPECT_GT(room.doorPanelWidth, 0.7f);

    // The queue starts at the register and runs back from it.
    const Vector3 registerAt = room.cashRegister->transform().position();
    for (size_t i = 1; i < room.queuePoints.size(); ++i) {
        EXPECT_GT(Vector3::Distance(room.queuePoints[i].position, registerAt),
                  Vector3::Distance(room.queuePoints[i - 1].position, registerAt));
    }
    ASSERT_NE(room.mirrorSurface, nullptr);
    EXPECT_EQ(room.FindMarker("Nowhere"), nullptr);
}

TEST_F(ShopRoomTest, BlenderSpaceLandsTheShopTheRightWayRound)
{
    // The model is made in Blender (z up, the shop's back wall at +y there); the street is
    // in front (-z here) and the back wall behind the chairs (+z).
    const ShopRoomLayout room = BuildShopRoom(engine.activeScene());
    const ShopBox* back = FindBox(room.colliders, "Col_WallBack");
    ASSERT_NE(back, nullptr);
    EXPECT_GT(back->center.z, 3.5f);
    EXPECT_GT(back->size.x, 9.0f); // a box's size is twice its node's scale
    EXPECT_LT(room.footstepStart.position.z, room.door.position.z);
    EXPECT_LT(room.outsidePoint.position.z, room.door.position.z);
    // The mirror hangs on the back wall and faces into the room.
    EXPECT_LT((room.mirrorPlane.rotation * Vector3::forward()).z, -0.95f);
    EXPECT_GT(room.mirrorPlane.position.z, room.seatPlaces[0].position.z);

    // The trail walks from the street up to the door, each print facing onwards.
    ASSERT_GE(room.footsteps.size(), 4u);
    for (size_t i = 1; i < room.footsteps.size(); ++i) {
        const Vector3 step = room.footsteps[i].position - room.footsteps[i - 1].position;
        EXPECT_GT(Vector3::Dot(step, room.footsteps[i - 1].rotation * Vector3::forward()), 0.0f) << i;
    }
    EXPECT_LT(Vector3::Distance(room.footsteps.back().position, room.door.position), 1.0f);

    // The walkable floor holds every place people stand.
    const ShopBox* floor = FindBox(room.colliders, "Col_Floor");
    ASSERT_NE(floor, nullptr);
    for (const ShopMarker& marker : room.markers) {
        const Vector3 p = marker.position;
        EXPECT_TRUE(std::abs(p.x - floor->center.x) <= floor->size.x / 2 && std::abs(p.z - floor->center.z) <= floor->size.z / 2)
            << marker.name;
    }
}

TEST_F(ShopRoomTest, RoomsShareTheirMeshesAndModelFaultsNameTheFile)
{
    const ShopRoomLayout first = BuildShopRoom(engine.activeScene());
    const ShopRoomLayout second = BuildShopRoom(engine.activeScene());
    EXPECT_EQ(first.barberChairs[0]->GetComponent<MeshRenderer>()->sharedMesh(),
              second.barberChairs[0]->GetComponent<MeshRenderer>()->sharedMesh());

    // A folder without the room, then one whose room is some other model.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bd-shop-room-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "models");
    setenv("BD_CONTENT_DIR", folder.c_str(), 1);
    ModelCache::Clear();
    const std::string room = (folder / "models" / "shop_room.glb").string();
    try {
        BuildShopRoom(engine.activeScene());
        ADD_FAILURE() << "built a room from nothing";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()), room + ": the model file is missing (make it with scripts/models)");
    }
    std::filesystem::copy_file(std::filesystem::path(BD_TEST_DATA_DIR) / "fixture.glb", room);
    ModelCache::Clear();
    try {
        BuildShopRoom(engine.activeScene());
        ADD_FAILURE() << "built a room from the wrong model";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()),
                  room + ": the marker 'PlayerStart' is missing; content/models/src/shop_room.py places it");
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace bd
