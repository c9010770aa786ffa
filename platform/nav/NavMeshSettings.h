#pragma once

namespace bd {

// How a navigation mesh is carved out of its floor: the size of the agents it must
// carry and the resolution of the voxel grid it is built on. Filled by a scene
// builder and handed to NavMesh::Build; the defaults suit a person-sized customer
// in a room a few metres across.
struct NavMeshSettings {
    float agentRadius = 0.3f;  // the mesh keeps this far from walls and obstacles
    float agentHeight = 1.8f;  // headroom an agent needs to stand somewhere
    float agentClimb = 0.3f;   // highest step an agent walks up
    float maxSlopeDegrees = 45.0f;
    float cellSize = 0.1f;     // horizontal voxel size; about a third of the radius
    float cellHeight = 0.1f;
    float minRegionArea = 0.16f; // square metres: smaller walkable islands are dropped
    // How far from the mesh a destination or warp point may lie and still be taken;
    // it is moved to the nearest point on the mesh (a seat point inside its chair).
    float snapDistance = 2.0f;
};

} // namespace bd
