#include "platform/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConvexRay.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace bd {

namespace {

// Starting capacities, not limits. The vectors grow past them, so a ColliderSlot reference does
// not survive a callback that may add a collider.
constexpr std::size_t kReservedColliders = 256;
constexpr std::size_t kReservedPairs = 128;
// Smallest half extent or radius for boxes, spheres and capsules, so a size or scale of zero does
// not give Bullet a shape without volume.
constexpr float kMinExtent = 1e-3f;
// Replaces longer or infinite ray lengths, because Bullet takes a ray as two end points and both
// must be finite.
constexpr float kMaxRayLength = 1e5f;
// Bounds the work in a corner: a Move turns along at most this many surfaces and gives up the
// motion still left.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
constexpr float kMeshMargin = 0.01f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// An out-of-range layer counts as layer 0, which keeps the shifts that use the result below 32.
int LayerOf(const GameObject& object)
{
    const int layer = object.layer();
    return layer >= 0 && layer < Physics::kLayerCount ? layer : 0;
}

// One row is enough because IgnoreLayerCollision writes both rows of the matrix together.
bool LayersCollide(const GameObject& a, const GameObject& b)
{
    return (Physics::CollisionMaskOf(LayerOf(a)) >> LayerOf(b)) & 1u;
}

// Running total of the allocations Bullet makes through CountedAlloc; frees do not lower it.
std::atomic<long> libraryAllocations{0};

void* CountedAlloc(std::size_t size)
{
    ++libraryAllocations;
    return std::malloc(size);
}
void CountedFree(void* memory) { std::free(memory); }

// Worlds join in their constructor and leave in their destructor. Of and FindWorld search this
// list, so a destroyed world is not found.
std::vector<PhysicsWorld*>& liveWorlds()
{
    static std::vector<PhysicsWorld*> worlds;
    return worlds;
}
// Starts at 1, so the worldId_ of 0 in a collider that was never added matches no world. Unlike an
// address, an id is not handed out again.
std::uint64_t nextWorldId = 1;

// The shape values a collision shape was built from; a change rebuilds it.
struct ShapeKey {
    ColliderShape type = ColliderShape::Box;
    // Half extents for a box, but the signed world scale for a mesh, whose triangles are
    // represented by the revision.
    Vector3 extents{};
    // As set on the collider, unscaled. It belongs to the key because BuildShape also computes
    // scaledCenter from it.
    Vector3 center{};
    float radius = 0.0f;
    float height = 0.0f;
    std::uint32_t revision = 0;
    bool trigger = false;
    bool operator==(const ShapeKey&) const = default;
};

// What kind of collision object a slot holds.
enum class SlotKind : std::uint8_t { Static, Follower, Character, DynamicBody, KinematicBody };

} // namespace

// One collider in the world: its Bullet shape and object and what was last synced.
struct ColliderSlot {
    Collider* collider = nullptr; // null: free
    std::uint32_t serial = 0;
    SlotKind kind = SlotKind::Static;
    Rigidbody* body = nullptr;     // the body whose shape this is
    Rigidbody* attached = nullptr; // the body this collider moves with (own or a parent's)
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionObject> object;
    Vector3 scaledCenter{};
    Vector3 lastPosition{};
    Quaternion lastRotation{};
    Vector3 lastScale{1.0f, 1.0f, 1.0f};
    // Transform::changeCount() when the pose and scale above were last read whole; 0
    // after a rebuild, so the next step reads them again.
    std::uint64_t syncedAt = 0;
    const CharacterController* character = nullptr; // the collider, when it is one
    // Body settings last handed to Bullet.
    float mass = -1.0f;
    bool kinematic = false;
    bool moveTargetTaken = false; // a kinematic body was sent somewhere this step
    Rigidbody* builtFor = nullptr; // the body `object` was made as, if it is one
    // The body settings last handed to Bullet, so a step re-applies only changed ones.
    struct BodySettings {
        Vector3 gravity{};
        float drag = -1.0f;
        float angularDrag = -1.0f;
        std::uint32_t constraints = ~0u;
        bool operator==(const BodySettings&) const = default;
    } applied;
    // Added, or its body changed, since `object` was made: made (or taken back from the
    // parked ones) before the next step or query, once every component has said its say.
    bool stale = false;
};

// A switched-off collider's Bullet object, left in the world's broadphase with no slot
// (user index -1), so nothing pairs with, hits or sweeps into it; a body's is also out
// of the simulation. A collider may have one parked for each kind it has been.
struct ParkedObject {
    Collider* collider = nullptr;
    SlotKind kind = SlotKind::Static;
    Rigidbody* attached = nullptr;
    Rigidbody* builtFor = nullptr;
    float mass = -1.0f;
    bool kinematic = false;
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionObject> object;
    Vector3 scaledCenter{};
    Vector3 lastScale{1.0f, 1.0f, 1.0f};
    const CharacterController* character = nullptr;
};

// Adds the broadphase pairs of one proxy that came back on, as Bullet does for a new
// proxy, walking the trees with their own kept stacks so it allocates nothing.
struct PairsOfProxy : btDbvt::ICollide {
    PairsOfProxy(btOverlappingPairCache& cache, btBroadphaseProxy* self) : cache(cache), self(self) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override
    {
        auto* pa = static_cast<btBroadphaseProxy*>(a->data);
        auto* pb = static_cast<btBroadphaseProxy*>(b->data);
        if (pa != pb) {
            cache.addOverlappingPair(pa, pb);
        }
    }
    btOverlappingPairCache& cache;
    btBroadphaseProxy* self;
};

// Two colliders ordered by serial, so a pair compares equal whichever way round Bullet reports it.
// The pointers take no part in the comparison; they say whom to call.
struct TriggerPair {
    std::uint32_t serialA; // serialA < serialB
    std::uint32_t serialB;
    Collider* a;
    Collider* b;
    bool operator<(const TriggerPair& o) const { return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB; }
    bool operator==(const TriggerPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
};

// Queued by CollectTriggerPairs and sent by DispatchEvents, so no callback runs while the pair
// lists are being compared.
struct TriggerEvent {
    TriggerPair pair;
    bool enter;
};

// Bullet's near callback is a plain function that gets the pair, the dispatcher and the info, so
// the dispatcher carries the way back to Impl.
class SlotDispatcher : public btCollisionDispatcher {
public:
    SlotDispatcher(btCollisionConfiguration* config, PhysicsWorld::Impl* impl) : btCollisionDispatcher(config), impl(impl) {}
    PhysicsWorld::Impl* impl;
};

// The solver with room for a busy shop's contacts made up front: its pools grow to the
// largest island seen, and a crowd pressing together later in a day would grow them then.
class ReservedSolver : public btSequentialImpulseConstraintSolver {
public:
    ReservedSolver()
    {
        constexpr int kRoom = 256;
        m_tmpSolverBodyPool.reserve(kRoom);
        m_tmpSolverContactConstraintPool.reserve(kRoom);
        m_tmpSolverNonContactConstraintPool.reserve(kRoom);
        m_tmpSolverContactFrictionConstraintPool.reserve(kRoom * 2);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(kRoom);
        m_orderTmpConstraintPool.reserve(kRoom);
        m_orderNonContactConstraintPool.reserve(kRoom);
        m_orderFrictionConstraintPool.reserve(kRoom * 2);
        m_tmpConstraintSizesPool.reserve(kRoom);
    }
};

// Bullet re-boxes every object it holds at each step, hundreds of still ones (a head's
// pieces, the room) among them. A still object is boxed where it is placed (added, moved
// by code, taken back from the parked ones), so a step re-boxes only what can move on
// its own or follows a body: bodies, characters and colliders carried by a body.
// Re-boxing also kept every object in the broadphase's tree of moving things; one left
// alone for two steps would move to the tree of fixed things, and back when next moved,
// making and freeing tree nodes each time, so all are kept where they were.
class MovingBoxesWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override
    {
        if (slots == nullptr) {
            btDiscreteDynamicsWorld::updateAabbs();
            return;
        }
        for (const ColliderSlot& slot : *slots) {
            if (slot.collider != nullptr && slot.object && slot.kind != SlotKind::Static && slot.object->isActive()) {
                updateSingleAabb(slot.object.get());
            }
        }
        KeepAllInTheMovingTree(*static_cast<btDbvtBroadphase*>(getBroadphase()));
    }

    // The world's colliders; null while it steps objects of its own (Bullet boxes all).
    const std::vector<ColliderSlot>* slots = nullptr;

private:
    // The broadphase moves the proxies of the stage after the current one to the fixed
    // tree at its next pass; they join the current stage instead, as re-boxing every
    // object (Bullet's default, parked ones too) would have done.
    static void KeepAllInTheMovingTree(btDbvtBroadphase& broadphase)
    {
        const int current = broadphase.m_stageCurrent;
        const int leaving = (current + 1) % btDbvtBroadphase::STAGECOUNT;
        btDbvtProxy* proxy = broadphase.m_stageRoots[leaving];
        if (proxy == nullptr) {
            return;
        }
        btDbvtProxy* last = proxy;
        for (;;) {
            last->stage = current;
            if (last->links[1] == nullptr) {
                break;
            }
            last = last->links[1];
        }
        // The whole leaving list goes in front of the current one's.
        last->links[1] = broadphase.m_stageRoots[current];
        if (last->links[1] != nullptr) {
            last->links[1]->links[0] = last;
        }
        broadphase.m_stageRoots[current] = proxy;
        broadphase.m_stageRoots[leaving] = nullptr;
    }
};

struct PhysicsWorld::Impl : public btOverlapFilterCallback {
    Engine* engine = nullptr;
    std::uint64_t id = 0;
    btDefaultCollisionConfiguration config;
    SlotDispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    MovingBoxesWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<ColliderSlot> slots;
    std::vector<int> freeSlots;
    std::vector<ParkedObject> parked;
    bool staticsBack = false; // a still object came back on or moved since the movers last looked for pairs
    int staleSlots = 0;
    std::uint32_t nextSerial = 1;
    int bodies = 0;

    std::vector<TriggerPair> inside;  // sorted, after the last step
    std::vector<TriggerPair> scratch;
    std::vector<TriggerEvent> events;
    std::vector<std::pair<const btDbvtNode*, float>> rayStack; // a ray's walk through the broadphase trees

    Impl()
    {
        rayStack.reserve(256);
        slots.reserve(kReservedColliders);
        parked.reserve(kReservedColliders);
        inside.reserve(kReservedPairs);
        scratch.reserve(kReservedPairs);
        events.reserve(kReservedPairs);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        dispatcher.setNearCallback(&Impl::NearCallback);
        // Bullet's per-object arrays grow as the world does; room up front keeps a step
        // after the busiest moment of a day from growing them.
        world.getCollisionObjectArray().reserve(static_cast<int>(kReservedColliders) * 4);
        world.getNonStaticRigidBodies().reserve(static_cast<int>(kReservedColliders));
        PrewarmIslands();
        world.slots = &slots;
        world.getSimulationIslandManager()->getUnionFind().allocate(static_cast<int>(kReservedColliders) * 4);
        world.setGravity(btVector3(0, 0, 0)); // each body gets its own
    }

    // Bullet lists the frame's touching manifolds and each island's bodies in arrays of
    // its own that grow to the most seen; a step of many resting balls, far below
    // everything and gone after it, grows them once here rather than in a busy frame.
    void PrewarmIslands()
    {
        constexpr int kBalls = 192;
        const btVector3 below(0.0f, -1.0e4f, 0.0f);
        btBoxShape floorShape(btVector3(40.0f, 1.0f, 40.0f));
        btSphereShape ballShape(0.5f);
        btCollisionObject ground;
        ground.setCollisionShape(&floorShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), below));
        std::vector<std::unique_ptr<btRigidBody>> balls;
        balls.reserve(kBalls);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
        dispatcher.setNearCallback(&btCollisionDispatcher::defaultNearCallback);
        world.addCollisionObject(&ground);
        btVector3 inertia;
        ballShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kBalls; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape, inertia);
            // Rows of touching balls resting in the floor: many manifolds, long islands.
            info.m_startWorldTransform.setIdentity();
            info.m_startWorldTransform.setOrigin(below + btVector3(static_cast<float>(i % 32) * 0.95f - 15.0f, 1.45f,
                                                                   static_cast<float>(i / 32) * 2.0f - 6.0f));
            balls.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(balls.back().get());
        }
        world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        for (auto& ball : balls) {
            world.removeRigidBody(ball.get());
        }
        world.removeCollisionObject(&ground);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(this);
        dispatcher.setNearCallback(&Impl::NearCallback);
    }

    ~Impl() override
    {
        for (ColliderSlot& slot : slots) {
            if (slot.object) {
                world.removeCollisionObject(slot.object.get());
            }
        }
        for (ParkedObject& kept : parked) {
            world.removeCollisionObject(kept.object.get());
            kept.collider->parked_ = false;
        }
    }

    static bool IsBody(SlotKind kind) { return kind == SlotKind::DynamicBody || kind == SlotKind::KinematicBody; }

    void MarkStale(ColliderSlot& slot)
    {
        if (!slot.stale) {
            slot.stale = true;
            ++staleSlots;
        }
    }

    void ClearStale(ColliderSlot& slot)
    {
        if (slot.stale) {
            slot.stale = false;
            --staleSlots;
        }
    }

    // Makes every stale slot's object: before a step, a query or a body's velocity is read.
    void BuildStale()
    {
        for (std::size_t i = 0; i < slots.size() && staleSlots > 0; ++i) {
            if (slots[i].collider != nullptr && slots[i].stale) {
                Ready(slots[i], static_cast<int>(i));
            }
        }
        PairMoversIfNeeded();
    }

    void Ready(ColliderSlot& slot, int index)
    {
        ClearStale(slot);
        if (slot.object) {
            const Collider& c = *slot.collider;
            const ShapeKey key = KeyFor(c, c.transform().lossyScale(), slot.character);
            const bool fits = key == slot.key && KindFor(slot) == slot.kind && slot.builtFor == slot.body &&
                              (slot.body == nullptr || (slot.body->mass == slot.mass && slot.body->isKinematic == slot.kinematic));
            if (fits) {
                return;
            }
            SaveVelocity(slot);
            Park(slot);
        }
        if (Unpark(slot, index)) {
            return;
        }
        BuildShape(slot);
        BuildObject(slot, index);
    }

    void Park(ColliderSlot& slot)
    {
        btCollisionObject& object = *slot.object;
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(object.getBroadphaseHandle(),
                                                                                   &dispatcher);
        object.setUserIndex(-1);
        if (IsBody(slot.kind)) {
            auto& body = static_cast<btRigidBody&>(object);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.clearForces();
            body.forceActivationState(DISABLE_SIMULATION);
        }
        ParkedObject kept;
        kept.collider = slot.collider;
        kept.kind = slot.kind;
        kept.attached = slot.attached;
        kept.builtFor = slot.builtFor;
        kept.mass = slot.mass;
        kept.kinematic = slot.kinematic;
        kept.key = slot.key;
        kept.shape = std::move(slot.shape);
        kept.meshData = std::move(slot.meshData);
        kept.object = std::move(slot.object);
        kept.scaledCenter = slot.scaledCenter;
        kept.lastScale = slot.lastScale;
        kept.character = slot.character;
        slot.collider->parked_ = true;
        parked.push_back(std::move(kept));
    }

    // Puts a parked object back in `slot` when it still fits what the collider is now;
    // false (and the parked object dropped) when it must be built afresh.
    bool Unpark(ColliderSlot& slot, int index)
    {
        Collider& c = *slot.collider;
        if (!c.parked_) {
            return false;
        }
        const Vector3 scale = c.transform().lossyScale();
        auto it = parked.begin();
        for (; it != parked.end(); ++it) {
            if (it->collider != &c || it->attached != slot.attached || it->builtFor != slot.body ||
                !(KeyFor(c, scale, it->character) == it->key)) {
                continue;
            }
            if (slot.body != nullptr && (slot.body->mass != it->mass || slot.body->isKinematic != it->kinematic)) {
                continue;
            }
            slot.key = it->key; // KindFor reads the shape type
            if (KindFor(slot) == it->kind) {
                break;
            }
        }
        if (it == parked.end()) {
            return false;
        }
        ParkedObject kept = std::move(*it);
        *it = std::move(parked.back());
        parked.pop_back();
        c.parked_ = std::any_of(parked.begin(), parked.end(), [&c](const ParkedObject& p) { return p.collider == &c; });
        slot.shape = std::move(kept.shape);
        slot.meshData = std::move(kept.meshData);
        slot.object = std::move(kept.object);
        slot.character = kept.character;
        slot.key = kept.key;
        slot.lastScale = kept.lastScale;
        slot.scaledCenter = kept.scaledCenter;
        slot.kind = kept.kind;
        slot.builtFor = kept.builtFor;
        slot.mass = kept.mass;
        slot.kinematic = kept.kinematic;
        btCollisionObject& object = *slot.object;
        object.setUserIndex(index);
        const Transform& t = c.transform();
        slot.lastPosition = t.position();
        slot.lastRotation = t.rotation();
        slot.syncedAt = 0;
        const btTransform pose = PoseOf(slot, slot.lastPosition, slot.lastRotation);
        const bool moved = !(pose.getOrigin() == object.getWorldTransform().getOrigin()) ||
                           !(pose.getBasis() == object.getWorldTransform().getBasis());
        if (moved) {
            object.setWorldTransform(pose);
            object.setInterpolationWorldTransform(pose);
            if (slot.kind == SlotKind::Static) {
                MoveStill(object);
            } else {
                world.updateSingleAabb(&object);
            }
        }
        if (IsBody(slot.kind)) {
            auto& body = static_cast<btRigidBody&>(object);
            body.forceActivationState(DISABLE_DEACTIVATION);
            body.setLinearVelocity(ToBt(slot.body->pendingVelocity_));
            body.setAngularVelocity(ToBt(slot.body->pendingAngularVelocity_));
            ApplyBodySettings(slot);
        }
        if (slot.kind == SlotKind::Static) {
            staticsBack = true;
        } else {
            FindPairs(object);
        }
        return true;
    }

    // A still object that came back on pairs with nothing but things that move, so the
    // few movers look for it rather than each of the hundreds back at once (a head's
    // pieces, packed close) walking the trees through all its neighbours.
    void PairMovers()
    {
        for (ColliderSlot& slot : slots) {
            if (slot.collider != nullptr && slot.object && Moves(slot)) {
                FindPairs(*slot.object);
            }
        }
    }

    // A still object placed by code pairs with movers only: its box moves in the
    // broadphase without Bullet's search through its neighbours (a head's pieces, packed
    // close, would each walk all the others), and the movers look for it once the step's
    // objects are placed.
    void MoveStill(btCollisionObject& object)
    {
        const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
        const bool wasFixed = proxy != nullptr && proxy->stage == btDbvtBroadphase::STAGECOUNT;
        const unsigned updates = broadphase.m_updates_done;
        broadphase.m_deferedcollide = true;
        world.updateSingleAabb(&object);
        broadphase.m_deferedcollide = false;
        if (wasFixed || broadphase.m_updates_done != updates) {
            staticsBack = true; // Bullet would have searched: its box left the room it had
        }
    }

    void PairMoversIfNeeded()
    {
        if (staticsBack) {
            staticsBack = false;
            PairMovers();
        }
    }

    // Adds the broadphase pairs of an object that came back on or changed kind.
    void FindPairs(btCollisionObject& object)
    {
        auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
        PairsOfProxy pairs(*broadphase.getOverlappingPairCache(), proxy);
        for (btDbvt& set : broadphase.m_sets) {
            if (set.m_root != nullptr && proxy->leaf != nullptr) {
                set.collideTTpersistentStack(set.m_root, proxy->leaf, pairs);
            }
        }
    }

    // A body made kinematic or dynamic, or given another mass: the same Bullet body, switched.
    void SwitchBody(ColliderSlot& slot)
    {
        auto& body = static_cast<btRigidBody&>(*slot.object);
        const Rigidbody& rb = *slot.body;
        slot.kind = KindFor(slot);
        const bool dynamic = slot.kind == SlotKind::DynamicBody;
        const float mass = dynamic ? std::max(rb.mass, 1e-4f) : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) {
            slot.shape->calculateLocalInertia(mass, inertia);
        }
        body.setMassProps(mass, inertia);
        body.updateInertiaTensor();
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (!dynamic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        body.setCollisionFlags(flags);
        slot.mass = rb.mass;
        slot.kinematic = rb.isKinematic;
        ApplyBodySettings(slot);
        body.setInterpolationWorldTransform(body.getWorldTransform());
        broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(body.getBroadphaseHandle(),
                                                                                   &dispatcher);
        FindPairs(body);
    }

    // The body `c` would move with once enabled: a registered one, or one that will
    // register with it (on an inactive object now, switched on with it).
    static Rigidbody* WouldBeBodyInParent(const Collider& c)
    {
        if (Rigidbody* live = LiveBodyInParent(c)) {
            return live;
        }
        for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
            for (const auto& component : t->gameObject().components()) {
                auto* rb = dynamic_cast<Rigidbody*>(component.get());
                if (rb != nullptr && rb->enabled() && !rb->isDestroyed()) {
                    return rb;
                }
            }
        }
        return nullptr;
    }

    // Makes the object `c` will have once enabled, parked until then.
    void Prewarm(Collider& c)
    {
        if (c.handle_ >= 0 || c.parked_ || c.isDestroyed()) {
            return;
        }
        ColliderSlot slot;
        slot.collider = &c;
        slot.attached = WouldBeBodyInParent(c);
        if (slot.attached != nullptr && &slot.attached->gameObject() == &c.gameObject() && CanBeBodyShape(c) &&
            (slot.attached->handle_ < 0 || !slot.attached->registered_)) {
            slot.body = slot.attached;
        }
        BuildShape(slot);
        BuildObject(slot, -1);
        // Bullet boxes a new object without the contact margin its step adds: boxed now
        // as the step will, the first step does not search each parked piece's neighbours.
        broadphase.m_deferedcollide = true;
        world.updateSingleAabb(slot.object.get());
        broadphase.m_deferedcollide = false;
        c.worldId_ = id;
        Park(slot);
    }

    void Forget(Collider& c)
    {
        if (!c.parked_) {
            return;
        }
        c.parked_ = false;
        for (std::size_t i = parked.size(); i-- > 0;) {
            if (parked[i].collider == &c) {
                world.removeCollisionObject(parked[i].object.get());
                parked[i] = std::move(parked.back());
                parked.pop_back();
            }
        }
    }

    // Null for an object without a valid slot index or whose slot is free. An index is stored in
    // the object and not a pointer, because the slots move when the vector grows.
    ColliderSlot* SlotOf(const btCollisionObject* object)
    {
        const int index = object->getUserIndex();
        return index >= 0 && index < static_cast<int>(slots.size()) && slots[static_cast<size_t>(index)].collider
                   ? &slots[static_cast<size_t>(index)]
                   : nullptr;
    }

    static bool Moves(const ColliderSlot& s) { return s.kind != SlotKind::Static; }

    // Broadphase: pairs that can never matter (two static things, two things that only
    // move by code with no trigger between them, parts of one body) never reach the
    // narrow phase. Layers are checked later, as they may change.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        // Bullet asks when it is about to add a pair, then keeps the pair while the bounding boxes
        // overlap. What this reads from a slot must therefore change through BuildObject, which
        // takes the object out and adds it again.
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const ColliderSlot* a = const_cast<Impl*>(this)->SlotOf(o0);
        const ColliderSlot* b = const_cast<Impl*>(this)->SlotOf(o1);
        if (a == nullptr || b == nullptr) {
            return false;
        }
        if (a->attached != nullptr && a->attached == b->attached) {
            return false;
        }
        if (!Moves(*a) && !Moves(*b)) {
            return false;
        }
        // A kinematic door against a wall gives false; the same door against a dynamic crate or a
        // trigger gives true.
        const bool anyDynamic = a->kind == SlotKind::DynamicBody || b->kind == SlotKind::DynamicBody;
        return anyDynamic || a->collider->isTrigger || b->collider->isTrigger;
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
    {
        Impl& self = *static_cast<SlotDispatcher&>(dispatcher).impl;
        const ColliderSlot* a = self.SlotOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const ColliderSlot* b = self.SlotOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (a != nullptr && b != nullptr && LayersCollide(a->collider->gameObject(), b->collider->gameObject())) {
            // Layers are tested at each collision pass, so a change by IgnoreLayerCollision takes
            // effect without rebuilding any object.
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        // Ignored now: drop what the pair had, or the solver would keep pushing on old contacts.
        if (pair.m_algorithm != nullptr) {
            // With the contacts gone, CollectTriggerPairs no longer finds the pair touching and
            // queues an exit for it.
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) {
                manifolds[i]->clearManifold();
            }
        }
    }

    // ---- building ---------------------------------------------------------------

    // `scale` is the collider's lossy scale; `character` the collider when it is one.
    static ShapeKey KeyFor(const Collider& c, Vector3 scale, const CharacterController* character)
    {
        ShapeKey key;
        key.type = c.shape();
        key.center = c.center;
        key.trigger = c.isTrigger;
        if (character != nullptr) {
            key.radius = std::max(character->radius, kMinExtent);
            key.height = std::max(character->height, 2.0f * key.radius);
            return key;
        }
        switch (c.shape()) {
        case ColliderShape::Box: {
            const Vector3 size = static_cast<const BoxCollider&>(c).size;
            key.extents = {std::max(std::fabs(size.x * scale.x) * 0.5f, kMinExtent),
                           std::max(std::fabs(size.y * scale.y) * 0.5f, kMinExtent),
                           std::max(std::fabs(size.z * scale.z) * 0.5f, kMinExtent)};
            break;
        }
        case ColliderShape::Sphere:
            key.radius = std::max(static_cast<const SphereCollider&>(c).radius *
                                      std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)),
                                  kMinExtent);
            break;
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            key.radius = std::max(capsule.radius * MaxAbs(scale.x, scale.z), kMinExtent);
            key.height = std::max(capsule.height * std::fabs(scale.y), 2.0f * key.radius);
            break;
        }
        case ColliderShape::Mesh:
            key.extents = scale;
            key.revision = static_cast<const MeshCollider&>(c).revision();
            break;
        }
        return key;
    }

    void BuildShape(ColliderSlot& slot)
    {
        const Collider& c = *slot.collider;
        slot.character = dynamic_cast<const CharacterController*>(&c);
        slot.lastScale = c.transform().lossyScale();
        slot.key = KeyFor(c, slot.lastScale, slot.character);
        slot.meshData.reset();
        switch (slot.key.type) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(slot.key.extents));
            const Vector3 e = slot.key.extents;
            box->setMargin(std::min(0.04f, 0.5f * std::min(e.x, std::min(e.y, e.z))));
            slot.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            slot.shape = std::make_unique<btSphereShape>(slot.key.radius);
            break;
        case ColliderShape::Capsule:
            slot.shape = std::make_unique<btCapsuleShape>(slot.key.radius, slot.key.height - 2.0f * slot.key.radius);
            break;
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(c);
            if (mesh.indices().empty()) {
                slot.shape = std::make_unique<btEmptyShape>();
                break;
            }
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh.indices().size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices().data());
            part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
            part.m_numVertices = static_cast<int>(mesh.vertices().size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices().data());
            part.m_vertexStride = sizeof(Vector3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            slot.meshData = std::make_unique<btTriangleIndexVertexArray>();
            slot.meshData->addIndexedMesh(part, PHY_INTEGER);
            auto shape = std::make_unique<btBvhTriangleMeshShape>(slot.meshData.get(), true);
            shape->setMargin(kMeshMargin);
            shape->setLocalScaling(ToBt(slot.key.extents));
            slot.shape = std::move(shape);
            break;
        }
        }
        slot.scaledCenter = Vector3::Scale(c.center, slot.character != nullptr ? Vector3::one() : slot.lastScale);
    }

    // Chooses how Bullet treats the collider from the slot's body, attached and key, so these must
    // be filled in first. A collider that moves with a Rigidbody without being its shape becomes a
    // follower.
    SlotKind KindFor(const ColliderSlot& slot) const
    {
        if (dynamic_cast<const CharacterController*>(slot.collider) != nullptr) {
            return SlotKind::Character;
        }
        if (slot.body != nullptr) {
            // Bullet's triangle mesh shape is not made for dynamic bodies, so a body with a mesh
            // shape is kinematic here whatever isKinematic says.
            const bool mesh = slot.key.type == ColliderShape::Mesh;
            return slot.body->isKinematic || mesh ? SlotKind::KinematicBody : SlotKind::DynamicBody;
        }
        return slot.attached != nullptr ? SlotKind::Follower : SlotKind::Static;
    }

    // Gives the world pose of the shape's centre, which is where the origin of a Bullet object
    // lies. It reads slot.kind, so BuildObject sets the kind before calling it.
    btTransform PoseOf(const ColliderSlot& slot, Vector3 position, Quaternion rotation) const
    {
        if (slot.kind == SlotKind::Character) {
            // Always upright, its centre unturned, as Move places it.
            return btTransform(btQuaternion::getIdentity(), ToBt(position + slot.scaledCenter));
        }
        return btTransform(ToBt(rotation), ToBt(position + rotation * slot.scaledCenter));
    }

    // (Re)makes the slot's Bullet object for its current kind and puts it in the world.
    void BuildObject(ColliderSlot& slot, int index)
    {
        if (slot.object) {
            world.removeCollisionObject(slot.object.get());
            slot.object.reset();
        }
        slot.kind = KindFor(slot);
        slot.builtFor = IsBody(slot.kind) ? slot.body : nullptr;
        const Transform& t = slot.collider->transform();
        slot.lastPosition = t.position();
        slot.lastRotation = t.rotation();
        slot.syncedAt = 0;
        const btTransform pose = PoseOf(slot, slot.lastPosition, slot.lastRotation);
        int flags = slot.collider->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (slot.kind == SlotKind::DynamicBody || slot.kind == SlotKind::KinematicBody) {
            Rigidbody& rb = *slot.body;
            const bool dynamic = slot.kind == SlotKind::DynamicBody;
            const float mass = dynamic ? std::max(rb.mass, 1e-4f) : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (dynamic) {
                slot.shape->calculateLocalInertia(mass, inertia);
            }
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, slot.shape.get(), inertia);
            info.m_startWorldTransform = pose;
            auto body = std::make_unique<btRigidBody>(info);
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            if (!dynamic) {
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            }
            slot.mass = rb.mass;
            slot.kinematic = rb.isKinematic;
            body->setCollisionFlags(flags);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setUserIndex(index);
            btRigidBody* raw = body.get();
            slot.object = std::move(body);
            raw->setLinearVelocity(ToBt(rb.pendingVelocity_));
            raw->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
            ApplyBodySettings(slot);
            world.addRigidBody(raw, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(slot.shape.get());
        object->setWorldTransform(pose);
        if (slot.kind == SlotKind::Static) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        } else {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            if (slot.kind == SlotKind::Character) {
                flags |= btCollisionObject::CF_CHARACTER_OBJECT;
            }
        }
        object->setCollisionFlags(flags);
        object->setActivationState(DISABLE_DEACTIVATION);
        object->setUserIndex(index);
        world.addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        slot.object = std::move(object);
    }

    // Re-applies the body's settings when one changed since they were last handed over.
    void ApplyChangedBodySettings(ColliderSlot& slot)
    {
        const Rigidbody& rb = *slot.body;
        const float scale = rb.useGravity ? rb.gravityScale : 0.0f;
        const ColliderSlot::BodySettings now{slot.kind == SlotKind::DynamicBody ? Physics::gravity() * scale : Vector3{},
                                             rb.drag, rb.angularDrag, rb.constraints};
        if (!(now == slot.applied)) {
            ApplyBodySettings(slot);
        }
    }

    void ApplyBodySettings(ColliderSlot& slot)
    {
        auto* body = static_cast<btRigidBody*>(slot.object.get());
        const Rigidbody& rb = *slot.body;
        const float scale = rb.useGravity ? rb.gravityScale : 0.0f;
        slot.applied = {slot.kind == SlotKind::DynamicBody ? Physics::gravity() * scale : Vector3{}, rb.drag,
                        rb.angularDrag, rb.constraints};
        body->setGravity(slot.kind == SlotKind::DynamicBody ? ToBt(Physics::gravity() * scale) : btVector3(0, 0, 0));
        body->setDamping(std::clamp(rb.drag, 0.0f, 1.0f), std::clamp(rb.angularDrag, 0.0f, 1.0f));
        const std::uint32_t k = rb.constraints;
        body->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
        body->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
        // The factors only scale what the solver does; a velocity set from code is cut here.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
    }

    // Finds the nearest body, starting with the collider's own object and going up. A body counts
    // only between AddBody and RemoveBody, so RemoveBody clears registered_ first and the search
    // then goes on to a body further up.
    static Rigidbody* LiveBodyInParent(const Collider& c)
    {
        for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
            for (const auto& component : t->gameObject().components()) {
                auto* rb = dynamic_cast<Rigidbody*>(component.get());
                if (rb != nullptr && rb->registered_ && !rb->isDestroyed()) {
                    return rb;
                }
            }
        }
        return nullptr;
    }

    // A character is moved by its own sweeps, so it may be attached to a Rigidbody but does not
    // serve as its shape.
    static bool CanBeBodyShape(const Collider& c) { return dynamic_cast<const CharacterController*>(&c) == nullptr; }

    // ---- stepping -----------------------------------------------------------------

    void SyncSlot(ColliderSlot& slot, int index)
    {
        const Transform& t = slot.collider->transform();
        // Most colliders stand still: unless it or a parent changed since the last read,
        // the pose and scale are the ones read then, and the slot's copies are current.
        const bool reread = t.ChangedSince(slot.syncedAt);
        if (reread) {
            slot.lastScale = t.lossyScale();
        }
        const ShapeKey key = KeyFor(*slot.collider, slot.lastScale, slot.character);
        if (!(key == slot.key)) {
            SaveVelocity(slot);
            BuildShape(slot);
            BuildObject(slot, index);
            return;
        }
        if (slot.body != nullptr && (slot.body->isKinematic != slot.kinematic || slot.body->mass != slot.mass)) {
            SwitchBody(slot);
        }
        const Vector3 position = reread ? t.position() : slot.lastPosition;
        const Quaternion rotation = reread ? t.rotation() : slot.lastRotation;
        const bool moved = !(position == slot.lastPosition) || !(rotation == slot.lastRotation);
        slot.syncedAt = Transform::changeCount();
        switch (slot.kind) {
        case SlotKind::DynamicBody: {
            ApplyChangedBodySettings(slot);
            Rigidbody& rb = *slot.body;
            if (moved || rb.hasMoveTarget_ || rb.hasRotationTarget_) {
                const Vector3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : position;
                const Quaternion r = rb.hasRotationTarget_ ? rb.rotationTarget_ : rotation;
                rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
                const btTransform pose = PoseOf(slot, p, r);
                slot.object->setWorldTransform(pose);
                slot.object->setInterpolationWorldTransform(pose);
                slot.lastPosition = position;
                slot.lastRotation = rotation;
            }
            break;
        }
        case SlotKind::KinematicBody: {
            Rigidbody& rb = *slot.body;
            if (moved || rb.hasMoveTarget_ || rb.hasRotationTarget_) {
                const Vector3 p = rb.hasMoveTarget_ ? rb.moveTarget_ : position;
                const Quaternion r = rb.hasRotationTarget_ ? rb.rotationTarget_ : rotation;
                if (!rb.hasMoveTarget_ && !rb.hasRotationTarget_) {
                    // Placed by code, not moved: no velocity to push others with.
                    slot.object->setInterpolationWorldTransform(PoseOf(slot, p, r));
                }
                slot.moveTargetTaken = rb.hasMoveTarget_ || rb.hasRotationTarget_;
                rb.hasMoveTarget_ = rb.hasRotationTarget_ = false;
                slot.object->setWorldTransform(PoseOf(slot, p, r));
                slot.lastPosition = position;
                slot.lastRotation = rotation;
            }
            break;
        }
        case SlotKind::Static:
        case SlotKind::Follower:
        case SlotKind::Character:
            if (moved) {
                slot.object->setWorldTransform(PoseOf(slot, position, rotation));
                if (slot.kind == SlotKind::Static) {
                    MoveStill(*slot.object);
                } else {
                    world.updateSingleAabb(slot.object.get());
                }
                slot.lastPosition = position;
                slot.lastRotation = rotation;
            }
            break;
        }
    }

    void SaveVelocity(ColliderSlot& slot)
    {
        if (slot.body != nullptr && slot.body == slot.builtFor && slot.object != nullptr && IsBody(slot.kind)) {
            const auto* body = static_cast<const btRigidBody*>(slot.object.get());
            slot.body->pendingVelocity_ = FromBt(body->getLinearVelocity());
            slot.body->pendingAngularVelocity_ = FromBt(body->getAngularVelocity());
        }
    }

    void WriteBack(ColliderSlot& slot)
    {
        if (slot.kind == SlotKind::KinematicBody) {
            // Only where MovePosition sent it; a Transform set by code is already right.
            if (!slot.moveTargetTaken) {
                return;
            }
            slot.moveTargetTaken = false;
        } else if (slot.kind != SlotKind::DynamicBody) {
            return;
        }
        const btTransform& pose = slot.object->getWorldTransform();
        const Quaternion rotation = FromBt(pose.getRotation()).normalized();
        // Reverses PoseOf. For an unturned body whose shape centre is at height 5 with an offset
        // of 1 upwards, the Transform goes to height 4.
        const Vector3 position = FromBt(pose.getOrigin()) - rotation * slot.scaledCenter;
        Transform& t = slot.collider->transform();
        t.SetPositionAndRotation(position, rotation);
        // Read back from the Transform, since a parent may round what was set. Any difference
        // would look like a move by code at the next sync.
        slot.lastPosition = t.position();
        slot.lastRotation = t.rotation();
    }

    // Two solid colliders report nothing, and neither do two that both lack a Rigidbody, unless
    // one of them is a character.
    static bool TriggerEligible(const ColliderSlot& a, const ColliderSlot& b)
    {
        if (!a.collider->isTrigger && !b.collider->isTrigger) {
            return false;
        }
        return a.attached != nullptr || b.attached != nullptr || a.kind == SlotKind::Character ||
               b.kind == SlotKind::Character;
    }

    // Lists the trigger pairs that touch after this step, compares them with the previous list and
    // queues an exit for a pair that is gone and an enter for a new one.
    void CollectTriggerPairs()
    {
        scratch.clear();
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int p = 0; p < m->getNumContacts() && !touching; ++p) {
                // Bullet also keeps contact points that are slightly apart, so a point counts as
                // touching at distance zero or below.
                touching = m->getContactPoint(p).getDistance() <= 0.0f;
            }
            if (!touching) {
                continue;
            }
            ColliderSlot* a = SlotOf(m->getBody0());
            ColliderSlot* b = SlotOf(m->getBody1());
            if (a == nullptr || b == nullptr || !TriggerEligible(*a, *b)) {
                continue;
            }
            // TriggerPair expects the lower serial first; sorting and matching depend on it.
            if (a->serial > b->serial) {
                std::swap(a, b);
            }
            scratch.push_back(TriggerPair{a->serial, b->serial, a->collider, b->collider});
        }
        // Sorted order lets the loop below compare both lists in one pass. Duplicates must go
        // because two colliders can share several manifolds, and a repeat would be queued as
        // another enter.
        std::sort(scratch.begin(), scratch.end());
        scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
        events.clear();
        std::size_t i = 0;
        std::size_t k = 0;
        // With inside (1,2), (1,5) and scratch (1,5), (3,4), the pair (1,2) sorts first and exits,
        // (1,5) is in both and is skipped, and (3,4) is left over and enters.
        while (i < inside.size() || k < scratch.size()) {
            if (k == scratch.size() || (i < inside.size() && inside[i] < scratch[k])) {
                events.push_back(TriggerEvent{inside[i++], false});
            } else if (i == inside.size() || scratch[k] < inside[i]) {
                events.push_back(TriggerEvent{scratch[k++], true});
            } else {
                ++i;
                ++k;
            }
        }
        // The old list becomes the next scratch buffer, so its memory is reused.
        inside.swap(scratch);
    }

    // False once the collider has left the world, even if it was added again since, because that
    // gave it a new serial.
    bool Live(const Collider* c, std::uint32_t serial) const
    {
        return c->handle_ >= 0 && slots[static_cast<size_t>(c->handle_)].serial == serial;
    }

    void DispatchEvents()
    {
        // Callbacks may add or remove colliders; each event carries what it needs.
        for (std::size_t e = 0; e < events.size(); ++e) {
            const TriggerEvent event = events[e];
            if (event.enter) {
                // An earlier callback may have disabled one of the two, and a collider that has
                // left gets no enter.
                if (!Live(event.pair.a, event.pair.serialA) || !Live(event.pair.b, event.pair.serialB)) {
                    continue;
                }
                Deliver(*event.pair.a, *event.pair.b, true, false);
                // The callback just made may itself have removed either side, so both are checked
                // again before the other one is told.
                if (Live(event.pair.a, event.pair.serialA) && Live(event.pair.b, event.pair.serialB)) {
                    Deliver(*event.pair.b, *event.pair.a, true, false);
                }
            } else {
                Deliver(*event.pair.a, *event.pair.b, false, false);
                Deliver(*event.pair.b, *event.pair.a, false, false);
            }
        }
        events.clear();
    }

    // With `leaving` set, the object may already be inactive, so its components hear of the exit
    // unless they are destroyed. Otherwise they must be active and enabled.
    static void DeliverTo(GameObject& object, Collider& other, bool enter, bool leaving)
    {
        const std::vector<std::unique_ptr<Component>>& components = object.components();
        // Goes by index and reads the size each round, because a callback may add components and
        // move the vector's storage.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component& c = *components[i];
            const bool reachable = leaving ? !c.isDestroyed() : c.isActiveAndEnabled();
            if (!reachable) {
                continue;
            }
            if (enter) {
                CallComponent(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
            } else {
                CallComponent(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
            }
        }
    }

    // Tells `self`'s object (and its body's object) about `other`.
    static void Deliver(Collider& self, Collider& other, bool enter, bool selfLeaving)
    {
        GameObject& object = self.gameObject();
        DeliverTo(object, other, enter, selfLeaving);
        // A collider on a child also reports to the object that holds its Rigidbody. The
        // comparison keeps a body on the same object from being told twice.
        if (Rigidbody* body = LiveBodyInParent(self); body != nullptr && &body->gameObject() != &object) {
            DeliverTo(body->gameObject(), other, enter, selfLeaving);
        }
    }

    // Sends the exits of a collider that is being removed at once, without waiting for the next
    // step. The serial is passed in because Remove has already given the slot back.
    void ExitAllOf(Collider& leaving, std::uint32_t serial)
    {
        for (std::size_t i = 0; i < inside.size();) {
            if (inside[i].serialA != serial && inside[i].serialB != serial) {
                ++i;
                continue;
            }
            const TriggerPair pair = inside[i];
            // Taken off the list before the callbacks run, so a nested Remove does not report the
            // same pair again.
            inside.erase(inside.begin() + static_cast<std::ptrdiff_t>(i));
            Deliver(*pair.a, *pair.b, false, pair.a == &leaving);
            Deliver(*pair.b, *pair.a, false, pair.b == &leaving);
            i = 0; // callbacks may have changed the list
        }
    }

    // ---- character --------------------------------------------------------------

    struct SweepResult : btCollisionWorld::ClosestConvexResultCallback {
        SweepResult(Impl& impl, const ColliderSlot& self, const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), impl(impl), self(self), direction((to - from).normalized())
        {
        }
        // What stops a character's sweep: solid colliders on layers it collides with, other than
        // itself.
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const ColliderSlot* other = impl.SlotOf(object);
            return other != nullptr && other != &self && !other->collider->isTrigger &&
                   LayersCollide(self.collider->gameObject(), other->collider->gameObject());
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
        {
            // Bullet may give the normal in the hit object's local space; it is turned into world
            // space before it is compared with the sweep direction.
            const btVector3 normal = normalInWorldSpace
                                         ? result.m_hitNormalLocal
                                         : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            // Returning here leaves the closest fraction as it was, so a wall the capsule slides
            // along does not hide an obstacle farther on.
            if (normal.dot(direction) >= -1e-4f) {
                return 1.0f; // moving away from (or along) it: not in the way
            }
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
        Impl& impl;
        const ColliderSlot& self;
        btVector3 direction;
    };

    struct Hit {
        bool hit = false;
        float distance = 0.0f; // along the sweep
        Vector3 normal{};
    };

    // Finds the nearest blocking hit of the slot's capsule along `delta` without moving anything.
    // The path starts at `from`, not at the Bullet object's pose. The slot must be a character's,
    // as the shape is cast to a convex one.
    Hit Sweep(const ColliderSlot& slot, Vector3 from, Vector3 delta)
    {
        Hit out;
        const float length = delta.magnitude();
        // Too short a path has no direction to normalise, so it counts as clear.
        if (length < 1e-6f) {
            return out;
        }
        const btTransform start(btQuaternion::getIdentity(), ToBt(from));
        const btTransform end(btQuaternion::getIdentity(), ToBt(from + delta));
        SweepResult result(*this, slot, start.getOrigin(), end.getOrigin());
        world.convexSweepTest(static_cast<const btConvexShape*>(slot.shape.get()), start, end, result, 0.0f);
        if (result.hasHit()) {
            out.hit = true;
            // The fraction is a share of the whole sweep: 0.25 of a sweep of 2 units is 0.5 units.
            out.distance = result.m_closestHitFraction * length;
            out.normal = FromBt(result.m_hitNormalWorld).normalized();
        }
        return out;
    }

    // Gathers the push that frees the character from what it overlaps, with positive and negative
    // pushes kept apart for each axis.
    struct RecoverResult : btCollisionWorld::ContactResultCallback {
        RecoverResult(Impl& impl, const ColliderSlot& self) : impl(impl), self(self) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override
        {
            const ColliderSlot* other = impl.SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return other != nullptr && other != &self && !other->collider->isTrigger &&
                   LayersCollide(self.collider->gameObject(), other->collider->gameObject());
        }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper*, int, int) override
        {
            const float depth = point.getDistance();
            // The distance is negative where shapes overlap. Mere touching and tiny overlaps are
            // left alone, so resting against a wall causes no push.
            if (depth < -1e-4f) {
                // The normal points from the second object towards the first.
                const btVector3 n = w0->getCollisionObject() == self.object.get() ? point.m_normalWorldOnB
                                                                                   : -point.m_normalWorldOnB;
                const btVector3 push = n * -depth;
                for (int axis = 0; axis < 3; ++axis) {
                    // Per axis, the largest push each way, so two overlapping walls do not add up.
                    if (push[axis] > positive[axis]) {
                        // Pushes of 0.2 and 0.3 along +x leave 0.3 here. One of 0.1 the other way
                        // goes into `negative`, and Recover adds the two to 0.2.
                        positive[axis] = push[axis];
                    }
                    if (push[axis] < negative[axis]) {
                        negative[axis] = push[axis];
                    }
                }
                any = true;
            }
            return 0.0f;
        }
        Impl& impl;
        const ColliderSlot& self;
        btVector3 positive{0, 0, 0};
        btVector3 negative{0, 0, 0};
        bool any = false;
    };

    // Updates the bounding box along with the pose, so rays and other characters' sweeps find the
    // capsule where it now is.
    void PlaceCharacter(ColliderSlot& slot, Vector3 capsuleCentre)
    {
        slot.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(capsuleCentre)));
        world.updateSingleAabb(slot.object.get());
    }

    // Pushes the capsule out of overlaps, since something may have moved into it after the last
    // Move. One push can lead into another collider, hence the repeats. The Bullet object may end
    // up one push behind the returned centre; Move places it at the end.
    Vector3 Recover(ColliderSlot& slot, Vector3 centre)
    {
        for (int i = 0; i < kRecoverIterations; ++i) {
            PlaceCharacter(slot, centre);
            RecoverResult result(*this, slot);
            world.contactTest(slot.object.get(), result);
            if (!result.any) {
                break;
            }
            centre += FromBt(result.positive + result.negative);
        }
        return centre;
    }

    // Moves in four stages: out of overlaps, up by the step height and any rise, across with
    // sliding, then down to the floor. The Transform is written once, at the end. Until then
    // cc.grounded_ still tells how the previous Move ended, and both the step lift and the floor
    // snap depend on that.
    std::uint32_t Move(ColliderSlot& slot, CharacterController& cc, Vector3 motion)
    {
        Transform& t = cc.transform();
        const Vector3 start = t.position() + cc.center;
        Vector3 centre = Recover(slot, start);
        const float skin = std::max(cc.skinWidth, 1e-4f);
        // Ground counts as floor when the y of its normal is at least this; the default limit of
        // 45 degrees gives about 0.707.
        const float cosSlope = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * 0.017453292f);
        std::uint32_t flags = kCollidedNone;
        const Vector3 horizontal{motion.x, 0.0f, motion.z};
        const bool walking = horizontal.sqrMagnitude() > 1e-12f;
        // Splits the vertical motion so that at least one part is zero: the up sweep uses the
        // rise, the down sweep the fall.
        const float rise = std::max(motion.y, 0.0f);
        const float fall = std::max(-motion.y, 0.0f);

        // Up: the step offset (to climb ledges) plus any upward motion.
        const float wantUp = (walking && (cc.grounded_ || motion.y <= 0.0f) ? std::max(cc.stepOffset, 0.0f) : 0.0f) + rise;
        // Standing still or rising in mid-air adds no step height, so a jump is not lifted onto
        // ledges on its way up.
        float climbed = wantUp;
        if (const Hit up = Sweep(slot, centre, Vector3::up() * wantUp); up.hit) {
            climbed = std::max(0.0f, up.distance - skin);
            // A ceiling is reported when it cuts the rise itself, not when it limits just the
            // step. Step 0.3, rise 0.1 and a ceiling met at 0.25 with skin 0.02 give a climb of
            // 0.23, which still covers the rise.
            if (rise > 0.0f && climbed < rise) {
                flags |= kCollidedAbove;
            }
        }
        centre += Vector3::up() * climbed;
        // The part of the climb that was step lift; the down sweep takes it back.
        const float stepUsed = std::max(0.0f, climbed - rise);

        // Across: slide along what is hit; two walls at once leave only their crease.
        Vector3 remaining = horizontal;
        Vector3 firstNormal{};
        bool hadFirst = false;
        // Each round goes up to the next surface and turns the motion that is left along it.
        for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
            const Hit hit = Sweep(slot, centre, remaining);
            if (!hit.hit) {
                centre += remaining;
                break;
            }
            const float length = remaining.magnitude();
            const Vector3 direction = remaining / length;
            Vector3 n = hit.normal;
            // Too steep to stand on, so it is treated as an upright wall. Otherwise walking
            // against it would slide the character upwards.
            if (n.y < cosSlope) {
                n = Vector3{n.x, 0.0f, n.z}.normalized();
                flags |= kCollidedSides;
            }
            // A normal with no horizontal part, as on a flat underside, leaves no direction to
            // slide in.
            if (n.sqrMagnitude() < 0.5f) {
                centre += direction * std::max(0.0f, hit.distance - skin);
                break;
            }
            // Stop a skin short along the way and keep a skin's gap from the surface, so the
            // next sweep never starts touching it (sweeps from contact are unreliable).
            const float moved = std::max(0.0f, hit.distance - skin);
            // Distance from the surface after stopping short. Head on, with skin 0.02, it is 0.02
            // and nothing is added; at a dot product of -0.5 it is 0.01, and the next line adds
            // the other 0.01 along the normal.
            const float gap = (hit.distance - moved) * std::max(0.0f, -Vector3::Dot(direction, n));
            centre += direction * moved + n * std::max(0.0f, skin - gap);
            // Motion beyond the hit, turned along the surface: a move of 1 unit stopped at 0.4 has
            // 0.6 left to turn.
            Vector3 rest = Vector3::ProjectOnPlane(remaining * (1.0f - hit.distance / length), n);
            // Sliding along this surface would lead back into the previous one, so follow the line
            // where the two meet.
            if (hadFirst && Vector3::Dot(rest, firstNormal) < 0.0f) {
                const Vector3 crease = Vector3::Cross(firstNormal, n).normalized();
                rest = crease * Vector3::Dot(rest, crease);
            }
            if (Vector3::Dot(rest, horizontal) <= 0.0f) {
                break; // never back away from where the player pushes
            }
            firstNormal = n;
            hadFirst = true;
            // The vertical part of a slide up a slope is dropped; the step lift and the down sweep
            // settle the height.
            remaining = Vector3{rest.x, 0.0f, rest.z};
        }

        // Down: undo the step, fall, and keep to the floor over a ledge no higher than a step.
        const float snap = cc.grounded_ && motion.y <= 0.0f ? std::max(cc.stepOffset, 0.0f) : 0.0f;
        // For a walker on the ground with step 0.3 and motion.y of -0.01 this is 0.3 + 0.01 + 0.3
        // = 0.61. A floor within that reach is followed down; with none, 0.31 is used and the
        // character begins to fall.
        const float wantDown = stepUsed + fall + snap;
        bool grounded = false;
        if (wantDown > 0.0f) {
            const Hit down = Sweep(slot, centre, Vector3::down() * wantDown);
            if (down.hit) {
                centre += Vector3::down() * std::max(0.0f, down.distance - skin);
                // Ground steeper than the limit stops the fall but leaves the character
                // ungrounded, so the next Move does not snap to it.
                if (down.normal.y >= cosSlope) {
                    grounded = true;
                    flags |= kCollidedBelow;
                } else {
                    flags |= kCollidedSides;
                }
            } else {
                // The snap is left out, as it is there to reach a floor and not to speed up a
                // fall.
                centre += Vector3::down() * (stepUsed + fall);
            }
        }
        PlaceCharacter(slot, centre);
        t.setPosition(centre - cc.center);
        // Keeps the next SyncSlot from taking this as a move made by code.
        slot.lastPosition = t.position();
        slot.lastRotation = t.rotation();
        cc.grounded_ = grounded;
        cc.flags_ = flags;
        const float dt = Time::deltaTime();
        // Measured from where the Transform was, so pushes out of overlaps count as well. It is
        // zero when no time has passed.
        cc.velocity_ = dt > 0.0f ? (centre - start) / dt : Vector3{};
        return flags;
    }
};

// ---- PhysicsWorld -----------------------------------------------------------------

long PhysicsWorld::libraryAllocationCount() { return libraryAllocations.load(); }

// The comma expression installs the counting allocator before Impl is made, because Bullet's parts
// allocate while they are constructed and memory must be freed by the partner of the function it
// came from.
PhysicsWorld::PhysicsWorld(Engine& engine) : impl_((btAlignedAllocSetCustom(&CountedAlloc, &CountedFree), std::make_unique<Impl>()))
{
    impl_->engine = &engine;
    impl_->id = nextWorldId++;
    liveWorlds().push_back(this);
}

PhysicsWorld::~PhysicsWorld()
{
    std::erase(liveWorlds(), this);
    for (ColliderSlot& slot : impl_->slots) {
        if (slot.collider != nullptr) {
            // A collider that outlives the world must not keep an index into it; with -1 it counts
            // as not registered.
            slot.collider->handle_ = -1;
        }
        if (slot.body != nullptr) {
            slot.body->handle_ = -1;
            slot.body->registered_ = false;
        }
    }
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine)
{
    if (PhysicsWorld* existing = Of(engine)) {
        return *existing;
    }
    // The hook owns the world, so the world goes when the engine drops its hooks, after
    // the engine has destroyed every object (and so every collider has left).
    std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
    PhysicsWorld& raw = *world;
    engine.AddFrameHook(FramePhase::FixedStep, [world] { world->Step(Time::fixedDeltaTime()); }, "physics");
    engine.AddFrameHook(FramePhase::EndOfFrame, [world] { world->BuildAdded(); }, "physics objects");
    return raw;
}

PhysicsWorld* PhysicsWorld::Of(const Engine& engine)
{
    for (PhysicsWorld* world : liveWorlds()) {
        if (world->impl_->engine == &engine) {
            return world;
        }
    }
    return nullptr;
}

// Lets a collider find its world without holding a pointer to it; null once that world has been
// destroyed.
PhysicsWorld* PhysicsWorld::FindWorld(std::uint64_t worldId)
{
    for (PhysicsWorld* world : liveWorlds()) {
        if (world->impl_->id == worldId) {
            return world;
        }
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return Engine::exists() ? Of(Engine::current()) : nullptr; }

std::uint64_t PhysicsWorld::id() const { return impl_->id; }

int PhysicsWorld::colliderCount() const
{
    // Slots are reused but not erased, so the free ones are taken off the count.
    return static_cast<int>(impl_->slots.size() - impl_->freeSlots.size());
}

int PhysicsWorld::bodyCount() const { return impl_->bodies; }

int PhysicsWorld::triggerPairCount() const { return static_cast<int>(impl_->inside.size()); }

void PhysicsWorld::SyncTransforms()
{
    impl_->BuildStale();
    for (std::size_t i = 0; i < impl_->slots.size(); ++i) {
        if (impl_->slots[i].collider != nullptr) {
            impl_->SyncSlot(impl_->slots[i], static_cast<int>(i));
        }
    }
    impl_->PairMoversIfNeeded();
}

// Runs one fixed step. Results are written back for all slots before a trigger callback runs, so
// callbacks see the objects in their new places. Followers of a moved body catch up in Bullet at
// the next sync.
void PhysicsWorld::Step(float seconds)
{
    Impl& w = *impl_;
    SyncTransforms();
    if (seconds > 0.0f) {
        // With 0 substeps Bullet takes one step of exactly `seconds`, without splitting it or
        // saving up time.
        w.world.stepSimulation(seconds, 0, seconds);
    } else {
        // No time to simulate, but contacts are still refreshed so trigger enters and exits come
        // through.
        w.world.performDiscreteCollisionDetection();
    }
    for (ColliderSlot& slot : w.slots) {
        if (slot.collider != nullptr) {
            w.WriteBack(slot);
        }
    }
    w.CollectTriggerPairs();
    w.DispatchEvents();
}

void PhysicsWorld::Add(Collider& collider)
{
    Impl& w = *impl_;
    if (collider.handle_ >= 0) {
        return;
    }
    int index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<int>(w.slots.size());
        w.slots.emplace_back();
    }
    ColliderSlot& slot = w.slots[static_cast<size_t>(index)];
    slot.collider = &collider;
    slot.serial = w.nextSerial++;
    collider.handle_ = index;
    collider.worldId_ = w.id;
    slot.attached = Impl::LiveBodyInParent(collider);
    slot.body = nullptr;
    if (slot.attached != nullptr && slot.attached->handle_ < 0 && &slot.attached->gameObject() == &collider.gameObject() &&
        Impl::CanBeBodyShape(collider)) {
        slot.body = slot.attached;
        slot.attached->handle_ = index;
    }
    slot.character = dynamic_cast<const CharacterController*>(&collider);
    slot.object.reset();
    w.MarkStale(slot);
}

void PhysicsWorld::Forget(Collider& collider) { impl_->Forget(collider); }

void PhysicsWorld::Prewarm(GameObject& root)
{
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        impl_->Prewarm(*collider);
    }
}

void PhysicsWorld::BuildAdded() { impl_->BuildStale(); }

void PhysicsWorld::Remove(Collider& collider)
{
    Impl& w = *impl_;
    if (collider.handle_ < 0) {
        return;
    }
    const int index = collider.handle_;
    ColliderSlot& slot = w.slots[static_cast<size_t>(index)];
    const std::uint32_t serial = slot.serial;
    Rigidbody* body = slot.body;
    if (body != nullptr) {
        w.SaveVelocity(slot);
        body->handle_ = -1;
    }
    w.ClearStale(slot);
    if (slot.object) {
        w.Park(slot);
    }
    slot.object.reset();
    slot.shape.reset();
    slot.meshData.reset();
    slot.collider = nullptr;
    slot.body = nullptr;
    slot.attached = nullptr;
    collider.handle_ = -1;
    w.freeSlots.push_back(index);
    w.ExitAllOf(collider, serial);
    if (body != nullptr && body->registered_) {
        // Another collider on the object may take over as the body's shape.
        for (const auto& component : body->gameObject().components()) {
            auto* other = dynamic_cast<Collider*>(component.get());
            if (other != nullptr && other != &collider && other->handle_ >= 0 && Impl::CanBeBodyShape(*other)) {
                ColliderSlot& next = w.slots[static_cast<size_t>(other->handle_)];
                next.body = body;
                body->handle_ = other->handle_;
                w.MarkStale(next);
                break;
            }
        }
    }
}

void PhysicsWorld::Reshape(MeshCollider& collider)
{
    if (collider.handle_ < 0) {
        return;
    }
    ColliderSlot& slot = impl_->slots[static_cast<size_t>(collider.handle_)];
    // Bullet points into the collider's arrays: rebuild at once, before anything queries.
    impl_->ClearStale(slot);
    impl_->SaveVelocity(slot);
    impl_->BuildShape(slot);
    impl_->BuildObject(slot, collider.handle_);
}

void PhysicsWorld::AddBody(Rigidbody& body)
{
    Impl& w = *impl_;
    if (body.registered_) {
        return;
    }
    body.registered_ = true;
    body.worldId_ = w.id;
    body.handle_ = -1;
    ++w.bodies;
    // Colliders already in the world on this object and below now move with the body.
    for (std::size_t i = 0; i < w.slots.size(); ++i) {
        ColliderSlot& slot = w.slots[i];
        if (slot.collider == nullptr || slot.attached == &body) {
            continue;
        }
        Rigidbody* owner = Impl::LiveBodyInParent(*slot.collider);
        if (owner != &body) {
            continue;
        }
        slot.attached = &body;
        if (body.handle_ < 0 && &slot.collider->gameObject() == &body.gameObject() && Impl::CanBeBodyShape(*slot.collider)) {
            slot.body = &body;
            body.handle_ = static_cast<int>(i);
        }
        w.MarkStale(slot);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    Impl& w = *impl_;
    if (!body.registered_) {
        return;
    }
    if (body.handle_ >= 0) {
        w.SaveVelocity(w.slots[static_cast<size_t>(body.handle_)]);
    }
    body.registered_ = false;
    body.handle_ = -1;
    --w.bodies;
    for (std::size_t i = 0; i < w.slots.size(); ++i) {
        ColliderSlot& slot = w.slots[i];
        if (slot.collider == nullptr || slot.attached != &body) {
            continue;
        }
        slot.body = nullptr;
        slot.attached = Impl::LiveBodyInParent(*slot.collider);
        w.MarkStale(slot);
    }
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const
{
    impl_->BuildStale();
    if (body.handle_ < 0 || !impl_->slots[static_cast<size_t>(body.handle_)].object) {
        return angular ? body.pendingAngularVelocity_ : body.pendingVelocity_;
    }
    const auto* rb = static_cast<const btRigidBody*>(impl_->slots[static_cast<size_t>(body.handle_)].object.get());
    return FromBt(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, Vector3 velocity, bool angular)
{
    (angular ? body.pendingAngularVelocity_ : body.pendingVelocity_) = velocity;
    impl_->BuildStale();
    if (body.handle_ < 0) {
        return;
    }
    ColliderSlot& slot = impl_->slots[static_cast<size_t>(body.handle_)];
    if (slot.kind != SlotKind::DynamicBody) {
        return; // a kinematic body's velocity is where it is moved
    }
    auto* rb = static_cast<btRigidBody*>(slot.object.get());
    if (angular) {
        rb->setAngularVelocity(ToBt(velocity) * rb->getAngularFactor());
    } else {
        rb->setLinearVelocity(ToBt(velocity) * rb->getLinearFactor());
    }
}

std::uint32_t PhysicsWorld::MoveCharacter(CharacterController& character, Vector3 motion)
{
    if (character.handle_ < 0) {
        return kCollidedNone;
    }
    impl_->BuildStale();
    return impl_->Move(impl_->slots[static_cast<size_t>(character.handle_)], character, motion);
}

namespace {

// The nearest hit along one ray. It walks the broadphase's trees nearer boxes first and
// skips every box that begins beyond the nearest hit so far (a ray into a head meets its
// shell or a front piece and looks no deeper); spheres, capsules and boxes are answered
// in closed form, meshes by Bullet's own tree.
struct NearestRayHit {
    NearestRayHit(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& direction, float length,
                  std::uint32_t mask, bool triggers)
        : impl(impl), from(from), to(from + direction * length), direction(direction), best(length), mask(mask),
          triggers(triggers)
    {
        for (int axis = 0; axis < 3; ++axis) {
            inverse[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
        }
    }

    // Where the ray enters `box` if it does before the nearest hit so far (0 from inside).
    bool Enters(const btDbvtVolume& box, float& entry) const
    {
        float enter = 0.0f;
        float leave = best;
        for (int axis = 0; axis < 3; ++axis) {
            float a = (box.Mins()[axis] - from[axis]) * inverse[axis];
            float b = (box.Maxs()[axis] - from[axis]) * inverse[axis];
            if (a > b) {
                std::swap(a, b);
            }
            enter = std::max(enter, a);
            leave = std::min(leave, b);
            if (enter > leave) {
                return false;
            }
        }
        entry = enter;
        return true;
    }

    void Walk(std::vector<std::pair<const btDbvtNode*, float>>& stack, const btDbvtNode* root)
    {
        float entry = 0.0f;
        if (root == nullptr || !Enters(root->volume, entry)) {
            return;
        }
        stack.clear();
        stack.emplace_back(root, entry);
        while (!stack.empty()) {
            const auto [node, enter] = stack.back();
            stack.pop_back();
            if (enter > best) {
                continue; // a nearer hit came since it was pushed
            }
            if (node->isleaf()) {
                Consider(static_cast<const btBroadphaseProxy*>(node->data));
                continue;
            }
            float near = 0.0f;
            float far = 0.0f;
            const bool hitsFirst = Enters(node->childs[0]->volume, near);
            const bool hitsSecond = Enters(node->childs[1]->volume, far);
            const btDbvtNode* first = node->childs[0];
            const btDbvtNode* second = node->childs[1];
            if (hitsFirst && hitsSecond) {
                if (far < near) {
                    std::swap(first, second);
                    std::swap(near, far);
                }
                stack.emplace_back(second, far); // the nearer child is walked first
                stack.emplace_back(first, near);
            } else if (hitsFirst) {
                stack.emplace_back(first, near);
            } else if (hitsSecond) {
                stack.emplace_back(second, far);
            }
        }
    }

    void Consider(const btBroadphaseProxy* proxy)
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ColliderSlot* slot = impl.SlotOf(object);
        if (slot == nullptr || (slot->collider->isTrigger && !triggers) ||
            !((mask >> LayerOf(slot->collider->gameObject())) & 1u)) {
            return;
        }
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        const btMatrix3x3& basis = pose.getBasis();
        // The transposed basis turns the ray into the shape's frame.
        const Vector3 localFrom = FromBt((from - pose.getOrigin()) * basis);
        const Vector3 localDirection = FromBt(direction * basis);
        ConvexRayHit entry;
        bool entered = false;
        switch (shape->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            entered = RayEntersSphere(localFrom, localDirection, best,
                                      static_cast<const btSphereShape*>(shape)->getRadius(), entry);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            entered = RayEntersCapsule(localFrom, localDirection, best, capsule->getRadius(), capsule->getHalfHeight(),
                                       entry);
            break;
        }
        case BOX_SHAPE_PROXYTYPE:
            entered = RayEntersBox(localFrom, localDirection, best,
                                   FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), entry);
            break;
        default: {
            const float length = (to - from).length();
            btCollisionWorld::ClosestRayResultCallback nearest(from, to);
            nearest.m_closestHitFraction = best / length;
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), object, shape, pose, nearest);
            if (nearest.hasHit()) {
                Take(*slot, nearest.m_closestHitFraction * length, nearest.m_hitNormalWorld);
            }
            return;
        }
        }
        if (entered && entry.distance < best) {
            Take(*slot, entry.distance, basis * ToBt(entry.normal));
        }
    }

    void Take(const ColliderSlot& slot, float distance, const btVector3& normal)
    {
        best = distance;
        hitSlot = &slot;
        hitNormal = normal;
    }

    PhysicsWorld::Impl& impl;
    btVector3 from;
    btVector3 to;
    btVector3 direction;
    btVector3 inverse; // of the direction, large where it is 0
    float best; // the nearest hit's distance so far, or the ray's length
    std::uint32_t mask;
    bool triggers;
    const ColliderSlot* hitSlot = nullptr;
    btVector3 hitNormal{0, 0, 0};
};

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers)
{
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance > 0.0f)) {
        return false;
    }
    const float length = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = ToBt(origin);
    impl_->BuildStale();
    NearestRayHit nearest(*impl_, from, ToBt(dir), length, layerMask, triggers == QueryTriggerInteraction::Collide);
    for (const btDbvt& set : impl_->broadphase.m_sets) {
        nearest.Walk(impl_->rayStack, set.m_root);
    }
    if (nearest.hitSlot == nullptr) {
        return false;
    }
    hit.collider = nearest.hitSlot->collider;
    hit.rigidbody = nearest.hitSlot->attached;
    hit.point = origin + dir * nearest.best;
    hit.normal = FromBt(nearest.hitNormal).normalized();
    hit.distance = nearest.best;
    return true;
}

} // namespace bd
