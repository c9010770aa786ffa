/*
 * Checks what a ray query reports as its first hit: which collider, how far, at what point and
 * with which normal. The mask, the trigger setting and the maximum distance decide what can be
 * hit, and a collider the ray starts in is passed over. Moved transforms and edited colliders are
 * pushed to the world with Physics::SyncTransforms before the ray is cast. One fixture starts
 * empty and the other holds a fixed row of boxes along +z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using test::ExpectNear;

// Layer numbers become bits of a 32-bit mask through 1u << layer, so they have to stay within 0 to
// 31.
constexpr int kWallLayer = 8;
constexpr int kCustomerLayer = 9;

class Scenes : public test::PhysicsScene {};

// Three things in a row along +z from the origin: a customer-layer box at 2, a trigger
// at 4 and a wall at 6.
class RaycastScene : public test::PhysicsScene {
protected:
    RaycastScene()
    {
        Box("Near", {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, kCustomerLayer);
        Box("Zone", {0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 1.0f}, 0, true);
        Box("Wall", {0.0f, 0.0f, 6.0f}, {4.0f, 4.0f, 1.0f}, kWallLayer);
    }
};

TEST_F(RaycastScene, ReturnsTheNearestHitTheMaskAndDistanceAllow)
{
    struct Case {
        const char* label;
        float maxDistance;
        std::uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expected; // nullptr: no hit
        float distance;
    };
    // Distances run to the near face, the centre less half a metre: 1.5, 3.5 and 5.5. The limits
    // 5.6 and 5.4 sit 0.1 m on either side of the wall's face, and 1.4 just before the first box.
    const Case cases[] = {
        {"everything", 100.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide, "Near", 1.5f},
        {"customers masked out", 100.0f, ~(1u << kCustomerLayer), QueryTriggerInteraction::Collide, "Zone", 3.5f},
        {"triggers ignored", 100.0f, ~(1u << kCustomerLayer), QueryTriggerInteraction::Ignore, "Wall", 5.5f},
        {"walls only", 100.0f, 1u << kWallLayer, QueryTriggerInteraction::Collide, "Wall", 5.5f},
        {"short of the first", 1.4f, Physics::kAllLayers, QueryTriggerInteraction::Collide, nullptr, 0.0f},
        {"reaches the wall exactly", 5.6f, 1u << kWallLayer, QueryTriggerInteraction::Collide, "Wall", 5.5f},
        {"short of the wall", 5.4f, 1u << kWallLayer, QueryTriggerInteraction::Collide, nullptr, 0.0f},
        {"empty mask", 100.0f, 0u, QueryTriggerInteraction::Collide, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        const bool found = Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit, c.maxDistance, c.mask, c.triggers);
        // Stops here on a wrong answer: a hit in a no-hit case would otherwise compare the name
        // with a null expected.
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->name(), c.expected);
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
            ExpectNear(hit.point, {0.0f, 0.0f, c.distance}, 1e-3f);
            ExpectNear(hit.normal, Vector3::back(), 1e-3f);
        }
    }
}

TEST_F(RaycastScene, DefaultMaskSkipsTheIgnoreRaycastLayerAndInfiniteRangeReachesFar)
{
    Box("Hidden", {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.2f}, Physics::kIgnoreRaycastLayer);
    Box("Far", {0.0f, 0.0f, -900.0f}, {1.0f, 1.0f, 1.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Near");
    ASSERT_TRUE(Physics::Raycast(Ray({0.0f, 0.0f, 0.0f}, Vector3::back()), hit));
    EXPECT_EQ(hit.collider->name(), "Far");
    EXPECT_NEAR(hit.distance, 899.5f, 1e-2f);
}

TEST_F(Scenes, ARayFromInsideAColliderSeesPastIt)
{
    // The player's eye is inside the player's own capsule.
    GameObject& player = Object("Player", {0.0f, 0.0f, 0.0f});
    player.AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    Object("Ball", {5.0f, 1.6f, 0.0f}).AddComponent<SphereCollider>()->radius = 1.0f;
    Box("Crate", {0.0f, 1.6f, 5.0f}, {2.0f, 2.0f, 2.0f});
    Box("Wall", {0.0f, 1.6f, 9.0f}, {4.0f, 4.0f, 0.2f});
    RaycastHit hit;
    Physics::SyncTransforms(); // the centre was set after the controller joined the world
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.6f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Crate");
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.6f, 5.0f}, Vector3::forward(), hit)); // from the crate's middle
    EXPECT_EQ(hit.collider->name(), "Wall");
    // This also shows that the player can be hit from outside, so the first ray missed it only
    // because it began inside.
    ASSERT_TRUE(Physics::Raycast({5.0f, 1.6f, 0.0f}, Vector3::left(), hit)); // from the ball's middle
    EXPECT_EQ(hit.collider->name(), "Player");
    // The ray passes 0.1 m above the centre of the 0.3 m cap, where the surface is sqrt(0.09 -
    // 0.01) = 0.283 m from the axis, giving 4.717 m.
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.3f * 0.3f - 0.1f * 0.1f), 1e-3f); // on the upper cap
}

TEST_F(RaycastScene, BadRaysHitNothing)
{
    RaycastHit hit;
    // Near stands straight ahead, so a miss can only come from the zero direction, the zero range
    // or the NaN range.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::zero(), hit));
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit, std::nanf("")));
}

TEST_F(RaycastScene, MovedAndDisabledCollidersAreSeenAfterSync)
{
    GameObject& nearBox = *engine.activeScene().Find("Near");
    nearBox.transform().setPosition({0.0f, 0.0f, 3.0f});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // No sync follows: switching an object off has to show in the very next ray. With the box gone
    // the trigger behind it comes next, as the default call reports triggers.
    nearBox.SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider->name(), "Zone");
}

TEST_F(Scenes, RayHitsBothFacesOfAMeshAndRotatedBoxes)
{
    // One quad in the x/y plane at z = 3; its winding faces -z.
    GameObject& quad = Object("Quad", {0.0f, 0.0f, 3.0f});
    ASSERT_TRUE(quad.AddComponent<MeshCollider>()->SetTriangles(
        {{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}}, {0, 1, 2, 0, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 6.0f}, Vector3::back(), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // The winding's own normal is -z; for a ray from behind, the reported one is turned to face
    // the ray's origin.
    ExpectNear(hit.normal, Vector3::forward(), 1e-3f);

    // A thin slab turned 90 degrees about y now spans z instead of x.
    GameObject& slab = Box("Slab", {5.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 0.2f});
    slab.transform().setRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::right(), hit));
    // The turned slab is 0.2 m thick along x, so its face is at 5 - 0.1 = 4.9; unturned it would
    // be met at 5 - 2 = 3.
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
}

TEST_F(Scenes, BadMeshTrianglesAreRefusedAndKeepTheOldMesh)
{
    GameObject& object = Object("Mesh", {0.0f, 0.0f, 3.0f});
    auto* mesh = object.AddComponent<MeshCollider>();
    ASSERT_TRUE(mesh->SetTriangles({{-1.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}}, {0, 1, 2}));
    LogCapture log;
    EXPECT_FALSE(mesh->SetTriangles({{0.0f, 0.0f, 0.0f}}, {0, 0}));
    EXPECT_FALSE(mesh->SetTriangles({{0.0f, 0.0f, 0.0f}}, {0, 0, 5}));
    EXPECT_TRUE(log.contains("index 5"));
    RaycastHit hit;
    // The ray runs through the first triangle, so a hit shows that the refused calls left it in
    // place.
    EXPECT_TRUE(Physics::Raycast({0.0f, 0.0f, 0.0f}, Vector3::forward(), hit));
}

} // namespace
} // namespace bd
