#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// A 10 x 10 m room: a wall across the middle (x = 0, z from -2.5 to 2.5) that
// blocks the straight way from west to east, and a closed pen in the north-east
// corner that no agent outside can reach.
inline NavMeshSource RoomSource()
{
    NavMeshSource source;
    source.AddFloorRectangle({-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f});
    source.AddObstacleBox({{0.0f, 0.5f, 0.0f}, {0.25f, 0.5f, 2.5f}});
    // The pen: inside x and z from 2.4 to 4.6.
    source.AddObstacleBox({{3.5f, 0.5f, 2.3f}, {1.3f, 0.5f, 0.1f}});
    source.AddObstacleBox({{3.5f, 0.5f, 4.7f}, {1.3f, 0.5f, 0.1f}});
    source.AddObstacleBox({{2.3f, 0.5f, 3.5f}, {0.1f, 0.5f, 1.3f}});
    source.AddObstacleBox({{4.7f, 0.5f, 3.5f}, {0.1f, 0.5f, 1.3f}});
    return source;
}

// Horizontal distance from `p` to the middle wall's footprint (0 inside it).
inline float DistanceToWall(Vector3 p)
{
    const float dx = std::max(std::fabs(p.x) - 0.25f, 0.0f);
    const float dz = std::max(std::fabs(p.z) - 2.5f, 0.0f);
    return std::sqrt(dx * dx + dz * dz);
}

// The room with its surface built, and helpers to place agents and run frames.
class NavRoom {
public:
    Engine engine;
    NavMeshSurface* surface = nullptr;

    explicit NavRoom(const NavMeshSource& source = RoomSource(), int capacity = 64)
    {
        surface = engine.activeScene().CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
        surface->crowdCapacity = capacity;
        built = surface->Build(source);
    }

    NavMeshAgent* AddAgent(const std::string& name, Vector3 position, float speed = 2.0f)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().setPosition(position);
        auto* agent = object.AddComponent<NavMeshAgent>();
        agent->speed = speed;
        return agent;
    }

    NavMeshObstacle* AddObstacle(const std::string& name, Vector3 position)
    {
        GameObject& object = engine.activeScene().CreateGameObject(name);
        object.transform().setPosition(position);
        return object.AddComponent<NavMeshObstacle>();
    }

    void Step(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kFrame);
        }
    }

    // Steps until `done` holds (checked after each frame) or `maxFrames` pass; the frames run.
    int StepUntil(const std::function<bool()>& done, int maxFrames)
    {
        for (int i = 1; i <= maxFrames; ++i) {
            engine.Step(kFrame);
            if (done()) {
                return i;
            }
        }
        return maxFrames;
    }

    bool built = false;
};

inline float Flat(Vector3 a, Vector3 b)
{
    a.y = 0.0f;
    b.y = 0.0f;
    return Vector3::Distance(a, b);
}

} // namespace bd::test
