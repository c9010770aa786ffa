/*
 * Builds a copy of a prefab inside one awake group, which stays open until the copy has its
 * children, parent and final world pose.
 */
#include "platform/engine/Prefab.h"

#include "platform/engine/Engine.h"

namespace bd {

GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent)
{
    Engine& engine = Engine::current();
    engine.BeginAwakeGroup();
    GameObject& root = engine.activeScene().CreateGameObject(prefab.name);
    if (prefab.build) {
        prefab.build(root);
    }
    if (parent != nullptr) {
        // Keeping the world pose here would be wasted work, as the next step sets it. That step
        // must come second, since it converts the pose into the new parent's space.
        root.transform().SetParent(parent, false);
    }
    root.transform().SetPositionAndRotation(position, rotation);
    engine.EndAwakeGroup();
    return root;
}

GameObject& Instantiate(const Prefab& prefab, const Transform& pose, Transform* parent)
{
    return Instantiate(prefab, pose.position(), pose.rotation(), parent);
}

} // namespace bd
