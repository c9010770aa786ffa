/*
 * Walks one agent at a time through a small test room and checks where its body ends up, how far
 * it says it has to go, and how many paths were planned. Most tests set a destination, step the
 * room a frame and read the agent's state back, because callers set the same destination every
 * frame and must not pay for a new plan each time. The plan counters on the agent and on the
 * surface are the main evidence, so a test reads them at fixed points in its sequence. The later
 * tests cover agents, surfaces and crowds that come and go. Log captures are opened just before
 * the calls whose messages are checked, so earlier lines do not count.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/NavTestSupport.h"

namespace bd {
namespace {

using test::Flat;
using test::NavRoom;

// Two points 6 m apart in a straight line, with the middle wall between them; the way round is
// about 8.3 m. Tests that need a detour use these, while tests that need a clear straight walk use
// z = -4.
constexpr Vector3 kWest{-3.0f, 0.0f, 0.0f};
constexpr Vector3 kEast{3.0f, 0.0f, 0.0f};

// Sets the same destination every frame, as the customer does, until the agent
// reports it has arrived (or `maxFrames` pass); returns the frames taken.
int WalkTo(NavRoom& room, NavMeshAgent& agent, Vector3 goal, int maxFrames = 60 * 20)
{
    // Counting from 1 makes the result the number of steps taken, arrival frame included.
    for (int frame = 1; frame <= maxFrames; ++frame) {
        agent.SetDestination(goal);
        room.Step(1);
        // The path is required too, so that a small distance reported without a path does not
        // count as an arrival.
        if (agent.hasPath() && agent.remainingDistance() <= agent.stoppingDistance) {
            return frame;
        }
    }
    // One more than the limit, so a walk that never ends fails a check such as
    // `EXPECT_LE(WalkTo(...), 60 * 5)`: with the default limit it returns 1201, well above 300.
    return maxFrames + 1;
}

TEST(NavMeshAgentWalk, ReachesTheFarSideAroundTheWallAndStops)
{
    NavRoom room;
    ASSERT_TRUE(room.built) << room.surface->lastError();
    NavMeshAgent* agent = room.AddAgent("Walker", kWest);
    agent->stoppingDistance = 0.3f;
    ASSERT_TRUE(agent->SetDestination(kEast));
    // No step has run since the destination was set, so the plan is still outstanding here.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_GT(agent->remainingDistance(), 5.9f) << "while planning: the straight distance, never a false arrival";

    std::vector<float> remaining;
    float closestToWall = 1e9f;
    int frame = 0;
    for (; frame < 60 * 20; ++frame) {
        agent->SetDestination(kEast);
        room.Step(1);
        closestToWall = std::min(closestToWall, test::DistanceToWall(agent->transform().position()));
        // Samples twice a second, at frames 0, 30, 60 and so on. A walk of more than 180 frames
        // gives at least seven samples, enough for the check below that the distance keeps
        // falling.
        if (frame % 30 == 0) {
            remaining.push_back(agent->remainingDistance());
        }
        if (agent->remainingDistance() <= agent->stoppingDistance) {
            break;
        }
    }
    ASSERT_LT(frame, 60 * 20) << "never arrived";
    // Going straight through the wall would cover 5.7 m (6 less the stopping distance) at 2 m/s,
    // about 171 frames, so 180 tells a shortcut from the real way round at roughly 240.
    EXPECT_GT(frame, 60 * 3) << "the way round the wall (about 8.3 m at 2 m/s) takes longer";
    // The agent's radius is 0.3 m, so this lets its position come up to 0.1 m closer to the wall
    // than that when rounding a corner.
    EXPECT_GE(closestToWall, 0.2f);
    ASSERT_GE(remaining.size(), 5u);
    for (size_t i = 1; i < remaining.size(); ++i) {
        EXPECT_LT(remaining[i], remaining[i - 1]) << "sample " << i;
    }
    EXPECT_GT(remaining.front(), 7.5f) << "measured along the path, not straight";

    // A further second without setting the destination again: the agent must stay at rest by
    // itself, not drift on to the point.
    room.Step(60);
    const Vector3 p = agent->transform().position();
    EXPECT_LE(Flat(p, kEast), agent->stoppingDistance);
    EXPECT_GT(Flat(p, kEast), 0.1f) << "it stops at the stopping distance, not on the point";
    EXPECT_NEAR(p.y, 0.0f, 0.02f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    EXPECT_EQ(agent->desiredVelocity(), Vector3{});
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(agent->pathPlanCount(), 1);
}

TEST(NavMeshAgentWalk, WithoutAStoppingDistanceItArrivesOnThePoint)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    EXPECT_LE(WalkTo(room, *agent, {3, 0, -4}), 60 * 6);
    // Exactly zero, not merely small: with no stopping distance the arrival test compares against
    // 0, so a tiny remainder would leave callers waiting for ever.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_LT(Flat(agent->transform().position(), {3, 0, -4}), 0.02f);
}

// Path plans over a scripted sequence of destinations, each held for some frames
// and set every frame, equal the destination changes.
TEST(NavMeshAgentPlans, SameDestinationEveryFrameIsPlannedOnce)
{
    struct Hold {
        Vector3 destination;
        int frames;
    };
    struct Case {
        const char* what;
        std::vector<Hold> script;
        // Expected plans for the whole script. The first destination counts as a change, since the
        // agent starts with none.
        int plans;
    };
    // The jitter case moves the goal by about 0.03 m and then 0.045 m, which must count as the
    // same destination. Going back to an earlier destination is a change again, so east, west,
    // east costs three plans. The point inside the wall is accepted and must not be planned afresh
    // each frame although the agent can't stand on it.
    const Case cases[] = {
        {"one destination for ten seconds", {{kEast, 600}}, 1},
        {"jitter below the tolerance", {{kEast, 200}, {{3.02f, 0, 0.02f}, 200}, {{2.98f, 0, 0}, 200}}, 1},
        {"three changes", {{kEast, 120}, {{-3, 0, -4}, 120}, {{3, 0, -4}, 120}}, 3},
        {"there and back again", {{kEast, 90}, {kWest, 90}, {kEast, 90}}, 3},
        {"a point inside the wall is the nearest point beside it", {{{0, 0, 1}, 300}}, 1},
    };
    for (const Case& c : cases) {
        // A fresh room for each case starts both counters at zero.
        NavRoom room;
        NavMeshAgent* agent = room.AddAgent("Walker", kWest);
        for (const Hold& hold : c.script) {
            for (int i = 0; i < hold.frames; ++i) {
                EXPECT_TRUE(agent->SetDestination(hold.destination)) << c.what;
                room.Step(1);
            }
        }
        EXPECT_EQ(agent->pathPlanCount(), c.plans) << c.what;
        // With one agent in the room the surface's count must match the agent's; a higher one
        // would mean planning that the agent does not report.
        EXPECT_EQ(room.surface->pathPlanCount(), c.plans) << c.what;
    }
}

TEST(NavMeshAgentStop, IsStoppedHoldsItAndKeepsThePath)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    agent->acceleration = 20.0f;
    const Vector3 goal{3, 0, -4};
    for (int i = 0; i < 60; ++i) {
        agent->SetDestination(goal);
        room.Step(1);
    }
    agent->isStopped = true;
    for (int i = 0; i < 20; ++i) { // braking from 2 m/s at 20 m/s² takes 6 frames
        agent->SetDestination(goal);
        room.Step(1);
    }
    // Taken after the braking frames, so the distance covered while slowing down is not mistaken
    // for movement while stopped.
    const Vector3 held = agent->transform().position();
    EXPECT_EQ(agent->desiredVelocity(), Vector3{});
    // Setting the destination for two more seconds must not set a stopped agent walking again.
    for (int i = 0; i < 120; ++i) {
        agent->SetDestination(goal);
        room.Step(1);
    }
    EXPECT_LT(Flat(agent->transform().position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    // The first second covers at most 2 m of the 6, and braking adds little, so well over 2 m must
    // be left. A distance reset to zero by stopping would look like an arrival.
    EXPECT_GT(agent->remainingDistance(), 2.0f);

    agent->isStopped = false;
    EXPECT_LE(WalkTo(room, *agent, goal), 60 * 5);
    EXPECT_EQ(agent->pathPlanCount(), 1) << "stopping and going on plans nothing";
}

TEST(NavMeshAgentWarp, MovesAtOnceAndPlansFromThere)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", kWest);
    ASSERT_TRUE(agent->SetDestination(kEast));
    room.Step(10);
    ASSERT_TRUE(agent->Warp({2, 0, -4}));
    EXPECT_LT(Flat(agent->transform().position(), {2, 0, -4}), 0.01f);
    EXPECT_LT(Flat(agent->nextPosition(), {2, 0, -4}), 0.01f);
    // Checked before any step: the warp itself plans again to the kept destination. The first plan
    // was for the original walk.
    EXPECT_EQ(agent->pathPlanCount(), 2) << "the old path started elsewhere";
    room.Step(1);
    // From the new place the straight distance is about 4.12 m (1 m by 4 m). The old path from the
    // west would still have much more left.
    EXPECT_LT(agent->remainingDistance(), 4.5f);
    EXPECT_LE(WalkTo(room, *agent, kEast), 60 * 4);
    EXPECT_EQ(agent->pathPlanCount(), 2);

    LogCapture log;
    const Vector3 before = agent->transform().position();
    // A warp to a point far off the mesh must fail whole: the body stays exactly where it was and
    // the agent stays on the mesh.
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_TRUE(log.contains("cannot warp"));
    EXPECT_EQ(agent->transform().position(), before);
    EXPECT_TRUE(agent->isOnNavMesh());
}

TEST(NavMeshAgentFailure, AnOffMeshDestinationFailsOnceAndClearly)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", kWest);
    LogCapture log;
    for (int i = 0; i < 120; ++i) {
        EXPECT_FALSE(agent->SetDestination({30, 0, 0}));
        room.Step(1);
    }
    EXPECT_EQ(log.count(LogLevel::Warning), 1) << "one line, not one a frame";
    EXPECT_TRUE(log.contains("not within"));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    // The destination is turned down before any path is planned, so repeating it for two seconds
    // costs no plans.
    EXPECT_EQ(agent->pathPlanCount(), 0);
    EXPECT_LT(Flat(agent->transform().position(), kWest), 0.01f);
}

TEST(NavMeshAgentFailure, ANonNumberDestinationKeepsTheCurrentPath)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    ASSERT_TRUE(agent->SetDestination({3, 0, -4}));
    room.Step(10);
    LogCapture log;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 30; ++i) {
        // NaN is not equal even to itself, so a plain comparison with the last destination would
        // see a new one every frame. The error must still be logged once.
        EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
        room.Step(1);
    }
    // Counted before the two calls below, which may log errors of their own.
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_FALSE(agent->Warp({0, nan, 0}));
    // Has no result to check; the walk below would fail if these values reached the agent's
    // position.
    agent->setNextPosition({nan, nan, nan});
    EXPECT_LT(Vector3::Distance(agent->destination(), {3, 0, -4}), 0.01f);
    EXPECT_LE(WalkTo(room, *agent, {3, 0, -4}), 60 * 5);
    EXPECT_EQ(agent->pathPlanCount(), 1);
}

TEST(NavMeshAgentFailure, AnUnreachableDestinationEndsAtTheNearestPointWithoutReplanning)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, 3.5f});
    const Vector3 insidePen{3.5f, 0, 3.5f};
    for (int i = 0; i < 60 * 10; ++i) {
        // Succeeds although no way leads there, because the point itself lies on the mesh. That it
        // can't be reached shows later, in the path status.
        EXPECT_TRUE(agent->SetDestination(insidePen));
        room.Step(1);
    }
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    EXPECT_EQ(agent->pathPlanCount(), 1);
    // Measured to the end of the partial path, not to the goal, which is still more than a metre
    // away. A caller that must know whether the goal itself was reached has to look at the path
    // status as well.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_LT(agent->velocity().magnitude(), 0.05f);
    const Vector3 p = agent->transform().position();
    EXPECT_LT(p.x, 2.2f) << "outside the pen, by its west wall";
    EXPECT_GT(p.x, 1.5f);
}

TEST(NavMeshAgentBody, MovedByPhysicsTheAgentFollowsAndStillArrives)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    const Vector3 goal{3, 0, -4};
    for (int i = 0; i < 60; ++i) {
        agent->SetDestination(goal);
        room.Step(1);
    }
    // A shove: the body lands 0.4 m to the side.
    Transform& body = agent->transform();
    const Vector3 shoved = body.position() + Vector3{0, 0, 0.4f};
    body.setPosition(shoved);
    room.Step(1);
    // One frame of walking is about 0.03 m, so 0.1 m allows for that step but not for the agent
    // staying behind at its old place, 0.4 m away.
    EXPECT_LT(Flat(agent->nextPosition(), shoved), 0.1f) << "the agent went with the body";
    EXPECT_LE(WalkTo(room, *agent, goal), 60 * 5);
    EXPECT_EQ(agent->pathPlanCount(), 1) << "a shove does not break the path";

    // Carried across the room, the path is stitched to where the body now is.
    body.setPosition({-3, 0, 4});
    // The agent had already arrived, so its distance must be worked out again from the moved body
    // within the first step. A stale zero would end this walk at once, and the position check
    // below would catch it.
    EXPECT_LE(WalkTo(room, *agent, goal), 60 * 10);
    EXPECT_LT(Flat(body.position(), goal), 0.05f);
    const int plansBefore = agent->pathPlanCount();
    EXPECT_LE(plansBefore, 2);

    // Dropped into the closed pen, no walk leads there from the path: the agent is
    // placed where the body is and plans again, once, finding no way out.
    body.setPosition({3.5f, 0, 3.5f});
    // The frames taken are ignored, since reaching the end of a partial path also counts as
    // arriving here.
    WalkTo(room, *agent, goal, 120); // to the pen's corner nearest the goal
    const Vector3 p = body.position();
    EXPECT_TRUE(p.x > 2.4f && p.x < 4.6f && p.z > 2.4f && p.z < 4.6f) << "still in the pen";
    EXPECT_EQ(agent->pathPlanCount(), plansBefore + 1);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
}

TEST(NavMeshAgentBody, WithoutUpdatePositionTheBodyMovesItselfAndTheAgentFollows)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    agent->updatePosition = false;
    agent->stoppingDistance = 0.2f;
    const Vector3 goal{3, 0, -4};
    agent->SetDestination(goal);
    room.Step(30);
    EXPECT_LT(Flat(agent->transform().position(), {-3, 0, -4}), 1e-4f) << "the agent never moved the body";
    // In half a second at 2 m/s an agent walking on without its body could be up to 1 m ahead.
    EXPECT_LT(Flat(agent->nextPosition(), {-3, 0, -4}), 0.1f) << "nor ran ahead of it";

    // Root motion: the body walks along the desired velocity by itself.
    Transform& body = agent->transform();
    int frame = 0;
    // The order matters: the velocity from the last step moves the body, then the next step lets
    // the agent catch up with it. The body walks at 0.8 of the wanted speed, so an agent that
    // trusted its own speed would run ahead and fail the 0.1 m check.
    for (; frame < 60 * 10; ++frame) {
        agent->SetDestination(goal);
        if (agent->remainingDistance() <= agent->stoppingDistance && agent->hasPath()) {
            break;
        }
        body.setPosition(body.position() + agent->desiredVelocity() * 0.8f * test::kFrame);
        room.Step(1);
        EXPECT_LT(Flat(agent->nextPosition(), body.position()), 0.1f);
    }
    EXPECT_LT(frame, 60 * 10);
    // The stopping distance of 0.2 m plus a little, because the agent's own position may differ
    // slightly from the body's.
    EXPECT_LE(Flat(body.position(), goal), 0.25f);
}

TEST(NavMeshAgentBody, TheAgentTurnsTheBodyOnlyWhenAsked)
{
    for (bool turns : {false, true}) {
        NavRoom room;
        NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
        agent->updateRotation = turns;
        const Quaternion start = Quaternion::Euler(0, 180, 0); // facing -z, away from the goal
        agent->transform().setRotation(start);
        agent->SetDestination({3, 0, -4});
        room.Step(90);
        if (turns) {
            // Within about 18 degrees of +x, the direction of the walk.
            EXPECT_GT(Vector3::Dot(agent->transform().forward(), Vector3::right()), 0.95f);
        } else {
            EXPECT_LT(Quaternion::Angle(agent->transform().rotation(), start), 0.01f);
        }
    }
}

TEST(NavMeshAgentLifecycle, AnAgentWithoutAMeshSaysSoThenJoinsWhenItIsBuilt)
{
    // Built by hand instead of with NavRoom, which brings a surface with it; here the agent has to
    // exist first.
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Early");
    object.transform().setPosition({-3, 0, -4});
    auto* agent = object.AddComponent<NavMeshAgent>();
    LogCapture log;
    for (int i = 0; i < 10; ++i) {
        // Refused each time, yet the destination is remembered, as the plan made on joining shows
        // further down.
        EXPECT_FALSE(agent->SetDestination({3, 0, -4}));
        engine.Step(test::kFrame);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("NavMeshSurface"));
    EXPECT_FALSE(agent->isOnNavMesh());

    auto* surface = engine.activeScene().CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
    ASSERT_TRUE(surface->Build(test::RoomSource()));
    // No step lies between the build and this check, so building must bring in the waiting agent
    // by itself.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(agent->pathPlanCount(), 1) << "the waiting destination was planned on joining";
    for (int i = 0; i < 60 * 5; ++i) {
        agent->SetDestination({3, 0, -4});
        engine.Step(test::kFrame);
    }
    EXPECT_LT(Flat(object.transform().position(), {3, 0, -4}), 0.05f);
    EXPECT_EQ(agent->pathPlanCount(), 1);
}

TEST(NavMeshAgentLifecycle, ADisabledAgentLeavesTheCrowdAndResumesWhenEnabled)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    agent->SetDestination({3, 0, -4});
    room.Step(30);
    EXPECT_EQ(room.surface->crowd()->memberCount(), 1);
    agent->gameObject().SetActive(false);
    // Leaving and rejoining the crowd take effect at once, without a step in between.
    EXPECT_EQ(room.surface->crowd()->memberCount(), 0);
    EXPECT_FALSE(agent->isOnNavMesh());
    const Vector3 parked = agent->transform().position();
    room.Step(30);
    EXPECT_EQ(agent->transform().position(), parked);
    agent->gameObject().SetActive(true);
    EXPECT_EQ(room.surface->crowd()->memberCount(), 1);
    room.Step(30);
    EXPECT_FALSE(agent->hasPath()) << "the destination went with the path";
    EXPECT_EQ(agent->transform().position(), parked);
    EXPECT_EQ(agent->pathPlanCount(), 1);
    EXPECT_LE(WalkTo(room, *agent, {3, 0, -4}), 60 * 5);
    // The destination was forgotten while disabled, so the same point counts as new.
    EXPECT_EQ(agent->pathPlanCount(), 2) << "the same destination set again: one plan";
}

TEST(NavMeshAgentLifecycle, AFullCrowdTurnsTheNextAgentAwayClearly)
{
    NavRoom room(test::RoomSource(), 2);
    room.AddAgent("A", {-3, 0, -4});
    room.AddAgent("B", {-3, 0, -3});
    LogCapture log;
    // The component is still created and returned; it just has no place in the crowd, so callers
    // must check `isOnNavMesh()` and not for null.
    NavMeshAgent* third = room.AddAgent("C", {-3, 0, -2});
    EXPECT_TRUE(log.contains("crowd is full"));
    EXPECT_TRUE(log.contains("'C'"));
    EXPECT_FALSE(third->isOnNavMesh());
    EXPECT_EQ(room.surface->crowd()->memberCount(), 2);
}

// A scene that raises the capacity after building (a crowd made bigger than the layout's
// default) gets the room: the members already walking keep their destinations.
TEST(NavMeshAgentLifecycle, ACapacityRaisedAfterTheBuildMakesRoomAndKeepsTheWalkersGoing)
{
    NavRoom room(test::RoomSource(), 2);
    NavMeshAgent* walker = room.AddAgent("A", {-3, 0, -4});
    room.AddAgent("B", {-3, 0, -3});
    walker->SetDestination({3, 0, -4});
    room.Step(5);
    // Changed on a surface that is already built with two members; the larger crowd must be in
    // place by the time the third agent has been added.
    room.surface->crowdCapacity = 4;
    LogCapture log;
    NavMeshAgent* third = room.AddAgent("C", {-3, 0, -2});
    EXPECT_FALSE(log.contains("crowd is full"));
    EXPECT_TRUE(third->isOnNavMesh());
    EXPECT_EQ(room.surface->crowd()->capacity(), 4);
    EXPECT_EQ(room.surface->crowd()->memberCount(), 3);
    // A step is allowed before looking for the walker's path, and plans are not counted here, so
    // making room may cost the walker a new one.
    room.Step(1);
    EXPECT_TRUE(walker->hasPath());
    EXPECT_LE(WalkTo(room, *walker, {3, 0, -4}), 60 * 8);
}

TEST(NavMeshAgentLifecycle, DestroyingTheSurfaceOrTheAgentLeavesNoDanglingLink)
{
    NavRoom room;
    NavMeshAgent* agent = room.AddAgent("Walker", {-3, 0, -4});
    NavMeshAgent* other = room.AddAgent("Other", {-3, 0, 4});
    agent->SetDestination({3, 0, -4});
    room.Step(5);
    Destroy(&other->gameObject());
    room.Step(5);
    EXPECT_EQ(room.surface->crowd()->memberCount(), 1);
    Destroy(&room.surface->gameObject());
    room.Step(1);
    EXPECT_FALSE(agent->isOnNavMesh());
    LogCapture log;
    // With the surface gone this must fail cleanly, and the steps after it would reach into the
    // destroyed crowd if the agent still held a link to it.
    EXPECT_FALSE(agent->SetDestination({-3, 0, -4}));
    room.Step(5);
}

} // namespace
} // namespace bd
