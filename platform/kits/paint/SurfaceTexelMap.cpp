/*
 * Turns a mesh's UV layout into a list of object-space points, one per covered texel, and paints
 * the points that fall inside a sphere. Build() rasterises the UV triangles, pads the seams, then
 * counting-sorts the points into a uniform grid whose rows along x are contiguous in memory.
 * PaintSphere() moves the sphere into object space when the transform keeps it round and hands
 * over to PaintRound(); otherwise PaintSkewed() measures each candidate point in world space. Both
 * turn cell ranges into runs of points_ and texels_, which share one order, and pass them to a
 * TexelWriter. Build() must have run first, since an empty map paints nothing.
 */
#include "platform/kits/paint/SurfaceTexelMap.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/paint/PaintableTexture.h"
#include "platform/render/Mesh.h"

namespace bd {
namespace {

// Texels a grid cell should hold on average: enough that the per-cell step is
// small beside the per-texel test, few enough that a stamp's box wastes little.
constexpr float kTexelsPerCell = 8.0f;

// Gives twice the signed area of triangle a, b, p; the sign tells on which side of the line a to b
// the point p lies. For a (0,0), b (4,0), p (0,4) it is 4 * 4 - 0 * 0 = 16, twice the area 8.
float Edge(float ax, float ay, float bx, float by, float px, float py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Half the length of the cross product of two sides, so the winding does not matter and a
// degenerate triangle gives 0.
float TriangleArea(Vector3 a, Vector3 b, Vector3 c)
{
    const Vector3 u = b - a;
    const Vector3 v = c - a;
    const Vector3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return 0.5f * n.magnitude();
}

} // namespace

// Empties the map. The origin, bounds and cell size keep their old values, which PaintSphere()
// does not read while points_ is empty.
void SurfaceTexelMap::Reset()
{
    points_.clear();
    texels_.clear();
    cellStart_.clear();
    cellsX_ = cellsY_ = cellsZ_ = 0;
}

// Works in four stages: rasterise, pad, size the grid, sort. It resets first, so each early return
// leaves an empty map rather than the previous mesh's points.
void SurfaceTexelMap::Build(const Mesh& mesh, int width, int height, int seamPadding)
{
    Reset();
    width_ = width;
    const auto& vertices = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& indices = mesh.triangles();
    // The UVs are looked up with the vertex indices below, so the two arrays must have equal
    // length.
    if (uv.size() != vertices.size() || width <= 0 || height <= 0) {
        return;
    }
    const size_t texels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // ring: 0 unmapped, 1 inside a UV triangle, 2.. the padding pass that filled it.
    std::vector<std::uint8_t> ring(texels, 0);
    // An entry means something only where ring is non-zero for the same texel.
    std::vector<Vector3> position(texels);
    float surfaceArea = 0.0f;
    const float fw = static_cast<float>(width);
    const float fh = static_cast<float>(height);

    // The bound t + 2 drops an incomplete triple at the end of the index list.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3 p0 = vertices[indices[t]], p1 = vertices[indices[t + 1]], p2 = vertices[indices[t + 2]];
        const float ax = uv[indices[t]].x * fw, ay = uv[indices[t]].y * fh;
        const float bx = uv[indices[t + 1]].x * fw, by = uv[indices[t + 1]].y * fh;
        const float cx = uv[indices[t + 2]].x * fw, cy = uv[indices[t + 2]].y * fh;
        // The sign follows the triangle's winding in UV space. Dividing the edge values by it
        // makes the weights of inside points positive for both windings, so mirrored UV islands
        // are filled too.
        const float area2 = Edge(ax, ay, bx, by, cx, cy);
        if (!(std::fabs(area2) > 1e-9f)) {
            continue; // no UV area (or NaN): nothing of the texture lies on it
        }
        // Summed in object space, to be set against the number of mapped texels when the cell size
        // is chosen.
        surfaceArea += TriangleArea(p0, p1, p2);
        const float inv = 1.0f / area2;
        // Texel centres sit at half-integers; take every texel whose centre may be inside.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}) - 0.5f)));
        // The box errs outwards and the weights decide: a largest x of 5.2 gives ceil(4.7) = 5,
        // whose centre 5.5 is then rejected. Clamping to the texture cuts off UVs beyond its edges
        // instead of wrapping them.
        const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}) - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}) - 0.5f)));
        const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}) - 0.5f)));
        constexpr float kOnEdge = -1e-5f; // centres on a shared edge belong to the first triangle
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const size_t texel = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                // Skipping filled texels is what lets the first triangle in index order keep an
                // overlap.
                if (ring[texel] != 0) {
                    continue;
                }
                const float px = static_cast<float>(x) + 0.5f;
                // Barycentric weights, each from the edge opposite its vertex, adding up to 1. For
                // the triangle (0,0), (4,0), (0,4) and the centre (1.5, 0.5) the edge values 8, 6
                // and 2 over 16 give 0.5, 0.375 and 0.125.
                const float w0 = Edge(bx, by, cx, cy, px, py) * inv;
                const float w1 = Edge(cx, cy, ax, ay, px, py) * inv;
                const float w2 = Edge(ax, ay, bx, by, px, py) * inv;
                if (w0 < kOnEdge || w1 < kOnEdge || w2 < kOnEdge) {
                    continue;
                }
                ring[texel] = 1;
                // The weights found in UV space are applied to the object-space corners, which
                // gives the surface point that the texel centre shows.
                position[texel] = p0 * w0 + p1 * w1 + p2 * w2;
            }
        }
    }

    // Seam padding: each pass gives unmapped texels beside mapped ones the mean point
    // of those neighbours.
    for (int pass = 1; pass <= seamPadding && pass < 250; ++pass) {
        // Pass 1 writes 2, pass 2 writes 3, and so on. Only neighbours with a smaller mark count
        // below, so texels filled in the same pass are ignored; each pass therefore grows by one
        // texel, diagonals included, and the result does not depend on the scan order.
        const auto mark = static_cast<std::uint8_t>(pass + 1);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const size_t texel = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                if (ring[texel] != 0) {
                    continue;
                }
                Vector3 sum{};
                int found = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) {
                            continue;
                        }
                        const size_t n = static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
                        if (ring[n] != 0 && ring[n] < mark) {
                            sum += position[n];
                            ++found;
                        }
                    }
                }
                // A texel with no mapped neighbour stays 0 and may be reached by a later pass; the
                // check also keeps the division away from zero.
                if (found > 0) {
                    ring[texel] = mark;
                    position[texel] = sum / static_cast<float>(found);
                }
            }
        }
    }

    size_t mapped = 0;
    // Starting from infinities makes the first mapped point set both bounds. They are not used if
    // there is none, because of the return below.
    Vector3 lo{INFINITY, INFINITY, INFINITY};
    Vector3 hi{-INFINITY, -INFINITY, -INFINITY};
    for (size_t i = 0; i < texels; ++i) {
        if (ring[i] != 0) {
            ++mapped;
            const Vector3 p = position[i];
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    if (mapped == 0) {
        return;
    }

    // Cell edge from the texel density on the surface, grown until the grid stays
    // within a few cells per texel (a long thin mesh would otherwise make a huge grid).
    const Vector3 extent = hi - lo;
    // The small floor keeps the cell size above zero when all points coincide.
    const float largest = std::max({extent.x, extent.y, extent.z, 1e-6f});
    // A square of side cell on the surface should hold kTexelsPerCell texels, so its area is that
    // many times the area per texel. With area 2 and 1600 mapped texels the side is sqrt(2 * 8 /
    // 1600) = 0.1. With no surface area, the largest extent gives a single cell.
    float cell = surfaceArea > 0.0f ? std::sqrt(surfaceArea * kTexelsPerCell / static_cast<float>(mapped)) : largest;
    // Limits an axis to about 4096 cells, so the conversions to int below stay in range.
    cell = std::max(cell, largest / 4096.0f);
    const double maxCells = 4.0 * static_cast<double>(mapped) + 8.0;
    // The product is taken in double because three axes of 4096 cells would overflow an int. The
    // loop ends at the latest when cell reaches the largest extent, as each axis then has one
    // cell.
    for (;;) {
        cellsX_ = std::max(1, static_cast<int>(std::ceil(extent.x / cell)));
        cellsY_ = std::max(1, static_cast<int>(std::ceil(extent.y / cell)));
        cellsZ_ = std::max(1, static_cast<int>(std::ceil(extent.z / cell)));
        if (static_cast<double>(cellsX_) * cellsY_ * cellsZ_ <= maxCells) {
            break;
        }
        cell *= 1.25f;
    }
    origin_ = lo;
    boundsMax_ = hi;
    inverseCellSize_ = 1.0f / cell;

    // The clamp is needed for points on the upper bound: with an extent of 1 and cells of 0.25
    // they compute index 4, but the last cell is 3. The x index varies fastest, which makes a row
    // of x cells one contiguous run; the painting methods rely on this order.
    auto cellOf = [&](Vector3 p) {
        const int ix = std::clamp(static_cast<int>((p.x - origin_.x) * inverseCellSize_), 0, cellsX_ - 1);
        const int iy = std::clamp(static_cast<int>((p.y - origin_.y) * inverseCellSize_), 0, cellsY_ - 1);
        const int iz = std::clamp(static_cast<int>((p.z - origin_.z) * inverseCellSize_), 0, cellsZ_ - 1);
        return static_cast<size_t>((iz * cellsY_ + iy) * cellsX_ + ix);
    };
    const size_t cells = static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_) * static_cast<size_t>(cellsZ_);
    // Each count goes one slot above its cell, so that the running sum turns counts into starts.
    // Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5: the empty cell begins
    // and ends at 2, and the last entry is the total.
    cellStart_.assign(cells + 1, 0);
    for (size_t i = 0; i < texels; ++i) {
        if (ring[i] != 0) {
            ++cellStart_[cellOf(position[i]) + 1];
        }
    }
    for (size_t c = 0; c < cells; ++c) {
        cellStart_[c + 1] += cellStart_[c];
    }
    // A separate write cursor for each cell, starting at the cell's first slot, so that cellStart_
    // itself stays unchanged while the cells fill.
    std::vector<std::uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    points_.resize(mapped);
    texels_.resize(mapped);
    for (size_t i = 0; i < texels; ++i) {
        if (ring[i] != 0) {
            const Vector3 p = position[i];
            const std::uint32_t slot = next[cellOf(p)]++;
            points_[slot] = SurfacePoint{p.x, p.y, p.z};
            // Written to the same slot as the point, so one index serves both arrays. Sixteen bits
            // hold a column or row for texture sides up to 65536.
            texels_[slot] = TexelCoord{static_cast<std::uint16_t>(i % static_cast<size_t>(width)),
                                       static_cast<std::uint16_t>(i / static_cast<size_t>(width))};
        }
    }
}

// Packs the coordinates with the width given to Build(). The result follows the grid order, not
// ascending texel index.
std::vector<std::uint32_t> SurfaceTexelMap::MappedTexels() const
{
    std::vector<std::uint32_t> texels;
    texels.reserve(texels_.size());
    for (const TexelCoord& t : texels_) {
        texels.push_back(static_cast<std::uint32_t>(t.y) * static_cast<std::uint32_t>(width_) + t.x);
    }
    return texels;
}

// Clamps while still in float, since converting a far-off value to int would be undefined. With
// origin 0 and an inverse size of 10, 0.37 falls in cell 3 and -2 is pulled up to cell 0. It needs
// at least one cell, which holds once points exist.
int SurfaceTexelMap::CellIndex(float value, float origin, int cells) const
{
    const float cell = std::floor((value - origin) * inverseCellSize_);
    return static_cast<int>(std::clamp(cell, 0.0f, static_cast<float>(cells - 1)));
}

// Chooses the path from the matrix, paints, then records this stamp in memory. The two matrices
// must be inverses of each other: one places the sphere in the grid, the other supplies the scale
// or the world-space distances.
int SurfaceTexelMap::PaintSphere(const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, Vector3 center,
                                 float radius, Rgba8 color, PaintableTexture& target, StampMemory& memory) const
{
    // Written as a negation so that a NaN radius is turned away too. Returning here leaves memory
    // as it was, still describing the last stamp.
    if (points_.empty() || !(radius > 0.0f)) {
        return 0;
    }
    // Rotation, translation and one scale keep the sphere round in object space; the
    // common case gets the faster path that trims each row of cells to the sphere.
    const Vector3 c0{localToWorld.get(0, 0), localToWorld.get(1, 0), localToWorld.get(2, 0)};
    const Vector3 c1{localToWorld.get(0, 1), localToWorld.get(1, 1), localToWorld.get(2, 1)};
    const Vector3 c2{localToWorld.get(0, 2), localToWorld.get(1, 2), localToWorld.get(2, 2)};
    // Squared scale, taken from the first column. The transform counts as round when all three
    // columns have this squared length and are perpendicular; a mirrored axis passes as well. The
    // tolerance grows with it, so the test is equally strict for tiny and huge objects.
    const float scale2 = Vector3::Dot(c0, c0);
    const float tolerance = 1e-5f * scale2;
    const bool round = scale2 > 0.0f && std::fabs(Vector3::Dot(c1, c1) - scale2) <= tolerance &&
                       std::fabs(Vector3::Dot(c2, c2) - scale2) <= tolerance &&
                       std::fabs(Vector3::Dot(c0, c1)) <= tolerance && std::fabs(Vector3::Dot(c0, c2)) <= tolerance &&
                       std::fabs(Vector3::Dot(c1, c2)) <= tolerance;
    // All four must hold before cells may be skipped. Another write to the texture changes its
    // generation, after which texels inside the old sphere may no longer carry this colour.
    const bool previousHolds = memory.radius > 0.0f && memory.texture == &target &&
                               memory.generation == target.writeGeneration() && memory.color == color;
    int changed = 0;
    StampMemory next;
    {
        // The inner block ends the writer's life before the generation is read below.
        TexelWriter writer(target, color);
        if (round) {
            const Vector3 localCenter = worldToLocal.MultiplyPoint3x4(center);
            // Distances in object space are world distances divided by the scale: at scale 2, a
            // radius of 0.05 becomes 0.025.
            const float localRadius = radius / std::sqrt(scale2);
            changed = PaintRound(localCenter, localRadius, previousHolds ? &memory : nullptr, writer);
            // Kept a hair smaller, so float rounding can never skip a texel it missed.
            next = StampMemory{localCenter, localRadius * (1.0f - 1e-4f), color, 0, &target};
        } else {
            // Here next keeps its default radius of -1, so the following stamp finds nothing to
            // skip.
            changed = PaintSkewed(localToWorld, worldToLocal, center, radius, writer);
        }
    }
    // Read after painting, so that this stamp's own writes do not make the memory look outdated.
    next.generation = target.writeGeneration();
    memory = next;
    return changed;
}

// Walks the grid row by row along x and splits each row into cells already painted, cells wholly
// inside and cells to test. All distances are in object space, and previous is null when no
// earlier stamp can be relied on.
int SurfaceTexelMap::PaintRound(Vector3 c, float localRadius, const StampMemory* previous, TexelWriter& writer) const
{
    const float r2 = localRadius * localRadius;
    // CellIndex() clamps to the grid, so a sphere entirely outside it would otherwise still be
    // assigned border cells.
    if (c.x + localRadius < origin_.x || c.y + localRadius < origin_.y || c.z + localRadius < origin_.z ||
        c.x - localRadius > boundsMax_.x || c.y - localRadius > boundsMax_.y || c.z - localRadius > boundsMax_.z) {
        return 0;
    }
    const float cell = 1.0f / inverseCellSize_;
    // Nearest and farthest distance from a centre to the slab [lo, lo + cell].
    auto nearFar = [cell](float centre, float lo, float& nearest, float& farthest) {
        // For a centre at 0.5 and the slab from 1 to 1.25, nearest is 0.5 and farthest 0.75;
        // inside the slab nearest is 0.
        const float hi = lo + cell;
        nearest = centre < lo ? lo - centre : (centre > hi ? centre - hi : 0.0f);
        farthest = std::max(std::fabs(centre - lo), std::fabs(hi - centre));
    };
    // The cells of a row a sphere holds whole, given the farthest distance of the
    // row's slab from its centre; from > to when there are none.
    auto wholeCells = [this](float centreX, float radius2, float far2, int& from, int& to) {
        // An empty range unless the row's farthest edge lies inside the sphere.
        from = 1, to = 0;
        if (far2 < radius2) {
            // Half the length along x over which the row's whole cross-section is inside. With
            // radius2 25 and far2 9 it is 4; for a centre at 10, origin 0 and cells of 1, this
            // gives from 6 and to 13, the cells spanning 6 to 14. The ends may lie outside the
            // grid, so callers intersect them with the reached cells.
            const float hold = std::sqrt(radius2 - far2);
            from = static_cast<int>(std::ceil((centreX - hold - origin_.x) * inverseCellSize_));
            to = static_cast<int>(std::floor((centreX + hold - origin_.x) * inverseCellSize_)) - 1;
        }
    };
    const Vector3 pc = previous != nullptr ? previous->center : Vector3{};
    // The negative value can never exceed a squared distance, so without a previous stamp no cell
    // counts as held.
    const float pr2 = previous != nullptr ? previous->radius * previous->radius : -1.0f;
    const int z0 = CellIndex(c.z - localRadius, origin_.z, cellsZ_), z1 = CellIndex(c.z + localRadius, origin_.z, cellsZ_);
    const int y0 = CellIndex(c.y - localRadius, origin_.y, cellsY_), y1 = CellIndex(c.y + localRadius, origin_.y, cellsY_);
    int changed = 0;
    for (int z = z0; z <= z1; ++z) {
        const float slabZ = origin_.z + static_cast<float>(z) * cell;
        float nearZ = 0.0f, farZ = 0.0f, previousNearZ = 0.0f, previousFarZ = 0.0f;
        nearFar(c.z, slabZ, nearZ, farZ);
        nearFar(pc.z, slabZ, previousNearZ, previousFarZ);
        for (int y = y0; y <= y1; ++y) {
            const float slabY = origin_.y + static_cast<float>(y) * cell;
            float nearY = 0.0f, farY = 0.0f;
            nearFar(c.y, slabY, nearY, farY);
            const float near2 = nearY * nearY + nearZ * nearZ;
            // The closest point of the row is already outside the sphere. Skipping it also keeps
            // the square root below from getting a negative argument.
            if (near2 > r2) {
                continue;
            }
            // The row's cells that the sphere reaches, those it holds whole, and those
            // the previous stamp held whole (already this colour: nothing to do).
            const float reach = std::sqrt(r2 - near2);
            const int xa = CellIndex(c.x - reach, origin_.x, cellsX_);
            const int xb = CellIndex(c.x + reach, origin_.x, cellsX_);
            int whole0 = 0, whole1 = 0;
            wholeCells(c.x, r2, farY * farY + farZ * farZ, whole0, whole1);
            // Stays an empty range, from above to, when there is no previous stamp.
            int done0 = 1, done1 = 0;
            if (previous != nullptr) {
                float previousNearY = 0.0f, previousFarY = 0.0f;
                nearFar(pc.y, slabY, previousNearY, previousFarY);
                wholeCells(pc.x, pr2, previousFarY * previousFarY + previousFarZ * previousFarZ, done0, done1);
            }
            // Index of the row's first cell; adding an x index gives the cell, in the same order
            // that Build() sorted by.
            const size_t row = static_cast<size_t>((z * cellsY_ + y) * cellsX_);
            // Tests cells from..to as one run, since they are contiguous. The index passed to the
            // test counts from begin, so points must start at the same offset as the texel
            // pointer.
            auto tested = [&](int from, int to) {
                const std::uint32_t begin = cellStart_[row + static_cast<size_t>(from)];
                const std::uint32_t end = cellStart_[row + static_cast<size_t>(to) + 1];
                const SurfacePoint* points = points_.data() + begin;
                // Captures by value: the texel stores may alias anything reached by reference.
                changed += writer.WriteRun(texels_.data() + begin, end - begin,
                                           [points, cx = c.x, cy = c.y, cz = c.z, r2](std::uint32_t i) {
                                               const float dx = points[i].x - cx, dy = points[i].y - cy,
                                                           dz = points[i].z - cz;
                                               return dx * dx + dy * dy + dz * dz <= r2;
                                           });
            };
            // Cells from..to of this row: the whole ones written, the others tested.
            auto paint = [&](int from, int to) {
                // Cuts the whole range to this stretch. For cells 2..9 with 4..7 whole, 2..3 are
                // tested, 4..7 written and 8..9 tested; with no overlap the full stretch is
                // tested.
                const int w0 = std::max(from, whole0), w1 = std::min(to, whole1);
                if (w0 > w1) {
                    tested(from, to);
                    return;
                }
                if (from < w0) {
                    tested(from, w0 - 1);
                }
                const std::uint32_t begin = cellStart_[row + static_cast<size_t>(w0)];
                const std::uint32_t end = cellStart_[row + static_cast<size_t>(w1) + 1];
                // No distance is computed for these cells, so only the texel coordinates are read.
                changed += writer.WriteRun(texels_.data() + begin, end - begin, TexelWriter::KeepAll{});
                if (w1 < to) {
                    tested(w1 + 1, to);
                }
            };
            // Cuts the cells held by the previous stamp out of the reached ones. Reached 2..12
            // with 5..8 done leaves 2..4 and 9..12 to paint; if the done cells cover the whole
            // row, neither branch below runs.
            const int d0 = std::max(xa, done0), d1 = std::min(xb, done1);
            if (d0 > d1) {
                paint(xa, xb);
                continue;
            }
            if (xa < d0) {
                paint(xa, d0 - 1);
            }
            if (d1 < xb) {
                paint(d1 + 1, xb);
            }
        }
    }
    return changed;
}

// Handles transforms that turn the sphere into an ellipsoid in object space. It visits each cell
// of the ellipsoid's box and tests each point in it, with no shortcut for whole cells or earlier
// stamps.
int SurfaceTexelMap::PaintSkewed(const Matrix4x4& localToWorld, const Matrix4x4& worldToLocal, Vector3 center,
                                 float radius, TexelWriter& writer) const
{
    // The sphere's box in object space: along each object axis it reaches radius times
    // the length of that row of the inverse's linear part.
    const Vector3 localCenter = worldToLocal.MultiplyPoint3x4(center);
    Vector3 reach;
    float* reachAxis[3] = {&reach.x, &reach.y, &reach.z};
    for (int row = 0; row < 3; ++row) {
        // The largest value of a row times a vector no longer than radius is radius times the
        // row's length. An object stretched 2 times along x has the inverse row (0.5, 0, 0), so a
        // radius of 0.1 reaches 0.05 in object space.
        const float a = worldToLocal.get(row, 0), b = worldToLocal.get(row, 1), c = worldToLocal.get(row, 2);
        *reachAxis[row] = radius * std::sqrt(a * a + b * b + c * c);
    }
    const Vector3 lo = localCenter - reach;
    const Vector3 hi = localCenter + reach;
    // As in PaintRound(), the clamped cell indices cannot show that the box misses the grid.
    if (hi.x < origin_.x || hi.y < origin_.y || hi.z < origin_.z || lo.x > boundsMax_.x || lo.y > boundsMax_.y ||
        lo.z > boundsMax_.z) {
        return 0;
    }
    const int x0 = CellIndex(lo.x, origin_.x, cellsX_), x1 = CellIndex(hi.x, origin_.x, cellsX_);
    const int y0 = CellIndex(lo.y, origin_.y, cellsY_), y1 = CellIndex(hi.y, origin_.y, cellsY_);
    const int z0 = CellIndex(lo.z, origin_.z, cellsZ_), z1 = CellIndex(hi.z, origin_.z, cellsZ_);

    // World offset of a point p from the centre: M p + (t - center), so the sphere
    // stays round however the surface is stretched.
    const float m00 = localToWorld.get(0, 0), m01 = localToWorld.get(0, 1), m02 = localToWorld.get(0, 2);
    const float m10 = localToWorld.get(1, 0), m11 = localToWorld.get(1, 1), m12 = localToWorld.get(1, 2);
    const float m20 = localToWorld.get(2, 0), m21 = localToWorld.get(2, 1), m22 = localToWorld.get(2, 2);
    // Folding the centre into the translation gives each transformed point directly as an offset
    // from the sphere's centre.
    const float tx = localToWorld.get(0, 3) - center.x;
    const float ty = localToWorld.get(1, 3) - center.y;
    const float tz = localToWorld.get(2, 3) - center.z;
    const float radius2 = radius * radius;
    int changed = 0;
    for (int z = z0; z <= z1; ++z) {
        for (int y = y0; y <= y1; ++y) {
            const size_t row = static_cast<size_t>((z * cellsY_ + y) * cellsX_);
            // Cells x0..x1 of one row are contiguous, so one run covers them.
            const std::uint32_t end = cellStart_[row + static_cast<size_t>(x1) + 1];
            const std::uint32_t begin = cellStart_[row + static_cast<size_t>(x0)];
            const SurfacePoint* points = points_.data() + begin;
            // The box also covers cells outside the ellipsoid, so the distance in world units
            // decides; points exactly on the sphere are painted.
            changed += writer.WriteRun(texels_.data() + begin, end - begin, [=](std::uint32_t i) {
                const SurfacePoint& p = points[i];
                const float dx = m00 * p.x + m01 * p.y + m02 * p.z + tx;
                const float dy = m10 * p.x + m11 * p.y + m12 * p.z + ty;
                const float dz = m20 * p.x + m21 * p.y + m22 * p.z + tz;
                return dx * dx + dy * dy + dz * dz <= radius2;
            });
        }
    }
    return changed;
}

} // namespace bd
