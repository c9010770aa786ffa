#include "platform/nav/NavCrowd.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/nav/DetourMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace bd {
namespace {

constexpr int kAvoidanceQuality = 1; // index into the presets set up in the constructor
// The same quality with a preferred passing side, for agents meeting someone head-on.
constexpr int kHeadOnAvoidance = 3;
// Someone walking towards the agent (directions within about 25 degrees of opposite),
// ahead of it, this close and about on its line counts as meeting it head-on.
constexpr float kHeadOnCos = -0.9f;
constexpr float kHeadOnRange = 3.0f;
constexpr float kMovedSqr = 1e-8f;
// A body this far (horizontally) from where the agent could follow it went through
// something or was teleported: the agent is placed afresh and its path planned again.
constexpr float kResyncDistance = 0.5f;
constexpr float kAtEnd = 0.01f;   // this close to the path's end counts as there
constexpr int kCorners = 32;      // corners summed for the remaining distance
constexpr float kFinalApproach = 1.0f; // metres left on the path where avoidance stops
// A body that keeps landing off its path (pinned by physics between two pieces of
// furniture) would plan afresh every frame: such plans wait this long after the last
// one, twice as long each time up to kMaxReplanWait, and the wait is forgotten once
// the body has followed the agent for kReplanCalm.
constexpr float kReplanWait = 0.25f;
constexpr float kMaxReplanWait = 2.0f;
constexpr float kReplanCalm = 2.0f;

float HorizontalDistance(Vector3 a, Vector3 b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

std::string Describe(Vector3 p)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

std::string Metres(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f m", static_cast<double>(value));
    return text;
}

} // namespace

struct NavCrowd::Detail {
    struct Slot {
        NavMeshAgent* agent = nullptr;
        NavMeshObstacle* obstacle = nullptr;
        Vector3 lastBody{};      // the body position last seen or written
        bool placed = false;
        bool arrived = false;    // within the stopping distance: held still
        bool partial = false;    // the destination is unreachable; the path ends short of it
        bool planWanted = false; // a destination waits for the agent to reach the mesh
        bool requestedThisStep = false;
        bool wasValid = false;
        float replanClock = 0.0f;
        bool replanDeferred = false; // a resync plan waits out replanHold
        float replanHold = 0.0f;     // seconds until a resync may plan again
        float replanBackoff = 0.0f;  // the wait set by the last resync plan
        float calmTime = 0.0f;       // seconds since the last resync
        dtCrowdAgentParams applied{};
    };

    NavMesh& mesh;
    dtCrowd* crowd = nullptr;
    std::vector<Slot> slots;
    float maxAgentRadius;
    long pathPlans = 0;
    int members = 0;

    Detail(NavMesh& m, float radius) : mesh(m), maxAgentRadius(radius) {}
    ~Detail() { dtFreeCrowd(crowd); }

    // Takes a crowd slot for a member at `position`, fresh but for its parameters; -1
    // when the crowd is full, logged with `member` (e.g. "NavMeshAgent on 'Bob'") and
    // what the game loses for it.
    int Join(const dtCrowdAgentParams& params, Vector3 position, int capacity, const std::string& member,
             std::string_view consequence)
    {
        float at[3];
        ToDetour(position, at);
        const int index = crowd->addAgent(at, &params);
        if (index < 0) {
            Debug::LogError("navigation crowd is full (" + std::to_string(capacity) + " agents): " + member + " " +
                            std::string(consequence) + "; raise NavMeshSurface::crowdCapacity");
            return -1;
        }
        Slot& slot = slots[static_cast<size_t>(index)];
        slot = Slot{};
        slot.applied = params;
        ++members;
        return index;
    }

    dtNavMeshQuery& query() const { return *mesh.detail().query; }
    const dtQueryFilter& filter() const { return mesh.detail().filter; }

    // `finalApproach`: the agent is about to reach the end of its path. Avoidance is
    // off then: near a mesh edge (a seat point moved onto the mesh lies on one) it
    // weighs every step towards the edge as a collision, and the agent would dither
    // short of its point instead of arriving; with someone standing on either side of
    // the way in (a sofa's middle place) it did so from half a metre out for good.
    // Other agents still push it.
    // `headOn`: someone walks straight at the agent. Without a preferred side both
    // pick a side afresh each step, mirror each other and stand nose to nose for good;
    // with one they both keep to it and part.
    dtCrowdAgentParams AgentParams(const NavMeshAgent& agent, bool holding, bool finalApproach,
                                   bool headOn = false) const
    {
        dtCrowdAgentParams p;
        std::memset(&p, 0, sizeof(p));
        p.radius = std::clamp(agent.radius, 0.01f, maxAgentRadius);
        p.height = std::max(agent.height, 0.01f);
        p.maxAcceleration = std::max(agent.acceleration, 0.0f);
        p.maxSpeed = holding ? 0.0f : std::max(agent.speed, 0.0f);
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        // No separation: it pushes back along the whole neighbour range (12 radii), so an
        // agent crawls for metres before anyone standing in its way. Avoidance steers
        // and the crowd's collision step keeps bodies apart.
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        (finalApproach ? 0 : DT_CROWD_OBSTACLE_AVOIDANCE);
        p.obstacleAvoidanceType = headOn ? kHeadOnAvoidance : kAvoidanceQuality;
        return p;
    }

    dtCrowdAgentParams ObstacleParams(const NavMeshObstacle& obstacle) const
    {
        dtCrowdAgentParams p;
        std::memset(&p, 0, sizeof(p));
        p.radius = std::clamp(obstacle.radius, 0.01f, maxAgentRadius);
        p.height = std::max(obstacle.height, 0.01f);
        return p;
    }

    static bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b)
    {
        return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
               a.maxSpeed == b.maxSpeed && a.updateFlags == b.updateFlags &&
               a.obstacleAvoidanceType == b.obstacleAvoidanceType;
    }

    // Whether a neighbour (from the last step) walks nearly straight at the agent on
    // about its line. Only the agents' wished directions count, so a player standing
    // by a wall never gives a preferred side (it would squeeze the agent into the gap).
    bool MeetsSomeoneHeadOn(int index) const
    {
        const dtCrowdAgent* ag = crowd->getAgent(index);
        const float own = std::sqrt(ag->dvel[0] * ag->dvel[0] + ag->dvel[2] * ag->dvel[2]);
        if (own < 0.1f) {
            return false;
        }
        const float ux = ag->dvel[0] / own;
        const float uz = ag->dvel[2] / own;
        for (int i = 0; i < ag->nneis; ++i) {
            const dtCrowdAgent* other = crowd->getAgent(ag->neis[i].idx);
            const float speed = std::sqrt(other->dvel[0] * other->dvel[0] + other->dvel[2] * other->dvel[2]);
            if (speed < 0.1f || (ux * other->dvel[0] + uz * other->dvel[2]) / speed > kHeadOnCos) {
                continue;
            }
            const float dx = other->npos[0] - ag->npos[0];
            const float dz = other->npos[2] - ag->npos[2];
            const float ahead = dx * ux + dz * uz;
            const float across = std::fabs(dx * uz - dz * ux);
            if (ahead > 0.0f && ahead < kHeadOnRange && across < ag->params.radius + other->params.radius) {
                return true;
            }
        }
        return false;
    }

    // Puts the crowd agent at the mesh point nearest `position`, as a fresh agent there.
    bool Place(int index, Vector3 position)
    {
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        float point[3];
        float nearest[3];
        ToDetour(position, point);
        dtPolyRef ref = 0;
        query().findNearestPoly(point, crowd->getQueryHalfExtents(), &filter(), &ref, nearest);
        if (ref == 0) {
            dtVcopy(nearest, point);
        }
        ag->corridor.reset(ref, nearest);
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0.0f;
        ag->targetReplanTime = 0.0f;
        ag->nneis = 0;
        ag->ncorners = 0;
        ag->desiredSpeed = 0.0f;
        dtVset(ag->dvel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->nvel, 0.0f, 0.0f, 0.0f);
        dtVset(ag->vel, 0.0f, 0.0f, 0.0f);
        dtVcopy(ag->npos, nearest);
        ag->state = ref != 0 ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        return ref != 0;
    }

    // Moves the agent along the mesh towards `position`, stopping at walls.
    void Follow(int index, Vector3 position)
    {
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        float point[3];
        ToDetour(position, point);
        ag->corridor.movePosition(point, &query(), &filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
    }

    bool Request(int index)
    {
        Slot& slot = slots[static_cast<size_t>(index)];
        NavMeshAgent& agent = *slot.agent;
        const dtCrowdAgent* ag = crowd->getAgent(index);
        slot.arrived = false;
        slot.partial = false;
        slot.planWanted = false;
        slot.replanDeferred = false;
        agent.hasPath_ = false;
        agent.pathPending_ = false;
        agent.remainingDistance_ = 0.0f;

        const float snap = mesh.settings().snapDistance;
        const float extents[3] = {snap, snap, snap};
        float point[3];
        float nearest[3];
        ToDetour(agent.requestedDestination_, point);
        dtPolyRef ref = 0;
        query().findNearestPoly(point, extents, &filter(), &ref, nearest);
        if (ref == 0 || Vector3::Distance(FromDetour(nearest), agent.requestedDestination_) > snap) {
            crowd->resetMoveTarget(index);
            agent.pathStatus_ = NavMeshPathStatus::PathInvalid;
            agent.destinationAccepted_ = false;
            Debug::LogWarning("NavMeshAgent on '" + agent.gameObject().name() + "': destination " +
                              Describe(agent.requestedDestination_) + " is not within " + Metres(snap) +
                              " of the navigation mesh; no path planned");
            return false;
        }
        agent.destination_ = FromDetour(nearest);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
            slot.planWanted = true;
            agent.pathStatus_ = NavMeshPathStatus::PathInvalid;
            agent.destinationAccepted_ = false;
            Debug::LogWarning("NavMeshAgent on '" + agent.gameObject().name() + "' at " +
                              Describe(agent.transform().position()) +
                              " is not on the navigation mesh: the path is planned once its body is on the mesh "
                              "(or Warp it there)");
            return false;
        }
        if (!crowd->requestMoveTarget(index, ref, nearest)) {
            agent.pathStatus_ = NavMeshPathStatus::PathInvalid;
            agent.destinationAccepted_ = false;
            return false;
        }
        agent.destinationAccepted_ = true;
        agent.pathPending_ = true;
        agent.remainingDistance_ = Vector3::Distance(FromDetour(ag->npos), agent.destination_);
        ++agent.pathPlans_;
        ++pathPlans;
        slot.requestedThisStep = true;
        return true;
    }

    float PathLength(int index)
    {
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        // The crowd's step found the next few corners; when they reach the path's end they
        // are the whole way, and the search is not made again.
        if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->ncorners > 0 &&
            (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
            Vector3 previous = FromDetour(ag->npos);
            float total = 0.0f;
            for (int i = 0; i < ag->ncorners; ++i) {
                const Vector3 corner = FromDetour(&ag->cornerVerts[i * 3]);
                total += Vector3::Distance(previous, corner);
                previous = corner;
            }
            return total;
        }
        float verts[kCorners * 3];
        unsigned char flags[kCorners];
        dtPolyRef polys[kCorners];
        const int count = ag->corridor.findCorners(verts, flags, polys, kCorners, &query(), &filter());
        Vector3 previous = FromDetour(ag->npos);
        float total = 0.0f;
        for (int i = 0; i < count; ++i) {
            const Vector3 corner = FromDetour(&verts[i * 3]);
            total += Vector3::Distance(previous, corner);
            previous = corner;
        }
        if (count == 0 || (count == kCorners && (flags[count - 1] & DT_STRAIGHTPATH_END) == 0)) {
            total += Vector3::Distance(previous, FromDetour(ag->corridor.getTarget()));
        }
        return total;
    }

    // The body was placed afresh, off its old path: plans again now, or once the wait
    // since the last such plan is over. Meanwhile the agent stands, still on its way.
    void ResyncPlan(int index)
    {
        Slot& slot = slots[static_cast<size_t>(index)];
        slot.calmTime = 0.0f;
        if (slot.replanHold > 0.0f) {
            crowd->resetMoveTarget(index);
            slot.replanDeferred = true;
            return;
        }
        slot.replanBackoff = slot.replanBackoff > 0.0f ? std::min(slot.replanBackoff * 2.0f, kMaxReplanWait)
                                                       : kReplanWait;
        slot.replanHold = slot.replanBackoff;
        Request(index);
    }

    void PreStepAgent(int index, float deltaTime)
    {
        Slot& slot = slots[static_cast<size_t>(index)];
        slot.replanHold = std::max(slot.replanHold - deltaTime, 0.0f);
        slot.calmTime += deltaTime;
        if (slot.calmTime > kReplanCalm) {
            slot.replanBackoff = 0.0f;
        }
        NavMeshAgent& agent = *slot.agent;
        const dtCrowdAgent* ag = crowd->getAgent(index);
        const Vector3 body = agent.transform().position();
        // A body thrown to a non-number (a physics blow-up) is not followed.
        const bool usable = std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.z);
        const bool moved = usable && (!agent.updatePosition || (body - slot.lastBody).sqrMagnitude() > kMovedSqr);
        if (moved) {
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
                if (Place(index, body) && agent.hasDestination_) {
                    ResyncPlan(index);
                }
            } else {
                Follow(index, body);
                if (HorizontalDistance(FromDetour(ag->npos), body) > kResyncDistance && Place(index, body) &&
                    agent.hasDestination_) {
                    ResyncPlan(index);
                }
            }
        }
        if (usable) {
            slot.lastBody = body;
        }
        if (slot.planWanted && ag->state == DT_CROWDAGENT_STATE_WALKING) {
            Request(index);
        }
        if (slot.replanDeferred && slot.replanHold <= 0.0f && ag->state == DT_CROWDAGENT_STATE_WALKING) {
            ResyncPlan(index);
        }
        const bool finalApproach = agent.hasPath_ && agent.remainingDistance_ < kFinalApproach;
        const dtCrowdAgentParams wanted =
            AgentParams(agent, agent.isStopped || slot.arrived, finalApproach, MeetsSomeoneHeadOn(index));
        if (!SameParams(wanted, slot.applied)) {
            crowd->updateAgentParameters(index, &wanted);
            slot.applied = wanted;
        }
        slot.wasValid = ag->targetState == DT_CROWDAGENT_TARGET_VALID;
        slot.replanClock = ag->targetReplanTime;
    }

    // An obstacle is kept out of the crowd's own moves (its state is not walking):
    // the crowd never steers, integrates or pushes it, yet every agent near it sees it
    // as a neighbour, where its body is, moving as its body moved.
    void PreStepObstacle(int index, float deltaTime)
    {
        Slot& slot = slots[static_cast<size_t>(index)];
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        const Vector3 body = slot.obstacle->transform().position();
        if (!(std::isfinite(body.x) && std::isfinite(body.y) && std::isfinite(body.z))) {
            return;
        }
        Vector3 velocity{};
        if (slot.placed && HorizontalDistance(body, slot.lastBody) < kResyncDistance) {
            velocity = (body - slot.lastBody) / deltaTime;
            velocity.y = 0.0f;
        }
        slot.placed = true;
        slot.lastBody = body;
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        ToDetour(body, ag->npos);
        ToDetour(velocity, ag->vel);
        ToDetour(velocity, ag->dvel);
        ToDetour(velocity, ag->nvel);
    }

    void PostStepAgent(int index, float deltaTime)
    {
        Slot& slot = slots[static_cast<size_t>(index)];
        NavMeshAgent& agent = *slot.agent;
        dtCrowdAgent* ag = crowd->getEditableAgent(index);
        agent.onNavMesh_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
        agent.nextPosition_ = FromDetour(ag->npos);
        agent.velocity_ = FromDetour(ag->vel);

        switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            agent.pathPending_ = true;
            agent.hasPath_ = false;
            break;
        case DT_CROWDAGENT_TARGET_VALID:
            agent.pathPending_ = false;
            agent.hasPath_ = true;
            if (!slot.partial && ag->corridor.getLastPoly() != ag->targetRef) {
                // Unreachable: aim at the path's end, so the crowd does not keep planning
                // for a destination it can never reach.
                slot.partial = true;
                ag->targetRef = ag->corridor.getLastPoly();
                dtVcopy(ag->targetPos, ag->corridor.getTarget());
                agent.destination_ = FromDetour(ag->targetPos);
            }
            agent.pathStatus_ = slot.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
            break;
        case DT_CROWDAGENT_TARGET_FAILED:
            if (agent.hasPath_ || agent.pathPending_) {
                Debug::LogWarning("NavMeshAgent on '" + agent.gameObject().name() + "': no path to " +
                                  Describe(agent.destination_));
            }
            agent.pathPending_ = false;
            agent.hasPath_ = false;
            agent.pathStatus_ = NavMeshPathStatus::PathInvalid;
            break;
        default:
            // A deferred plan is still on its way: never taken for an arrival.
            agent.pathPending_ = slot.replanDeferred;
            agent.hasPath_ = false;
            break;
        }
        // The crowd plans again by itself only when a path breaks; count those too.
        if (slot.wasValid && !slot.requestedThisStep &&
            (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplanTime < slot.replanClock - 1e-4f)) {
            ++agent.pathPlans_;
            ++pathPlans;
        }
        slot.requestedThisStep = false;

        if (agent.pathPending_) {
            agent.remainingDistance_ = Vector3::Distance(agent.nextPosition_, agent.destination_);
        } else if (agent.hasPath_) {
            const float remaining = PathLength(index);
            agent.remainingDistance_ = remaining < kAtEnd ? 0.0f : remaining;
        } else {
            agent.remainingDistance_ = 0.0f;
        }
        slot.arrived = agent.hasPath_ && agent.remainingDistance_ <= agent.stoppingDistance;
        agent.desiredVelocity_ = slot.arrived || agent.isStopped ? Vector3{} : FromDetour(ag->nvel);

        Transform& body = agent.transform();
        if (agent.updatePosition && agent.onNavMesh_) {
            body.setPosition(agent.nextPosition_);
            slot.lastBody = agent.nextPosition_;
        }
        if (agent.updateRotation) {
            const Vector3 flat{agent.velocity_.x, 0.0f, agent.velocity_.z};
            if (flat.sqrMagnitude() > 0.01f) {
                body.setRotation(Quaternion::RotateTowards(body.rotation(), Quaternion::LookRotation(flat),
                                                           agent.angularSpeed * deltaTime));
            }
        }
    }

    void Clear(int index)
    {
        Slot& slot = slots[static_cast<size_t>(index)];
        crowd->removeAgent(index);
        slot = Slot{};
        --members;
    }
};

NavCrowd::NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius)
    : detail_(std::make_unique<Detail>(mesh, maxAgentRadius))
{
    capacity = std::max(capacity, 1);
    detail_->slots.resize(static_cast<size_t>(capacity));
    detail_->crowd = dtAllocCrowd();
    if (detail_->crowd == nullptr || !detail_->crowd->init(capacity, maxAgentRadius, mesh.detail().mesh)) {
        Debug::LogError("navigation crowd: could not make room for " + std::to_string(capacity) + " agents");
        dtFreeCrowd(detail_->crowd);
        detail_->crowd = nullptr;
        detail_->slots.clear();
        return;
    }
    // Three avoidance qualities, from cheap to careful (agents use kAvoidanceQuality), and
    // kAvoidanceQuality again with a passing side for head-on meetings.
    struct Quality {
        unsigned char divs, rings, depth;
    };
    const Quality qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams params = *detail_->crowd->getObstacleAvoidanceParams(0);
        params.velBias = 0.5f;
        // No preferred side for passing: with one, an agent meeting someone standing by
        // a wall squeezes into the gap on that side and sticks there, however open the
        // other side is. Only the head-on preset keeps Detour's usual side weight.
        const Quality& quality = qualities[i < 3 ? i : kAvoidanceQuality];
        params.weightSide = i == kHeadOnAvoidance ? 0.75f : 0.0f;
        params.adaptiveDivs = quality.divs;
        params.adaptiveRings = quality.rings;
        params.adaptiveDepth = quality.depth;
        detail_->crowd->setObstacleAvoidanceParams(i, &params);
    }
    detail_->crowd->getEditableFilter(0)->setIncludeFlags(mesh.detail().filter.getIncludeFlags());
}

NavCrowd::~NavCrowd()
{
    for (Detail::Slot& slot : detail_->slots) {
        if (slot.agent != nullptr) {
            slot.agent->crowd_ = nullptr;
            slot.agent->slot_ = -1;
            slot.agent->onNavMesh_ = false;
        }
        if (slot.obstacle != nullptr) {
            slot.obstacle->crowd_ = nullptr;
            slot.obstacle->slot_ = -1;
        }
    }
}

bool NavCrowd::Add(NavMeshAgent& agent)
{
    Detail& d = *detail_;
    if (agent.crowd_ == this) {
        return true;
    }
    if (d.crowd == nullptr) {
        return false;
    }
    const int index = d.Join(d.AgentParams(agent, agent.isStopped, false), agent.transform().position(), capacity(),
                             "NavMeshAgent on '" + agent.gameObject().name() + "'", "stays put");
    if (index < 0) {
        return false;
    }
    Detail::Slot& slot = d.slots[static_cast<size_t>(index)];
    slot.agent = &agent;
    agent.crowd_ = this;
    agent.slot_ = index;
    // Placed the same way a body's move is followed, so both start from one rule.
    d.Place(index, agent.transform().position());
    const dtCrowdAgent* ag = d.crowd->getAgent(index);
    agent.onNavMesh_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
    agent.nextPosition_ = FromDetour(ag->npos);
    agent.velocity_ = {};
    agent.desiredVelocity_ = {};
    if (agent.onNavMesh_ && agent.updatePosition) {
        agent.transform().setPosition(agent.nextPosition_);
    }
    slot.lastBody = agent.transform().position();
    if (!agent.onNavMesh_) {
        Debug::LogWarning("NavMeshAgent on '" + agent.gameObject().name() + "' at " +
                          Describe(agent.transform().position()) +
                          " is not near the navigation mesh: it waits until its body is on the mesh (or Warp it)");
    }
    if (agent.hasDestination_) {
        d.Request(index);
    }
    return true;
}

bool NavCrowd::Release(NavCrowd*& crowd, int& slot)
{
    if (crowd != this || slot < 0) {
        return false;
    }
    detail_->Clear(slot);
    crowd = nullptr;
    slot = -1;
    return true;
}

void NavCrowd::Remove(NavMeshAgent& agent)
{
    if (!Release(agent.crowd_, agent.slot_)) {
        return;
    }
    agent.onNavMesh_ = false;
    agent.hasPath_ = false;
    agent.pathPending_ = false;
    agent.remainingDistance_ = 0.0f;
    agent.desiredVelocity_ = {};
    agent.velocity_ = {};
}

bool NavCrowd::Add(NavMeshObstacle& obstacle)
{
    Detail& d = *detail_;
    if (obstacle.crowd_ == this) {
        return true;
    }
    if (d.crowd == nullptr) {
        return false;
    }
    const int index = d.Join(d.ObstacleParams(obstacle), obstacle.transform().position(), capacity(),
                             "NavMeshObstacle on '" + obstacle.gameObject().name() + "'", "is not avoided");
    if (index < 0) {
        return false;
    }
    d.slots[static_cast<size_t>(index)].obstacle = &obstacle;
    d.crowd->getEditableAgent(index)->state = DT_CROWDAGENT_STATE_INVALID;
    obstacle.crowd_ = this;
    obstacle.slot_ = index;
    return true;
}

void NavCrowd::Remove(NavMeshObstacle& obstacle) { Release(obstacle.crowd_, obstacle.slot_); }

bool NavCrowd::RequestDestination(NavMeshAgent& agent)
{
    if (agent.crowd_ != this || agent.slot_ < 0) {
        return false;
    }
    return detail_->Request(agent.slot_);
}

void NavCrowd::ResetPath(NavMeshAgent& agent)
{
    if (agent.crowd_ != this || agent.slot_ < 0) {
        return;
    }
    Detail::Slot& slot = detail_->slots[static_cast<size_t>(agent.slot_)];
    detail_->crowd->resetMoveTarget(agent.slot_);
    slot.arrived = false;
    slot.partial = false;
    slot.planWanted = false;
    slot.replanDeferred = false;
    agent.hasPath_ = false;
    agent.pathPending_ = false;
    agent.remainingDistance_ = 0.0f;
    agent.desiredVelocity_ = {};
}

bool NavCrowd::Warp(NavMeshAgent& agent, Vector3 position)
{
    if (agent.crowd_ != this || agent.slot_ < 0) {
        return false;
    }
    Detail& d = *detail_;
    const int index = agent.slot_;
    Vector3 onMesh;
    if (!d.mesh.SamplePosition(position, d.mesh.settings().snapDistance, onMesh)) {
        Debug::LogWarning("NavMeshAgent on '" + agent.gameObject().name() + "': cannot warp to " + Describe(position) +
                          ", it is not within " + Metres(d.mesh.settings().snapDistance) +
                          " of the navigation mesh");
        return false;
    }
    d.Place(index, onMesh);
    const dtCrowdAgent* ag = d.crowd->getAgent(index);
    agent.onNavMesh_ = ag->state == DT_CROWDAGENT_STATE_WALKING;
    agent.nextPosition_ = FromDetour(ag->npos);
    agent.velocity_ = {};
    agent.desiredVelocity_ = {};
    agent.transform().setPosition(agent.nextPosition_);
    d.slots[static_cast<size_t>(index)].lastBody = agent.nextPosition_;
    if (agent.hasDestination_) {
        d.Request(index);
    }
    return true;
}

void NavCrowd::SetNextPosition(NavMeshAgent& agent, Vector3 position)
{
    if (agent.crowd_ != this || agent.slot_ < 0) {
        return;
    }
    const dtCrowdAgent* ag = detail_->crowd->getAgent(agent.slot_);
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) {
        detail_->Follow(agent.slot_, position);
    } else {
        detail_->Place(agent.slot_, position);
    }
    agent.nextPosition_ = FromDetour(ag->npos);
}

void NavCrowd::Step(float deltaTime)
{
    Detail& d = *detail_;
    if (d.crowd == nullptr || !(deltaTime > 0.0f) || d.members == 0) {
        return;
    }
    const int count = static_cast<int>(d.slots.size());
    for (int i = 0; i < count; ++i) {
        if (d.slots[static_cast<size_t>(i)].agent != nullptr) {
            d.PreStepAgent(i, deltaTime);
        } else if (d.slots[static_cast<size_t>(i)].obstacle != nullptr) {
            d.PreStepObstacle(i, deltaTime);
        }
    }
    d.crowd->update(deltaTime, nullptr);
    for (int i = 0; i < count; ++i) {
        if (d.slots[static_cast<size_t>(i)].agent != nullptr) {
            d.PostStepAgent(i, deltaTime);
        }
    }
}

int NavCrowd::capacity() const { return static_cast<int>(detail_->slots.size()); }
int NavCrowd::memberCount() const { return detail_->members; }
long NavCrowd::pathPlanCount() const { return detail_->pathPlans; }
NavMesh& NavCrowd::mesh() const { return detail_->mesh; }

} // namespace bd
