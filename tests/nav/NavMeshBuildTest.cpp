/*
 * Builds navigation meshes from small scenes and checks what path and position queries on them
 * return. Geometry goes into a NavMeshSource, NavMesh::Build turns it and the settings into a
 * result, and the mesh is used only once that result tests true; otherwise its error text is
 * printed. Queries return a verdict and hand the path or point back through an out parameter. The
 * last tests cover refused settings and indices, and a surface that keeps its mesh through a
 * failed rebuild.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/nav/NavMesh.h"
#include "tests/support/NavTestSupport.h"

namespace bd {
namespace {

TEST(NavMeshBuild, TheRoomsPathGoesRoundTheWall)
{
    NavMeshBuildResult built = NavMesh::Build(test::RoomSource(), {});
    ASSERT_TRUE(built) << built.error;
    EXPECT_GT(built.mesh->polygonCount(), 0);

    NavMeshPath path;
    EXPECT_EQ(built.mesh->CalculatePath({-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, path), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_GT(path.length(), 7.5f); // round either end of the 5 m wall, not straight through
    for (Vector3 corner : path.corners) {
        EXPECT_GE(test::DistanceToWall(corner), 0.25f);
        EXPECT_NEAR(corner.y, 0.0f, 0.02f) << "the floor is at 0";
    }
}

TEST(NavMeshBuild, PointsAreTakenOntoTheMeshOnlyWhenNear)
{
    NavMeshBuildResult built = NavMesh::Build(test::RoomSource(), {});
    ASSERT_TRUE(built) << built.error;
    Vector3 onMesh;
    ASSERT_TRUE(built.mesh->SamplePosition({0.0f, 0.0f, 1.0f}, 1.0f, onMesh)); // inside the wall
    EXPECT_GE(test::DistanceToWall(onMesh), 0.25f);
    // The point found above lay at least 0.25 m from the wall, so from a start inside the wall a
    // 0.1 m search cannot reach the mesh.
    EXPECT_FALSE(built.mesh->SamplePosition({0.0f, 0.0f, 1.0f}, 0.1f, onMesh));
    EXPECT_FALSE(built.mesh->SamplePosition({20.0f, 0.0f, 0.0f}, 2.0f, onMesh));
}

TEST(NavMeshBuild, UnreachableAndOffMeshDestinationsAreTold)
{
    NavMeshBuildResult built = NavMesh::Build(test::RoomSource(), {});
    ASSERT_TRUE(built) << built.error;
    NavMeshPath path;
    // Inside the closed pen: the path ends at the pen's wall, outside.
    EXPECT_EQ(built.mesh->CalculatePath({-3.0f, 0.0f, 0.0f}, {3.5f, 0.0f, 3.5f}, path), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_GT(Vector3::Distance(path.corners.back(), {3.5f, 0.0f, 3.5f}), 1.0f);
    // A target 30 m out is off the mesh, so there is not even a partial path. The path object
    // still holds the corners of the query before, which an invalid result has to clear.
    EXPECT_EQ(built.mesh->CalculatePath({-3.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f}, path), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshBuild, FloorWindingDoesNotMatter)
{
    // The same floor as two triangles each way round.
    const Vector3 corners[] = {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}};
    // Corners 0, 2, 1 give (4,0,4) x (4,0,0) = (0,16,0), a normal pointing up; the list below
    // swaps two corners in each triangle and so points down.
    const int upward[] = {0, 2, 1, 0, 3, 2};
    const int downward[] = {0, 1, 2, 0, 2, 3};
    for (const auto* indices : {upward, downward}) {
        NavMeshSource source;
        ASSERT_TRUE(source.AddFloorTriangles(corners, std::span<const int>(indices, 6)));
        NavMeshBuildResult built = NavMesh::Build(source, {});
        ASSERT_TRUE(built) << built.error;
        NavMeshPath path;
        EXPECT_EQ(built.mesh->CalculatePath({-1, 0, -1}, {1, 0, 1}, path), NavMeshPathStatus::PathComplete);
    }
}

TEST(NavMeshBuild, ObstacleTrianglesBlockLikeBoxes)
{
    // A closed 1 m cube in the middle of a 6 m floor, given as triangles.
    NavMeshSource source;
    source.AddFloorRectangle({-3, 0, -3}, {3, 0, 3});
    const Vector3 v[] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                         {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f}, {0.5f, 1, 0.5f}, {-0.5f, 1, 0.5f}};
    const int faces[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                         1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
    ASSERT_TRUE(source.AddObstacleTriangles(v, faces));
    NavMeshBuildResult built = NavMesh::Build(source, {});
    ASSERT_TRUE(built) << built.error;
    Vector3 onMesh;
    // The cube's sides are 0.5 m from this point and the agent's clearance pushes the mesh out
    // further, so a 0.5 m search must find nothing.
    EXPECT_FALSE(built.mesh->SamplePosition({0, 0, 0}, 0.5f, onMesh)) << "the cube's floor is not walkable";
    EXPECT_FALSE(built.mesh->SamplePosition({0, 1, 0}, 0.5f, onMesh)) << "nor is its top";
    NavMeshPath path;
    EXPECT_EQ(built.mesh->CalculatePath({-2, 0, 0}, {2, 0, 0}, path), NavMeshPathStatus::PathComplete);
    // Hugging the cube's corners would take 2 * sqrt(1.5 * 1.5 + 0.5 * 0.5) + 1 = 4.16 m, so more
    // than 4.2 m shows that the path also keeps its distance from them.
    EXPECT_GT(path.length(), 4.2f);
}

TEST(NavMeshBuild, ATurnedBoxBlocksItsTurnedFootprint)
{
    // A 4 x 0.2 m bar turned 45 degrees: it covers (1, 1) but not (1, -1).
    NavMeshSource source;
    source.AddFloorRectangle({-3, 0, -3}, {3, 0, 3});
    source.AddObstacleBox({{0, 0.5f, 0}, {2.0f, 0.5f, 0.1f}, -45.0f});
    NavMeshBuildResult built = NavMesh::Build(source, {});
    ASSERT_TRUE(built) << built.error;
    Vector3 onMesh;
    const bool blockedAt11 = !built.mesh->SamplePosition({1, 0, 1}, 0.2f, onMesh);
    const bool blockedAt1m1 = !built.mesh->SamplePosition({1, 0, -1}, 0.2f, onMesh);
    // The two points mirror each other, so a bar left unturned, or blocked by its bounding square,
    // would give both the same answer.
    EXPECT_NE(blockedAt11, blockedAt1m1) << "exactly one diagonal is covered";
}

TEST(NavMeshBuild, BadInputNamesWhatToFix)
{
    struct Case {
        const char* what;
        NavMeshSettings settings;
        bool withFloor;
        float floorWidth;
        const char* expected;
    };
    NavMeshSettings noRadius;
    noRadius.agentRadius = 0.0f;
    NavMeshSettings nanCell;
    // NaN compares false with every number, so a plain "too small" check would let it through.
    nanCell.cellSize = std::numeric_limits<float>::quiet_NaN();
    NavMeshSettings steep;
    steep.maxSlopeDegrees = 95.0f;
    NavMeshSettings tinyCells;
    // On the 40 x 4 m floor of its case this asks for 40,000 x 4,000 cells, which is 160 million.
    tinyCells.cellSize = 0.001f;
    const Case cases[] = {
        {"no floor", {}, false, 4.0f, "no floor"},
        {"zero radius", noRadius, true, 4.0f, "agentRadius"},
        {"NaN cell size", nanCell, true, 4.0f, "cellSize"},
        {"slope past vertical", steep, true, 4.0f, "maxSlopeDegrees"},
        {"floor narrower than an agent", {}, true, 0.4f, "no walkable area"},
        {"grid too fine", tinyCells, true, 40.0f, "raise cellSize"},
    };
    for (const Case& c : cases) {
        NavMeshSource source;
        if (c.withFloor) {
            source.AddFloorRectangle({0, 0, 0}, {c.floorWidth, 0, 4.0f});
        }
        NavMeshBuildResult built = NavMesh::Build(source, c.settings);
        EXPECT_FALSE(built) << c.what;
        // Failing is not enough: the text has to name the setting or the cause, so a build refused
        // for another reason does not pass.
        EXPECT_NE(built.error.find(c.expected), std::string::npos) << c.what << ": " << built.error;
    }
}

TEST(NavMeshSource, BadIndicesAddNothing)
{
    const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Only the last index is wrong, as three vertices allow 0 to 2. The two valid ones before it
    // must not be left behind in the source.
    const int pastTheEnd[] = {0, 1, 3};
    const int notTriples[] = {0, 1};
    const int negative[] = {-1, 1, 2};
    const int good[] = {0, 1, 2};
    NavMeshSource source;
    EXPECT_FALSE(source.AddFloorTriangles(v, pastTheEnd));
    EXPECT_FALSE(source.AddFloorTriangles(v, notTriples));
    EXPECT_FALSE(source.AddObstacleTriangles(v, negative));
    EXPECT_TRUE(source.floorVertices().empty());
    EXPECT_TRUE(source.obstacleVertices().empty());
    EXPECT_TRUE(source.AddFloorTriangles(v, good));
    EXPECT_EQ(source.floorIndices().size(), 3u);
}

TEST(NavMeshSurfaceBuild, AFailedRebuildKeepsTheWorkingMesh)
{
    test::NavRoom room;
    ASSERT_TRUE(room.built);
    NavMesh* before = room.surface->navMesh();
    // The agent joins while the first mesh is in place, so it would lose its footing if the failed
    // build replaced that mesh.
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, 0});
    LogCapture log;
    EXPECT_FALSE(room.surface->Build(NavMeshSource{}));
    EXPECT_TRUE(log.contains("no floor"));
    EXPECT_NE(room.surface->lastError().find("no floor"), std::string::npos);
    EXPECT_EQ(room.surface->navMesh(), before);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->SetDestination({3, 0, 0}));
}

} // namespace
} // namespace bd
