#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/NavTestSupport.h"

namespace bd {
namespace {

using test::Flat;
using test::NavRoom;

// Steps frames with every agent setting its destination each frame, and records the
// closest two bodies came to each other. Returns true when all arrived.
struct Crowd {
    NavRoom& room;
    std::vector<NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    float closest = 1e9f;

    bool Run(int maxFrames, const std::vector<Transform*>& others = {})
    {
        for (int frame = 0; frame < maxFrames; ++frame) {
            for (size_t i = 0; i < agents.size(); ++i) {
                agents[i]->SetDestination(goals[i]);
            }
            room.Step(1);
            std::vector<Vector3> bodies;
            for (NavMeshAgent* agent : agents) {
                bodies.push_back(agent->transform().position());
            }
            for (Transform* other : others) {
                bodies.push_back(other->position());
            }
            for (size_t a = 0; a < bodies.size(); ++a) {
                for (size_t b = a + 1; b < bodies.size(); ++b) {
                    closest = std::min(closest, Flat(bodies[a], bodies[b]));
                }
            }
            if (AllArrived()) {
                return true;
            }
        }
        return false;
    }

    bool AllArrived() const
    {
        return std::all_of(agents.begin(), agents.end(), [](NavMeshAgent* a) {
            return a->hasPath() && a->remainingDistance() <= a->stoppingDistance;
        });
    }
};

TEST(NavCrowd, TwoAgentsWalkingHeadOnPassEachOther)
{
    NavRoom room;
    NavMeshAgent* east = room.AddAgent("GoingEast", {-4, 0, -4});
    NavMeshAgent* west = room.AddAgent("GoingWest", {4, 0, -4});
    Crowd crowd{room, {east, west}, {{4, 0, -4}, {-4, 0, -4}}};
    ASSERT_TRUE(crowd.Run(60 * 10));
    EXPECT_GE(crowd.closest, 0.5f) << "two 0.3 m agents kept apart";
    EXPECT_LT(Flat(east->transform().position(), {4, 0, -4}), 0.05f);
    EXPECT_LT(Flat(west->transform().position(), {-4, 0, -4}), 0.05f);
    EXPECT_EQ(east->pathPlanCount(), 1);
    EXPECT_EQ(west->pathPlanCount(), 1);
}

TEST(NavCrowd, TwoAgentsMeetingExactlyHeadOnInACorridorPassEachOther)
{
    // A 2 m wide corridor with both on its centre line: nothing tells either which
    // way to step, so only a side they agree on gets them past.
    NavMeshSource source;
    source.AddFloorRectangle({-5, 0, -1}, {5, 0, 1});
    NavRoom room(source);
    ASSERT_TRUE(room.built) << room.surface->lastError();
    NavMeshAgent* east = room.AddAgent("GoingEast", {-4, 0, 0});
    NavMeshAgent* west = room.AddAgent("GoingWest", {4, 0, 0});
    Crowd crowd{room, {east, west}, {{4, 0, 0}, {-4, 0, 0}}};
    ASSERT_TRUE(crowd.Run(60 * 10)) << "east at " << east->transform().position().x << ", west at "
                                    << west->transform().position().x;
    EXPECT_GE(crowd.closest, 0.5f);
    EXPECT_LT(Flat(east->transform().position(), {4, 0, 0}), 0.05f);
    EXPECT_LT(Flat(west->transform().position(), {-4, 0, 0}), 0.05f);
}

TEST(NavCrowd, AnAgentPinnedOffTheMeshReplansOnlyAFewTimesASecond)
{
    // Physics holds the body inside the middle wall (between a chair and a counter,
    // in the shop), more than half a metre from the mesh, every frame.
    NavMeshSource source;
    source.AddFloorRectangle({-5, 0, -5}, {5, 0, 5});
    source.AddObstacleBox({{0.0f, 0.5f, 0.0f}, {0.6f, 0.5f, 0.6f}});
    NavRoom room(source);
    NavMeshAgent* agent = room.AddAgent("Stuck", {-2, 0, 0});
    const Vector3 pinned{-0.2f, 0, 0.0f};
    const int frames = 60 * 10;
    for (int frame = 0; frame < frames; ++frame) {
        agent->SetDestination({-4, 0, 3});
        room.Step(1);
        agent->transform().setPosition(pinned);
        EXPECT_FALSE(!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance)
            << "frame " << frame << ": held back from planning, it must not look arrived";
    }
    EXPECT_LE(agent->pathPlanCount(), 4 * 10 + 1) << "at most four plans a second";
    EXPECT_GE(agent->pathPlanCount(), 2) << "it still tries again";

    // Let go, it walks to its point with a plan or two more.
    const int before = agent->pathPlanCount();
    Crowd crowd{room, {agent}, {{-4, 0, 3}}};
    EXPECT_TRUE(crowd.Run(60 * 10));
    EXPECT_LE(agent->pathPlanCount() - before, 2);
}

TEST(NavCrowd, PushedOffItsPathByAnotherAnAgentStillReachesItsPoint)
{
    NavRoom room;
    // One walks east along z = -4; the other cuts across its way from the south,
    // timed to meet it mid-room, and pushes it aside.
    NavMeshAgent* walker = room.AddAgent("Walker", {-4, 0, -4}, 1.5f);
    NavMeshAgent* crosser = room.AddAgent("Crosser", {0, 0, -4.6f}, 1.5f);
    walker->stoppingDistance = 0.1f;
    Crowd crowd{room, {walker}, {{4, 0, -4}}};
    float furthestOff = 0.0f;
    bool crossing = false;
    for (int frame = 0; frame < 60 * 12 && !crowd.AllArrived(); ++frame) {
        crossing = crossing || walker->transform().position().x > -1.2f;
        if (crossing) {
            crosser->SetDestination({0, 0, -1});
        }
        walker->SetDestination({4, 0, -4});
        room.Step(1);
        furthestOff = std::max(furthestOff, std::fabs(walker->transform().position().z + 4.0f));
    }
    EXPECT_TRUE(crowd.AllArrived());
    EXPECT_GT(furthestOff, 0.1f) << "it was moved off its straight line";
    EXPECT_LE(Flat(walker->transform().position(), {4, 0, -4}), 0.1f);
    EXPECT_EQ(walker->pathPlanCount(), 1) << "being pushed plans nothing";
}

TEST(NavCrowd, AgentsSteerAroundThePlayerStandingInTheWay)
{
    NavRoom room;
    // On the open floor west of the wall, right on the agent's straight line.
    NavMeshObstacle* player = room.AddObstacle("Player", {-2.6f, 0, 0});
    NavMeshAgent* walker = room.AddAgent("Walker", {-4.4f, 0, 0}, 1.5f);
    Crowd crowd{room, {walker}, {{-0.8f, 0, 0}}};
    float furthestOff = 0.0f;
    for (int frame = 0; frame < 60 * 8 && !crowd.AllArrived(); ++frame) {
        crowd.Run(1, {&player->transform()});
        furthestOff = std::max(furthestOff, std::fabs(walker->transform().position().z));
    }
    EXPECT_TRUE(crowd.AllArrived());
    EXPECT_GE(crowd.closest, 0.55f) << "agent 0.3 + player 0.35, a little overlap allowed";
    EXPECT_LT(furthestOff, 1.0f) << "round the player, not a wide berth";
    EXPECT_LT(Flat(player->transform().position(), {-2.6f, 0, 0}), 1e-4f) << "the player is never moved";
}

TEST(NavCrowd, APlayerStandingByAWallIsPassedOnTheOpenSide)
{
    NavRoom room;
    // 0.7 m from the mesh's south edge, too little for an agent; 1.2 m to the north.
    NavMeshObstacle* player = room.AddObstacle("Player", {0, 0, -4});
    NavMeshAgent* walker = room.AddAgent("Walker", {-4, 0, -4}, 1.5f);
    Crowd crowd{room, {walker}, {{4, 0, -4}}};
    float northmost = -5.0f;
    for (int frame = 0; frame < 60 * 10 && !crowd.AllArrived(); ++frame) {
        crowd.Run(1, {&player->transform()});
        northmost = std::max(northmost, walker->transform().position().z);
    }
    EXPECT_TRUE(crowd.AllArrived());
    EXPECT_GT(northmost, -3.5f) << "round the north of the player";
    EXPECT_GE(crowd.closest, 0.55f);
}

TEST(NavCrowd, APlayerOffTheMeshIsAvoidedWhereTheyStand)
{
    NavRoom room;
    // Against the west wall, closer to it than any agent may walk: off the mesh.
    NavMeshObstacle* player = room.AddObstacle("Player", {-4.85f, 0, 0});
    NavMeshAgent* walker = room.AddAgent("Walker", {-4.6f, 0, -3}, 1.5f);
    Crowd crowd{room, {walker}, {{-4.6f, 0, 3}}};
    ASSERT_TRUE(crowd.Run(60 * 10, {&player->transform()}));
    EXPECT_GE(crowd.closest, 0.55f);
}

TEST(NavCrowd, AgentsGiveWayToTheWalkingPlayer)
{
    NavRoom room;
    NavMeshObstacle* player = room.AddObstacle("Player", {-0.8f, 0, 0.5f});
    NavMeshAgent* walker = room.AddAgent("Walker", {-4.4f, 0, 0}, 1.5f);
    Crowd crowd{room, {walker}, {{-0.8f, 0, 0}}};
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 12 && !crowd.AllArrived(); ++frame) {
        // The player walks west, head-on, at 1.5 m/s, then stops where the agent started.
        Transform& body = player->transform();
        if (body.position().x > -4.4f) {
            body.setPosition(body.position() + Vector3{-1.5f * test::kFrame, 0, 0});
        }
        walker->SetDestination({-0.8f, 0, 0});
        room.Step(1);
        closest = std::min(closest, Flat(walker->transform().position(), body.position()));
    }
    EXPECT_TRUE(crowd.AllArrived());
    EXPECT_GE(closest, 0.5f);
}

TEST(NavCrowd, ThirtyAgentsCrossARoomToTheirOwnPoints)
{
    // A 14 x 10 m floor with a sofa-sized box in the way; thirty agents packed in the
    // west walk to a grid of points in the east, 1.4 m apart (wide enough to pass
    // between two who already stand).
    NavMeshSource source;
    source.AddFloorRectangle({-7, 0, -5}, {7, 0, 5});
    source.AddObstacleBox({{-1.5f, 0.5f, 0}, {0.4f, 0.5f, 1.5f}});
    NavRoom room(source);
    ASSERT_TRUE(room.built) << room.surface->lastError();
    Crowd crowd{room, {}, {}};
    for (int i = 0; i < 30; ++i) {
        NavMeshAgent* agent = room.AddAgent(
            "Agent", {-6.2f + 0.9f * static_cast<float>(i / 10), 0, -4.05f + 0.9f * static_cast<float>(i % 10)}, 1.5f);
        agent->stoppingDistance = 0.1f;
        crowd.agents.push_back(agent);
        crowd.goals.push_back({0.9f + 1.4f * static_cast<float>(i % 5), 0, -3.5f + 1.4f * static_cast<float>(i / 5)});
    }
    ASSERT_TRUE(crowd.Run(60 * 30));
    EXPECT_EQ(room.surface->pathPlanCount(), 30);
    EXPECT_GE(crowd.closest, 0.4f) << "bodies of 0.3 m squeezed, never stacked";
}

} // namespace
} // namespace bd
