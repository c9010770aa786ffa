// What the shop's physics costs: one fixed step of a shop-sized room (floor, walls,
// ceiling, furniture boxes and a door trigger) with the player's capsule and 30 upright
// capsule bodies walking about, and 1,000 ray casts against the same room.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace bd {
namespace {

constexpr int kBodies = 30;
constexpr float kStep = 0.02f;

struct BoxSpec {
    Vector3 position;
    Vector3 size;
    bool trigger;
};

// An 8 m x 10 m room, 3 m high, with what stands in a small barber shop.
constexpr BoxSpec kRoom[] = {
    {{0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 10.0f}, false},   // floor
    {{0.0f, 3.5f, 0.0f}, {8.0f, 1.0f, 10.0f}, false},    // ceiling
    {{-4.1f, 1.5f, 0.0f}, {0.2f, 3.0f, 10.0f}, false},   // walls
    {{4.1f, 1.5f, 0.0f}, {0.2f, 3.0f, 10.0f}, false},
    {{0.0f, 1.5f, 5.1f}, {8.0f, 3.0f, 0.2f}, false},
    {{-2.5f, 1.5f, -5.1f}, {3.0f, 3.0f, 0.2f}, false},   // front wall either side of the door
    {{2.5f, 1.5f, -5.1f}, {3.0f, 3.0f, 0.2f}, false},
    {{0.0f, 1.0f, -5.1f}, {2.0f, 2.0f, 1.0f}, true},     // door trigger
    {{-3.0f, 0.5f, 3.5f}, {1.6f, 1.0f, 0.6f}, false},    // counter
    {{-3.5f, 0.25f, -2.0f}, {0.8f, 0.5f, 2.0f}, false},  // sofas
    {{3.5f, 0.25f, -2.0f}, {0.8f, 0.5f, 2.0f}, false},
    {{-1.0f, 0.4f, 2.0f}, {0.7f, 0.8f, 0.7f}, false},    // barber chairs
    {{1.0f, 0.4f, 2.0f}, {0.7f, 0.8f, 0.7f}, false},
    {{0.0f, 1.5f, 4.9f}, {3.0f, 1.2f, 0.1f}, false},     // mirror frame
    {{3.8f, 1.2f, 3.0f}, {0.4f, 2.4f, 1.5f}, false},     // shelves
};

void BuildShop(Engine& engine)
{
    Scene& scene = engine.activeScene();
    for (const BoxSpec& spec : kRoom) {
        GameObject& object = scene.CreateGameObject("Room");
        object.transform().setPosition(spec.position);
        auto* box = object.AddComponent<BoxCollider>();
        box->size = spec.size;
        box->isTrigger = spec.trigger;
    }
}

// The player and 30 customers walking in circles, their velocities set each step.
class Walkers : public Component {
public:
    void FixedUpdate() override
    {
        for (int i = 0; i < kBodies; ++i) {
            const float phase = Time::time() + static_cast<float>(i);
            bodies[i]->setVelocity({std::cos(phase), bodies[i]->velocity().y, std::sin(phase)});
        }
    }
    Rigidbody* bodies[kBodies] = {};
};

void BuildPeople(Engine& engine)
{
    Scene& scene = engine.activeScene();
    GameObject& player = scene.CreateGameObject("Player");
    player.transform().setPosition({0.0f, 0.0f, -3.0f});
    player.AddComponent<CharacterController>()->center = {0.0f, 0.9f, 0.0f};
    auto* walkers = scene.CreateGameObject("Walkers").AddComponent<Walkers>();
    for (int i = 0; i < kBodies; ++i) {
        GameObject& customer = scene.CreateGameObject("Customer");
        customer.transform().setPosition({-3.0f + 1.2f * static_cast<float>(i % 6), 0.05f, -3.5f + 1.4f * static_cast<float>(i / 6)});
        auto* capsule = customer.AddComponent<CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = {0.0f, 0.9f, 0.0f};
        auto* body = customer.AddComponent<Rigidbody>();
        body->mass = 70.0f;
        body->constraints = kFreezeRotation;
        walkers->bodies[i] = body;
    }
}

void BM_ShopFixedStep(benchmark::State& state)
{
    Engine engine{Engine::Settings{kStep, 5, 1}};
    BuildShop(engine);
    BuildPeople(engine);
    for (int i = 0; i < 50; ++i) {
        engine.Step(kStep); // settle onto the floor
    }
    PhysicsWorld& world = *PhysicsWorld::Of(engine);
    for (auto _ : state) {
        world.Step(kStep);
    }
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
}
BENCHMARK(BM_ShopFixedStep)->Unit(benchmark::kMicrosecond);

void BM_ShopRaycasts(benchmark::State& state)
{
    Engine engine{Engine::Settings{kStep, 5, 1}};
    BuildShop(engine);
    BuildPeople(engine);
    engine.Step(kStep);
    constexpr int kRays = 1000;
    Vector3 directions[kRays];
    for (int i = 0; i < kRays; ++i) {
        // Spread over the sphere (golden-angle spiral) from the player's eye height.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / kRays;
        const float r = std::sqrt(1.0f - y * y);
        const float angle = 2.39996323f * static_cast<float>(i);
        directions[i] = {r * std::cos(angle), y, r * std::sin(angle)};
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const Vector3& direction : directions) {
            RaycastHit hit;
            hits += Physics::Raycast({0.0f, 1.6f, -3.0f}, direction, hit, 20.0f, Physics::kDefaultRaycastLayers,
                                     QueryTriggerInteraction::Ignore)
                        ? 1
                        : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_ShopRaycasts)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace bd

BENCHMARK_MAIN();
