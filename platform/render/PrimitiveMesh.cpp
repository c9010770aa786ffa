/*
 * Generates the standard shapes in code. Each shape function fills a MeshBuilder with vertices,
 * joins them through Grid, Face or Triangle, and ends with Finish, which moves the arrays into a
 * new Mesh. Because Triangle fixes the winding from the vertex normals, a generator has to supply
 * correct outward normals but need not care about corner order. Create builds a fresh mesh on each
 * call, while Shared keeps one per type.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"

namespace bd {
namespace {

// Accumulates vertices and triangles; every triangle is turned to face along the
// outward normal its vertices carry, so generators only describe the surface.
struct MeshBuilder {
    // The three vertex arrays grow together in Add, so one index addresses the same vertex in each
    // of them.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    std::uint32_t Add(Vector3 p, Vector3 n, Vector2 uv)
    {
        positions.push_back(p);
        normals.push_back(n.normalized());
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const Vector3 facing = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        // At a pole a whole ring of vertices falls on one point, give or take rounding, so one
        // triangle of each grid cell there has almost no area. Its cross product has no usable
        // direction, and the comparison below could not tell its front from its back.
        if (facing.sqrMagnitude() < 1e-14f) {
            return; // collapsed at a pole
        }
        const Vector3 outward = normals[a] + normals[b] + normals[c];
        // A negative dot product means the corners run the wrong way round for the outward side;
        // swapping two of them reverses the winding.
        if (Vector3::Dot(facing, outward) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }

    // A grid of rows x columns vertices, already added row by row from `first`.
    void Grid(std::uint32_t first, int rows, int columns)
    {
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c + 1 < columns; ++c) {
                // Row-major index: with 33 columns, r = 2 and c = 5 give first + 71, and the
                // vertex one row on is first + 104.
                const std::uint32_t v00 = first + static_cast<std::uint32_t>(r * columns + c);
                const std::uint32_t v01 = v00 + 1;
                const std::uint32_t v10 = v00 + static_cast<std::uint32_t>(columns);
                const std::uint32_t v11 = v10 + 1;
                // Both triangles share the diagonal from v00 to v11, so together they cover the
                // cell without a gap.
                Triangle(v00, v11, v01);
                Triangle(v11, v00, v10);
            }
        }
    }

    // A flat face seen from outside with `right` and `up` as its texture axes.
    void Face(Vector3 center, Vector3 normal, Vector3 right, Vector3 up)
    {
        // right and up are half edges: adding and subtracting them around the center gives a face
        // twice their length. Each face gets four vertices of its own, which keeps its normal flat
        // and its edges hard.
        const std::uint32_t bl = Add(center - right - up, normal, {0, 0});
        const std::uint32_t br = Add(center + right - up, normal, {1, 0});
        const std::uint32_t tl = Add(center - right + up, normal, {0, 1});
        const std::uint32_t tr = Add(center + right + up, normal, {1, 1});
        Triangle(bl, tr, br);
        Triangle(tr, bl, tl);
    }

    std::shared_ptr<Mesh> Finish(const char* name)
    {
        auto mesh = std::make_shared<Mesh>(name);
        // The arrays are moved out, so the builder is spent after this call.
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

constexpr int kSegments = 32; // around the y axis
constexpr int kRings = 16;    // pole to pole

// Seen from outside, u grows to the viewer's right: in the left-handed frame that is
// clockwise around +y when looked at from above.
Vector3 Around(float u) { return {-std::sin(u * 2.0f * Mathf::PI), 0.0f, std::cos(u * 2.0f * Mathf::PI)}; }

std::shared_ptr<Mesh> Cube()
{
    MeshBuilder b;
    const struct {
        Vector3 normal, up;
    } faces[] = {{Vector3::back(), Vector3::up()},   {Vector3::forward(), Vector3::up()},
                 {Vector3::left(), Vector3::up()},   {Vector3::right(), Vector3::up()},
                 {Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::back()}};
    for (const auto& f : faces) {
        // For the back face, (0, 0, -1) x (0, 1, 0) gives (1, 0, 0), which is the viewer's right
        // when looking along +z. The top and bottom faces need a different up, as a normal
        // parallel to up would give a zero vector here.
        const Vector3 right = Vector3::Cross(f.normal, f.up);
        b.Face(f.normal * 0.5f, f.normal, right * 0.5f, f.up * 0.5f);
    }
    return b.Finish("Cube");
}

// Latitude rings from the bottom pole up; a capsule splits the equator into two rings
// pushed apart by `stretch`.
std::shared_ptr<Mesh> RoundBody(const char* name, float radius, float stretch)
{
    MeshBuilder b;
    const bool capsule = stretch > 0.0f;
    // A sphere has 17 rows of vertices, a capsule 18, because its equator appears twice.
    const int rings = capsule ? kRings + 1 : kRings;
    const float totalHeight = 2.0f * radius + 2.0f * stretch;
    const std::uint32_t first = 0;
    for (int r = 0; r <= rings; ++r) {
        int latitudeStep = r;
        float offset = 0.0f;
        if (capsule) {
            const bool upper = r > kRings / 2;
            // With 16 rings, rows 0 to 8 form the lower half and rows 9 to 17 repeat steps 8 to 16
            // for the upper half. Rows 8 and 9 are thus both the equator, 2 * stretch apart, and
            // Grid joins them into the straight wall.
            latitudeStep = upper ? r - 1 : r;
            offset = upper ? stretch : -stretch;
        }
        const float latitude = -Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(latitudeStep) / kRings;
        // The last column repeats the first position with u = 1 instead of 0; sharing one vertex
        // would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= kSegments; ++s) {
            const float u = static_cast<float>(s) / kSegments;
            const Vector3 around = Around(u);
            const Vector3 normal{around.x * std::cos(latitude), std::sin(latitude), around.z * std::cos(latitude)};
            const Vector3 position = normal * radius + Vector3{0.0f, offset, 0.0f};
            // v follows height, not latitude: on the capsule the two equator rows at y = -0.5 and
            // 0.5 get 0.25 and 0.75.
            b.Add(position, normal, {u, (position.y + totalHeight * 0.5f) / totalHeight});
        }
    }
    b.Grid(first, rings + 1, kSegments + 1);
    return b.Finish(name);
}

std::shared_ptr<Mesh> Cylinder()
{
    MeshBuilder b;
    const float radius = 0.5f;
    const std::uint32_t side = 0;
    for (int r = 0; r <= 1; ++r) {
        for (int s = 0; s <= kSegments; ++s) {
            const float u = static_cast<float>(s) / kSegments;
            const Vector3 around = Around(u);
            b.Add(around * radius + Vector3{0.0f, r == 0 ? -1.0f : 1.0f, 0.0f}, around, {u, static_cast<float>(r)});
        }
    }
    b.Grid(side, 2, kSegments + 1);
    // The caps repeat the rim positions with vertical normals, since sharing the side's vertices
    // would shade the edge as if it were round.
    for (const float y : {-1.0f, 1.0f}) {
        const Vector3 normal{0.0f, y, 0.0f};
        const std::uint32_t center = b.Add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        for (int s = 0; s <= kSegments; ++s) {
            const Vector3 around = Around(static_cast<float>(s) / kSegments);
            b.Add(around * radius + normal, normal, {0.5f + around.x * 0.5f, 0.5f + around.z * 0.5f});
        }
        // A fan around the center: the ring has 33 vertices, so the last step reaches center + 33.
        // Both caps use the same corner order, and Triangle turns the one that would face inwards.
        for (int s = 0; s < kSegments; ++s) {
            b.Triangle(center, center + 1 + static_cast<std::uint32_t>(s), center + 2 + static_cast<std::uint32_t>(s));
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Plane()
{
    MeshBuilder b;
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            const float u = static_cast<float>(x) / kCells;
            const float v = static_cast<float>(z) / kCells;
            // 11 x 11 vertices from -5 to 5 make cells of one unit; x = 3 gives u = 0.3 and
            // position -2.
            b.Add({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, Vector3::up(), {u, v});
        }
    }
    b.Grid(0, kCells + 1, kCells + 1);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad()
{
    MeshBuilder b;
    b.Face({}, Vector3::back(), Vector3::right() * 0.5f, Vector3::up() * 0.5f);
    return b.Finish("Quad");
}

} // namespace

std::shared_ptr<Mesh> PrimitiveMesh::Create(PrimitiveType type)
{
    switch (type) {
    case PrimitiveType::Cube: return Cube();
    case PrimitiveType::Sphere: return RoundBody("Sphere", 0.5f, 0.0f);
    case PrimitiveType::Capsule: return RoundBody("Capsule", 0.5f, 0.5f);
    case PrimitiveType::Cylinder: return Cylinder();
    case PrimitiveType::Plane: return Plane();
    case PrimitiveType::Quad: return Quad();
    }
    // Reached only by a value outside the enumerators, which then gets a cube rather than null.
    return Cube();
}

std::shared_ptr<Mesh> PrimitiveMesh::Shared(PrimitiveType type)
{
    // Indexed by the enumerator's value, so a new PrimitiveType needs a larger array. The array
    // keeps its meshes until the program ends, and a change to one shows for every holder; use
    // Create for a mesh to be edited.
    static std::array<std::shared_ptr<Mesh>, 6> shared;
    auto& slot = shared[static_cast<size_t>(type)];
    if (!slot) {
        slot = Create(type);
    }
    return slot;
}

} // namespace bd
