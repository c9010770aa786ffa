#pragma once
// Internal to platform/nav: the Detour objects behind NavMesh, and the conversions
// between the engine's vectors and Detour's float triples. No header outside this
// folder includes it.
#include <DetourNavMesh.h>
#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMesh.h"

namespace bd {

struct NavMesh::Detail {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr; // for the game's queries and the crowd's bookkeeping
    dtQueryFilter filter;            // every polygon the builder flagged walkable

    Detail() = default;
    Detail(const Detail&) = delete;
    Detail& operator=(const Detail&) = delete;
    ~Detail()
    {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

inline void ToDetour(Vector3 v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

inline Vector3 FromDetour(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace bd
