/*
 * Forwards scene queries to the current physics world and holds the layer matrix and gravity,
 * which belong to no world. Each layer has a 32-bit mask of the layers it collides with, and
 * IgnoreLayerCollision edits both sides of a pair so that the matrix stays symmetric.
 */
#include "platform/physics/Physics.h"

#include <array>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

namespace {
constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

struct PhysicsSettings {
    std::array<std::uint32_t, Physics::kLayerCount> masks;
    Vector3 gravity = kDefaultGravity;
    PhysicsSettings() { masks.fill(Physics::kAllLayers); }
};

PhysicsSettings& settings()
{
    // Built with the defaults on first use and shared by every caller from then on.
    static PhysicsSettings s;
    return s;
}

bool ValidLayer(int layer, const char* what)
{
    if (layer >= 0 && layer < Physics::kLayerCount) {
        return true;
    }
    Debug::LogError(std::string("Physics::") + what + ": layer " + std::to_string(layer) +
                    " is out of range; layers are 0 to 31");
    return false;
}
} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers)
{
    PhysicsWorld* world = PhysicsWorld::Current();
    return world != nullptr && world->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) {
        return;
    }
    auto& masks = settings().masks;
    const auto bitA = 1u << a;
    const auto bitB = 1u << b;
    // Ignoring layers 3 and 5 clears bit 5 in masks[3] and bit 3 in masks[5]; with a equal to b
    // both lines touch the same bit.
    if (ignore) {
        masks[static_cast<size_t>(a)] &= ~bitB;
        masks[static_cast<size_t>(b)] &= ~bitA;
    } else {
        masks[static_cast<size_t>(a)] |= bitB;
        masks[static_cast<size_t>(b)] |= bitA;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b)
{
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision")) {
        return false;
    }
    // Reading one side is enough because the matrix is symmetric; a clear bit means the pair is
    // ignored.
    return ((settings().masks[static_cast<size_t>(a)] >> b) & 1u) == 0;
}

std::uint32_t Physics::CollisionMaskOf(int layer)
{
    // An out-of-range layer yields an empty mask, so it collides with nothing, and unlike the
    // calls above this logs no error.
    return layer >= 0 && layer < kLayerCount ? settings().masks[static_cast<size_t>(layer)] : 0u;
}

Vector3 Physics::gravity() { return settings().gravity; }

void Physics::setGravity(Vector3 gravity) { settings().gravity = gravity; }

void Physics::SyncTransforms()
{
    // Without a current world there is nothing to push, so the call does nothing.
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        world->SyncTransforms();
    }
}

void Physics::Prewarm(GameObject& root)
{
    if (Engine::exists()) {
        PhysicsWorld::Install(Engine::current()).Prewarm(root);
    }
}

// Assigning a fresh object restores every mask and gravity together.
void Physics::ResetSettings() { settings() = PhysicsSettings{}; }

} // namespace bd
