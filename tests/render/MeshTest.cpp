/*
 * Checks mesh data without drawing anything: the built-in shapes, the validation of triangle
 * lists, blend shapes, and the boxes kept for parts and chunks. Vertices go in first, since
 * triangle indices and blend shape offsets are checked against their number; parts are then cut
 * from the index list. The blend shape tests set weights on a renderer and read the result from
 * its baked mesh, whose version number tells whether it was rebuilt. Several tests edit the source
 * mesh afterwards and expect the derived data to follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {
namespace {

// One shape and the bound its vertices must keep; the name labels the test and its failure
// messages.
struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    float maxRadiusFromAxis; // furthest any vertex may be from the y axis
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, GeometryIsWellFormedAndFacesOutwards)
{
    const auto mesh = PrimitiveMesh::Create(GetParam().type);
    const auto& v = mesh->vertices();
    // These are ASSERTs because the loops below index all the arrays with the same i and step
    // through the triangles in threes.
    ASSERT_GT(v.size(), 3u);
    ASSERT_EQ(mesh->normals().size(), v.size());
    ASSERT_EQ(mesh->uv().size(), v.size());
    ASSERT_EQ(mesh->triangles().size() % 3, 0u);
    ASSERT_GT(mesh->triangles().size(), 0u);

    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(mesh->normals()[i].magnitude(), 1.0f, 1e-4f) << "vertex " << i;
        EXPECT_GE(mesh->uv()[i].x, 0.0f);
        EXPECT_LE(mesh->uv()[i].x, 1.0f);
        EXPECT_GE(mesh->uv()[i].y, 0.0f);
        EXPECT_LE(mesh->uv()[i].y, 1.0f);
        // Distance from the y axis uses x and z only, so a shape's height is not limited here.
        EXPECT_LE(std::hypot(v[i].x, v[i].z), GetParam().maxRadiusFromAxis + 1e-4f);
    }
    // Every triangle is clockwise seen from the side its normals point to, and the
    // normals point away from the centre: a renderer culling back faces shows the outside.
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // Checked before use: an index past the end would read outside the vertex array in the
        // lines that follow.
        ASSERT_LT(t[i], v.size());
        ASSERT_LT(t[i + 1], v.size());
        ASSERT_LT(t[i + 2], v.size());
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // The cross product points to the triangle's front. For (0,0,0), (0,1,0), (1,0,0) it is
        // (0,0,-1), so that triangle faces back along z.
        const Vector3 facing = Vector3::Cross(b - a, c - a);
        // On round shapes the three corner normals differ, so their sum stands for the face. It
        // needs no normalizing, as only the sign of the dot product counts.
        const Vector3 normal = mesh->normals()[t[i]] + mesh->normals()[t[i + 1]] + mesh->normals()[t[i + 2]];
        EXPECT_GT(Vector3::Dot(facing, normal), 0.0f) << GetParam().name << " triangle " << i / 3;
        // A flat shape encloses no centre. Where its plane runs through the origin, the dot
        // product with the triangle's midpoint is 0, which would fail the test.
        if (GetParam().type != PrimitiveType::Plane && GetParam().type != PrimitiveType::Quad) {
            EXPECT_GT(Vector3::Dot(facing, (a + b + c) / 3.0f), 0.0f) << GetParam().name << " triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, "Cube", 0.7072f},
                                           PrimitiveCase{PrimitiveType::Sphere, "Sphere", 0.5f},
                                           PrimitiveCase{PrimitiveType::Capsule, "Capsule", 0.5f},
                                           PrimitiveCase{PrimitiveType::Cylinder, "Cylinder", 0.5f},
                                           PrimitiveCase{PrimitiveType::Plane, "Plane", 7.08f},
                                           PrimitiveCase{PrimitiveType::Quad, "Quad", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, QuadFacesACameraLookingDownPlusZ)
{
    const auto quad = PrimitiveMesh::Create(PrimitiveType::Quad);
    for (const Vector3& n : quad->normals()) {
        // A normal along -z points back at a camera that looks along +z.
        EXPECT_EQ(n, Vector3::back());
    }
}

TEST(Mesh, RefusesBadTriangleListsAndKeepsTheOldOne)
{
    LogCapture log;
    Mesh mesh("Test");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // A valid list first, so there is something for the refused calls to leave in place.
    ASSERT_TRUE(mesh.SetTriangles({0, 2, 1}));
    // With three vertices the valid indices are 0 to 2.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
    // Two indices make no whole triangle.
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_EQ(mesh.triangles().size(), 3u);
    EXPECT_TRUE(log.contains("index 3 is past the 3 vertices"));
    // One offset for three vertices: a shape needs an offset for each vertex.
    EXPECT_FALSE(mesh.AddBlendShape("Short", {{0, 0, 0}}));
}

// A two-vertex mesh with two shapes: "Up" moves vertex 0 up, "Right" moves both right.
class BlendShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mesh = std::make_shared<Mesh>("Face");
        // The third vertex completes the triangle, and neither shape moves it.
        mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
        mesh->SetTriangles({0, 1, 2});
        mesh->RecalculateNormals();
        ASSERT_TRUE(mesh->AddBlendShape("Up", {{0, 2, 0}, {0, 0, 0}, {0, 0, 0}}));
        ASSERT_TRUE(mesh->AddBlendShape("Right", {{1, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
        renderer = engine.activeScene().CreateGameObject("Head").AddComponent<SkinnedMeshRenderer>();
        renderer->setSharedMesh(mesh);
    }
    // Holds the scene in which the renderer's object is created, so the raw renderer pointer below
    // is good only while this lives.
    Engine engine;
    std::shared_ptr<Mesh> mesh;
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(BlendShapeTest, WeightsScaleAndSumTheOffsets)
{
    // Weights are percentages, and each vertex is its base plus the sum of weight / 100 times
    // offset. At 50 and 100, vertex 0 becomes 0.5 * (0,2,0) + (1,0,0) = (1,1,0), and vertex 1
    // becomes (1,0,0) + (1,0,0) = (2,0,0).
    struct Case {
        float up, right;
        Vector3 vertex0, vertex1;
    } cases[] = {
        {0, 0, {0, 0, 0}, {1, 0, 0}},
        {100, 0, {0, 2, 0}, {1, 0, 0}},
        {50, 0, {0, 1, 0}, {1, 0, 0}},
        {50, 100, {1, 1, 0}, {2, 0, 0}},
        {250, -40, {0, 2, 0}, {1, 0, 0}}, // clamped to 0..100
    };
    for (const Case& c : cases) {
        // Both weights are set for every case, since the renderer keeps them from the case before.
        renderer->SetBlendShapeWeight(0, c.up);
        renderer->SetBlendShapeWeight(1, c.right);
        const Mesh* baked = renderer->BakedMesh();
        ASSERT_NE(baked, nullptr);
        EXPECT_EQ(baked->vertices()[0], c.vertex0) << "weights " << c.up << ", " << c.right;
        EXPECT_EQ(baked->vertices()[1], c.vertex1) << "weights " << c.up << ", " << c.right;
    }
    // These read what the last case left: 250 stored as 100 and -40 as 0. A case added after it
    // would change both values.
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 100.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 0)) << "the shared source mesh must stay untouched";
}

TEST_F(BlendShapeTest, BakedMeshFollowsTheSourceAndOnlyRebuildsOnChange)
{
    renderer->SetBlendShapeWeight(0, 100);
    // The number is copied out, so later bakes can be compared with it.
    const std::uint64_t first = renderer->BakedMesh()->version();
    EXPECT_EQ(renderer->BakedMesh()->version(), first) << "no change, no re-upload";
    // Setting a weight to the value it already has must not count as a change.
    renderer->SetBlendShapeWeight(0, 100);
    EXPECT_EQ(renderer->BakedMesh()->version(), first);

    // The "Up" weight is still 100, so the new base (5,0,0) plus (0,2,0) gives (5,2,0).
    mesh->SetVertices({{5, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(renderer->BakedMesh()->vertices()[0], Vector3(5, 2, 0));
    renderer->SetBlendShapeWeight(7, 100); // no such shape: ignored
    EXPECT_EQ(renderer->GetBlendShapeWeight(7), 0.0f);
}

TEST(Mesh, EachPartHasTheBoxOfItsOwnTrianglesAsTheVerticesStandNow)
{
    Mesh mesh("Two boards");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {12, 0, 0}, {10, 0, 3}});
    mesh.SetTriangles({0, 1, 2, 3, 4, 5});
    // Extents are half sizes: x runs from 0 to 12, hence 6.
    EXPECT_NEAR(mesh.subMeshBounds(0).extents.x, 6.0f, 1e-5f) << "without parts: the whole mesh";
    // Each part is a first index and an index count, here one triangle each.
    ASSERT_TRUE(mesh.SetSubMeshes({{0, 3}, {3, 3}}));
    const Bounds near = mesh.subMeshBounds(0);
    const Bounds far = mesh.subMeshBounds(1);
    EXPECT_NEAR(near.center.x, 0.5f, 1e-5f);
    EXPECT_NEAR(near.extents.y, 0.5f, 1e-5f);
    // The second triangle spans x from 10 to 12 and z from 0 to 3, so its centre is at 11 and its
    // z extent 1.5.
    EXPECT_NEAR(far.center.x, 11.0f, 1e-5f);
    EXPECT_NEAR(far.extents.z, 1.5f, 1e-5f);
    EXPECT_NEAR(mesh.subMeshBounds(7).extents.x, mesh.bounds().extents.x, 1e-5f) << "no such part: the whole mesh";

    mesh.MutableVertices()[5] = {10, 0, 9}; // an in-place edit
    // The edit went through a reference the mesh handed out, so the mesh is told about it here.
    // The z span of 0 to 9 then gives 4.5.
    mesh.MarkChanged();
    EXPECT_NEAR(mesh.subMeshBounds(1).extents.z, 4.5f, 1e-5f);
}

// A strip of 40 small triangles along x (triangle i spans x = i .. i + 0.5), then a
// part of 3 more far up: the strip's chunks hold 16, 16 and 8 triangles in list order,
// each boxed around just its own; the small part is one chunk.
TEST(Mesh, PartsAreCutIntoChunksOfNeighbouringTrianglesEachWithItsOwnBox)
{
    std::vector<Vector3> vertices;
    std::vector<std::uint32_t> indices;
    // Triangles share no vertices, so triangle i owns vertices and indices 3i to 3i + 2. The index
    // is pushed before its vertex because the size is then the new vertex's position.
    const auto addTriangle = [&](Vector3 at) {
        for (const Vector3 corner : {Vector3{0, 0, 0}, Vector3{0.5f, 0, 0}, Vector3{0, 0.5f, 0}}) {
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(at + corner);
        }
    };
    for (int i = 0; i < 40; ++i) {
        addTriangle({static_cast<float>(i), 0, 0});
    }
    for (int i = 0; i < 3; ++i) {
        addTriangle({static_cast<float>(i), 50, 0});
    }
    Mesh mesh("Strip and sign");
    mesh.SetVertices(vertices);
    mesh.SetTriangles(indices);
    ASSERT_EQ(Mesh::kChunkTriangles, 16u) << "the cases below count in chunks of 16";
    EXPECT_EQ(mesh.subMeshChunks(0).size(), 3u) << "without parts: the whole list (43 triangles)";

    // Counted in indices: 40 triangles make 120, and the 3 after them make 9.
    ASSERT_TRUE(mesh.SetSubMeshes({{0, 120}, {120, 9}}));
    // A span owns nothing, so the chunks are asked for again after the edit below.
    const std::span<const MeshChunk> strip = mesh.subMeshChunks(0);
    ASSERT_EQ(strip.size(), 3u);
    // Chunk 1, for instance, holds triangles 16 to 31: its indices start at 16 * 3 = 48, and x
    // runs from 16 to 31 + 0.5.
    const struct {
        std::uint32_t start, count;
        float lowX, highX;
    } expected[] = {{0, 48, 0.0f, 15.5f}, {48, 48, 16.0f, 31.5f}, {96, 24, 32.0f, 39.5f}};
    for (size_t i = 0; i < strip.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i));
        EXPECT_EQ(strip[i].indexStart, expected[i].start);
        EXPECT_EQ(strip[i].indexCount, expected[i].count);
        EXPECT_NEAR(strip[i].bounds.min().x, expected[i].lowX, 1e-5f);
        EXPECT_NEAR(strip[i].bounds.max().x, expected[i].highX, 1e-5f);
        EXPECT_NEAR(strip[i].bounds.max().y, 0.5f, 1e-5f) << "the far part's triangles stay out";
    }
    const std::span<const MeshChunk> sign = mesh.subMeshChunks(1);
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign[0].indexStart, 120u);
    EXPECT_EQ(sign[0].indexCount, 9u);
    EXPECT_NEAR(sign[0].bounds.center.y, 50.25f, 1e-5f);
    EXPECT_TRUE(mesh.subMeshChunks(2).empty()) << "no such part";
    EXPECT_TRUE(mesh.subMeshChunks(-1).empty());

    mesh.MutableVertices()[0] = {0, -4, 0}; // an in-place edit of the first triangle
    mesh.MarkChanged();
    EXPECT_NEAR(mesh.subMeshChunks(0)[0].bounds.min().y, -4.0f, 1e-5f);
    // Vertex 0 belongs to the first chunk alone, so the second chunk's box must not grow.
    EXPECT_NEAR(mesh.subMeshChunks(0)[1].bounds.min().y, 0.0f, 1e-5f);
}

} // namespace
} // namespace bd
