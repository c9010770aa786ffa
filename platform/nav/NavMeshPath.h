#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace bd {

// How far a planned path gets.
enum class NavMeshPathStatus {
    PathComplete, // the path ends at the destination
    PathPartial,  // the destination cannot be reached; the path ends at the nearest point that can
    PathInvalid,  // no path: the start or the destination is not on the navigation mesh
};

// A path as a list of corners, start and end included. Filled by NavMesh::CalculatePath.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners;

    float length() const
    {
        float total = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i) {
            total += Vector3::Distance(corners[i - 1], corners[i]);
        }
        return total;
    }
};

} // namespace bd
