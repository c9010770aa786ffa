/*
 * Turns floor triangles, obstacle triangles and boxes into a Detour navigation mesh, then answers
 * position and path queries on it. Build runs the Recast stages in a fixed order, each reading
 * what the one before it left in the scratch data: voxels, compact spans, regions, outlines,
 * polygons, heights. The polygons are then packed into a block that the Detour mesh takes over.
 * SamplePosition and CalculatePath share one Detour query object that holds search state, so calls
 * on the same NavMesh must not overlap, const or not.
 */
#include "platform/nav/NavMesh.h"

#include <Recast.h>

#include <DetourNavMeshBuilder.h>

#include <DetourAlloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/nav/DetourMesh.h"

namespace bd {
namespace {

// The one polygon flag in use: Build sets it on walkable polygons and the query filter demands it,
// so both sides must agree on the bit.
constexpr unsigned short kWalkableFlag = 1;
// Six is also Detour's own limit per polygon; dtCreateNavMeshData refuses a larger value.
constexpr int kMaxVertsPerPoly = 6;
// Size of the search node pool. A search that runs out of nodes returns its best partial route.
constexpr int kQueryNodes = 2048;
// Bounds both the polygon corridor and the corner list in CalculatePath, which are stack arrays. A
// route through 300 polygons keeps its first 256 and is reported as partial.
constexpr int kMaxPathPolys = 256;
// Counts grid columns, width times depth: 16,777,216, which at a cellSize of 0.25 is a floor 1024
// m square.
constexpr int kMaxGridCells = 4096 * 4096;

// Keeps Recast's last error line, so a failed step can say why.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    // Each error replaces the one before it, while warnings and progress lines are dropped. Recast
    // reports only when logging is on, hence the true given to rcContext.
    void doLog(const rcLogCategory category, const char* msg, const int len) override
    {
        if (category == RC_LOG_ERROR) {
            lastError.assign(msg, static_cast<size_t>(len));
        }
    }
};

// Recast's intermediate products, freed however the build ends.
struct BuildScratch {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~BuildScratch()
    {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// A running total over all meshes that frees do not lower. Relaxed order is enough because no
// other data is published through it.
std::atomic<long> detourAllocations{0};

// The allocation hint is ignored, so short-lived and lasting blocks alike come from malloc and
// must go back through CountedDetourFree.
void* CountedDetourAlloc(size_t size, dtAllocHint)
{
    detourAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedDetourFree(void* block) { std::free(block); }

void CountDetourAllocations()
{
    // The static's initializer runs once even if two threads build at the same time, so the
    // allocator pair is installed a single time.
    static const bool installed = [] {
        dtAllocSetCustom(&CountedDetourAlloc, &CountedDetourFree);
        return true;
    }();
    (void)installed;
}

// Returns the first fault found, or an empty string when all settings pass. Build divides by
// cellSize and cellHeight, so zero must be stopped here: a cellSize of 0 gives "cellSize is
// 0.000000, it must be above 0", while an agentClimb of 0 passes.
std::string CheckSettings(const NavMeshSettings& s)
{
    struct Field {
        const char* name;
        float value;
        bool positive; // else: zero allowed
    };
    const Field fields[] = {
        {"agentRadius", s.agentRadius, true},   {"agentHeight", s.agentHeight, true},
        {"agentClimb", s.agentClimb, false},    {"cellSize", s.cellSize, true},
        {"cellHeight", s.cellHeight, true},     {"minRegionArea", s.minRegionArea, false},
        {"snapDistance", s.snapDistance, false}};
    for (const Field& f : fields) {
        // The finite test is needed for NaN, which would pass both comparisons because each is
        // false for it.
        const bool bad = !std::isfinite(f.value) || (f.positive ? f.value <= 0.0f : f.value < 0.0f);
        if (bad) {
            return std::string("navigation mesh settings: ") + f.name + " is " + std::to_string(f.value) +
                   (f.positive ? ", it must be above 0" : ", it must be 0 or more");
        }
    }
    // Written as a negated range so that NaN fails too; 0 and 90 themselves are refused.
    if (!(s.maxSlopeDegrees > 0.0f && s.maxSlopeDegrees < 90.0f)) {
        return "navigation mesh settings: maxSlopeDegrees is " + std::to_string(s.maxSlopeDegrees) +
               ", it must lie between 0 and 90";
    }
    return {};
}

// Vertex i lands at floats i * 3 to i * 3 + 2, so the triangle indices stay valid for the flat
// array.
void Flatten(const std::vector<Vector3>& vertices, std::vector<float>& out)
{
    out.resize(vertices.size() * 3);
    for (size_t i = 0; i < vertices.size(); ++i) {
        ToDetour(vertices[i], &out[i * 3]);
    }
}

// Floors are floors: each triangle is wound so its normal points up, whatever the
// modeller's winding, before Recast's slope test reads the normal.
std::vector<int> UpFacing(const std::vector<Vector3>& vertices, const std::vector<int>& indices)
{
    std::vector<int> out(indices);
    for (size_t t = 0; t + 2 < out.size(); t += 3) {
        const Vector3 a = vertices[static_cast<size_t>(out[t])];
        const Vector3 b = vertices[static_cast<size_t>(out[t + 1])];
        const Vector3 c = vertices[static_cast<size_t>(out[t + 2])];
        // With a at the origin, b = (1,0,0) and c = (0,0,1), the cross product's y is -1, so b and
        // c swap and it becomes +1. A vertical triangle gives 0 and keeps its order; the slope
        // test rejects it either way.
        if (Vector3::Cross(b - a, c - a).y < 0.0f) {
            std::swap(out[t + 1], out[t + 2]);
        }
    }
    return out;
}

// A box blocks every span whose standing agent would touch it: from one agent height
// below its bottom up to its top, over its turned footprint.
void MarkBox(rcContext& ctx, const NavObstacleBox& box, const NavMeshSettings& settings, rcCompactHeightfield& chf)
{
    const Quaternion turn = Quaternion::Euler(0.0f, box.yawDegrees, 0.0f);
    // The corners run around the rectangle in order. Recast needs an outline, and swapping two
    // neighbours would make it cross itself.
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float footprint[12];
    for (int i = 0; i < 4; ++i) {
        const Vector3 local{signs[i][0] * box.halfExtents.x, 0.0f, signs[i][1] * box.halfExtents.z};
        ToDetour(box.center + turn * local, &footprint[i * 3]);
    }
    // The absolute value keeps bottom at or below top even for a negative half extent.
    const float bottom = box.center.y - std::fabs(box.halfExtents.y);
    const float top = box.center.y + std::fabs(box.halfExtents.y);
    // With a box centred at y 1, half height 0.5 and an agent 2 m tall, floors from -1.5 to 1.5
    // are blocked. A floor at -2 stays open, since the agent's head reaches only 0.
    rcMarkConvexPolyArea(&ctx, footprint, 4, bottom - settings.agentHeight, top, RC_NULL_AREA, chf);
}

std::string Failed(const char* step, const BuildContext& ctx)
{
    std::string message = std::string("navigation mesh build failed while ") + step;
    if (!ctx.lastError.empty()) {
        message += ": " + ctx.lastError;
    }
    return message;
}

} // namespace

NavMesh::NavMesh(std::unique_ptr<Detail> detail, const NavMeshSettings& settings)
    : detail_(std::move(detail)), settings_(settings)
{
}

// Defaulted here, where Detail is a complete type, as unique_ptr needs in order to delete it.
NavMesh::~NavMesh() = default;

// Take the difference of two readings to learn how many Detour allocations happened between them.
// Counting starts with the first Build.
long NavMesh::detourAllocationCount() { return detourAllocations.load(std::memory_order_relaxed); }

NavMeshBuildResult NavMesh::Build(const NavMeshSource& source, const NavMeshSettings& settings)
{
    CountDetourAllocations();
    const auto started = std::chrono::steady_clock::now();
    NavMeshBuildResult result;
    // Every exit goes through here, so failures are timed as well. It moves result out, so nothing
    // may use result afterwards; an empty error means success.
    auto finish = [&](std::string error) {
        result.error = std::move(error);
        result.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        return std::move(result);
    };

    if (std::string bad = CheckSettings(settings); !bad.empty()) {
        return finish(std::move(bad));
    }
    if (source.floorIndices().empty()) {
        return finish("the navigation mesh has no floor: add the walkable floor with "
                      "AddFloorTriangles or AddFloorRectangle before building");
    }

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.maxSlopeDegrees;
    // Rounding goes against the agent, so the grid never grants more room or climb than asked.
    // Height 2 at cellHeight 0.3 becomes 7 cells, climb 0.4 becomes 1, and radius 0.5 at cellSize
    // 0.2 becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // Recast wants lengths in cells: 12 m at cellSize 0.25 is 48.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas become cell counts, hence the squared cell size: 2 square metres at cellSize 0.5 is 8
    // cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(4.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    std::vector<float> floorVerts;
    Flatten(source.floorVertices(), floorVerts);
    const std::vector<int> floorTris = UpFacing(source.floorVertices(), source.floorIndices());
    const int floorVertCount = static_cast<int>(source.floorVertices().size());
    const int floorTriCount = static_cast<int>(floorTris.size() / 3);

    // The bounds come from the floor alone, so obstacle geometry beyond its edges is clipped away.
    rcCalcBounds(floorVerts.data(), floorVertCount, cfg.bmin, cfg.bmax);
    // The floor's voxel tops round up to the next cell; starting the grid a hair above
    // a cell boundary below the lowest floor keeps that floor at its true height.
    cfg.bmin[1] -= cfg.ch * 1.999f;
    // Leaves headroom above the highest floor, so that an obstacle hanging low over it is still
    // voxelized.
    cfg.bmax[1] += settings.agentHeight + cfg.ch * 2.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Widened before multiplying: 50000 by 50000 cells would overflow an int. Checked before the
    // grid is allocated.
    if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
        return finish("the floor spans " + std::to_string(cfg.bmax[0] - cfg.bmin[0]) + " by " +
                      std::to_string(cfg.bmax[2] - cfg.bmin[2]) + " m, too many cells at cellSize " +
                      std::to_string(cfg.cs) + ": raise cellSize");
    }

    BuildContext ctx;
    BuildScratch scratch;
    if (!rcCreateHeightfield(&ctx, *scratch.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return finish(Failed("allocating the voxel grid", ctx));
    }
    // Floor first, obstacles after: where the two merge, the later, higher, unwalkable
    // span wins, so an obstacle's top never becomes floor.
    std::vector<unsigned char> areas(static_cast<size_t>(floorTriCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floorVerts.data(), floorVertCount, floorTris.data(),
                            floorTriCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, floorVerts.data(), floorVertCount, floorTris.data(), areas.data(),
                              floorTriCount, *scratch.solid, cfg.walkableClimb)) {
        return finish(Failed("rasterizing the floor", ctx));
    }
    if (!source.obstacleIndices().empty()) {
        std::vector<float> obstacleVerts;
        Flatten(source.obstacleVertices(), obstacleVerts);
        const int count = static_cast<int>(source.obstacleIndices().size() / 3);
        std::vector<unsigned char> blocked(static_cast<size_t>(count), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, obstacleVerts.data(), static_cast<int>(source.obstacleVertices().size()),
                                  source.obstacleIndices().data(), blocked.data(), count, *scratch.solid,
                                  cfg.walkableClimb)) {
            return finish(Failed("rasterizing the obstacles", ctx));
        }
    }
    // The order matters: this filter can make a span walkable, while the next two only take
    // walkability away. Run last, it could restore what they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *scratch.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *scratch.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *scratch.solid);

    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *scratch.solid, *scratch.compact)) {
        return finish(Failed("compacting the voxel grid", ctx));
    }
    // Boxes are marked before the erosion, so the agent radius is kept from them too.
    for (const NavObstacleBox& box : source.obstacleBoxes()) {
        MarkBox(ctx, box, settings, *scratch.compact);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *scratch.compact)) {
        return finish(Failed("keeping the agent radius from walls", ctx));
    }
    // The region split reads the distance field, so that must be built first. The border size is 0
    // because the whole floor is one tile.
    if (!rcBuildDistanceField(&ctx, *scratch.compact) ||
        !rcBuildRegions(&ctx, *scratch.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return finish(Failed("splitting the floor into regions", ctx));
    }
    if (!rcBuildContours(&ctx, *scratch.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *scratch.contours)) {
        return finish(Failed("tracing the region outlines", ctx));
    }
    if (!rcBuildPolyMesh(&ctx, *scratch.contours, cfg.maxVertsPerPoly, *scratch.polys)) {
        return finish(Failed("building polygons", ctx));
    }
    // Recast does not treat an empty result as an error, so it is caught here, where the likely
    // causes can still be named.
    if (scratch.polys->npolys == 0) {
        return finish("no walkable area is left: the floor is narrower than an agent of radius " +
                      std::to_string(settings.agentRadius) + " m, too steep, or covered by obstacles");
    }
    if (!rcBuildPolyMeshDetail(&ctx, *scratch.polys, *scratch.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *scratch.detail)) {
        return finish(Failed("sampling the floor heights", ctx));
    }

    rcPolyMesh& pm = *scratch.polys;
    for (int i = 0; i < pm.npolys; ++i) {
        // Recast leaves the flags at zero, and the filter refuses such polygons. Without this loop
        // no query would find anything.
        pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
    }
    dtNavMeshCreateParams params;
    // Fields not set below must read as zero, among them the off-mesh link count and the tile
    // position.
    std::memset(&params, 0, sizeof(params));
    params.verts = pm.verts;
    params.vertCount = pm.nverts;
    params.polys = pm.polys;
    params.polyAreas = pm.areas;
    params.polyFlags = pm.flags;
    params.polyCount = pm.npolys;
    params.nvp = pm.nvp;
    params.detailMeshes = scratch.detail->meshes;
    params.detailVerts = scratch.detail->verts;
    params.detailVertsCount = scratch.detail->nverts;
    params.detailTris = scratch.detail->tris;
    params.detailTriCount = scratch.detail->ntris;
    // Detour takes the agent's size in world units, not the cell counts held in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, pm.bmin);
    rcVcopy(params.bmax, pm.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        return finish("navigation mesh build failed while packing the polygons: the mesh has " +
                      std::to_string(pm.nverts) + " vertices, more than one mesh holds; raise cellSize");
    }
    auto detail = std::make_unique<Detail>();
    detail->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the block to the mesh, which frees it with the tile. That holds only
    // once init succeeds, so the failure branch frees it by hand.
    if (detail->mesh == nullptr || dtStatusFailed(detail->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return finish("navigation mesh build failed while loading the packed polygons");
    }
    detail->query = dtAllocNavMeshQuery();
    // The query keeps a pointer to the mesh, so the mesh must be ready first and must outlive it.
    if (detail->query == nullptr || dtStatusFailed(detail->query->init(detail->mesh, kQueryNodes))) {
        return finish("navigation mesh build failed while setting up path queries");
    }
    detail->filter.setIncludeFlags(kWalkableFlag);
    detail->filter.setExcludeFlags(0);
    // The mesh is set only here, after every step has passed, so callers get one exactly when the
    // error is empty.
    result.mesh.reset(new NavMesh(std::move(detail), settings));
    return finish({});
}

int NavMesh::polygonCount() const
{
    // The const reference is needed: Detour's public getTile is the const overload.
    const dtNavMesh& mesh = *detail_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // A tile slot without a header is empty and adds nothing.
        if (tile != nullptr && tile->header != nullptr) {
            count += tile->header->polyCount;
        }
    }
    return count;
}

// On false, onMesh is left untouched. Detour reports success with a zero ref when no polygon is in
// reach, so both are tested.
bool NavMesh::SamplePosition(Vector3 point, float maxDistance, Vector3& onMesh) const
{
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    float center[3];
    float nearest[3];
    ToDetour(point, center);
    dtPolyRef ref = 0;
    if (dtStatusFailed(detail_->query->findNearestPoly(center, extents, &detail_->filter, &ref, nearest)) ||
        ref == 0) {
        return false;
    }
    const Vector3 found = FromDetour(nearest);
    // The search volume is a box, but the limit is a distance. With maxDistance 1, a hit offset by
    // 0.8 in both x and z is about 1.13 away and is refused.
    if (Vector3::Distance(found, point) > maxDistance) {
        return false;
    }
    onMesh = found;
    return true;
}

NavMeshPathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path) const
{
    // Reset first, so each early return leaves an invalid path with no corners from an earlier
    // call.
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    const float extents[3] = {settings_.snapDistance, settings_.snapDistance, settings_.snapDistance};
    float start[3];
    float end[3];
    float startOnMesh[3];
    float endOnMesh[3];
    ToDetour(from, start);
    ToDetour(to, end);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    dtNavMeshQuery& query = *detail_->query;
    query.findNearestPoly(start, extents, &detail_->filter, &startRef, startOnMesh);
    query.findNearestPoly(end, extents, &detail_->filter, &endRef, endOnMesh);
    // The refs were preset to 0, so a failed lookup and an end too far from the mesh look the same
    // here.
    if (startRef == 0 || endRef == 0) {
        return path.status;
    }
    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    if (dtStatusFailed(
            query.findPath(startRef, endRef, startOnMesh, endOnMesh, &detail_->filter, polys, &polyCount, kMaxPathPolys)) ||
        polyCount == 0) {
        return path.status;
    }
    // findPath also succeeds when the destination cannot be reached, returning the corridor that
    // came closest. Only its last polygon tells whether the route is whole.
    const bool complete = polys[polyCount - 1] == endRef;
    float target[3];
    dtVcopy(target, endOnMesh);
    if (!complete) {
        // Aim at the point of the last reached polygon nearest the destination.
        query.closestPointOnPoly(polys[polyCount - 1], endOnMesh, target, nullptr);
    }
    float corners[kMaxPathPolys * 3];
    int cornerCount = 0;
    // Pulls the polygon corridor tight into corners, including the start and the target, both
    // snapped to the mesh. Two separate points in one polygon give just those two corners.
    query.findStraightPath(startOnMesh, target, polys, polyCount, corners, nullptr, nullptr, &cornerCount,
                           kMaxPathPolys);
    for (int i = 0; i < cornerCount; ++i) {
        path.corners.push_back(FromDetour(&corners[i * 3]));
    }
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return path.status;
}

} // namespace bd
