#pragma once
#include <cstdint>
#include <limits>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace bd {

// Whether a query sees trigger colliders.
class GameObject;

enum class QueryTriggerInteraction : std::uint8_t { Collide, Ignore };

// Scene queries and settings of the current engine's physics world, as game code uses
// them. Layers are GameObject::layer() values 0..31; a layer mask has bit N set for
// layer N. The layer matrix and gravity are global settings (like the project's
// physics settings) and survive engine changes; ResetSettings restores the defaults.
class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

    // The nearest collider the ray meets within `maxDistance`, on a layer in `layerMask`.
    // A ray that starts inside a collider does not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide)
    {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }

    // Objects on layers `a` and `b` pass through each other (no contacts, no triggers)
    // while ignored. Layers out of 0..31 are refused with a log line.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Bit N set: layer `layer` collides with layer N.
    static std::uint32_t CollisionMaskOf(int layer);

    static Vector3 gravity();
    static void setGravity(Vector3 gravity);

    // Moved Transforms take effect at the next fixed step; this pushes them in now, for a
    // query made right after moving something.
    static void SyncTransforms();

    // Makes the physics objects of the colliders under `root` on inactive objects now
    // (switched off), so a frame that later switches them on makes nothing: for what a
    // customer carries or a tool that waits in a drawer.
    static void Prewarm(GameObject& root);

    // Every layer collides with every other and gravity is (0, -9.81, 0).
    static void ResetSettings();
};

} // namespace bd
