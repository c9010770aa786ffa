/*
 * Keeps a scene's two lists in step: objects_ owns each GameObject, while roots_ points at the
 * parentless ones, where the active searches start. A new object enters both, and
 * Transform::SetParent takes it out of roots_ when it gains a parent. Take and Adopt pass
 * ownership out and in, and each change moves the shared structure count.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace bd {

Scene::~Scene() { StructureChanged(); }

GameObject& Scene::CreateGameObject(std::string name, Transform* parent)
{
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    // Starts as a root even when a parent is given: SetParent below then removes it from roots_.
    roots_.push_back(&object);
    StructureChanged();
    if (Engine::exists()) {
        Engine::current().OnObjectCreated(object);
    }
    if (parent != nullptr) {
        object.transform().SetParent(parent, false);
    }
    return object;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> roots;
    // Walking objects_ gives creation order; roots_ has the order in which they became roots.
    for (const auto& object : objects_) {
        if (object->transform().parent() == nullptr && !object->isDestroyed()) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

GameObject* Scene::Find(std::string_view name) const
{
    GameObject* found = nullptr;
    VisitActive([&](GameObject& object) {
        found = object.name() == name ? &object : nullptr;
        return found != nullptr;
    });
    return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    GameObject* found = nullptr;
    VisitActive([&](GameObject& object) {
        found = object.CompareTag(tag) ? &object : nullptr;
        return found != nullptr;
    });
    return found;
}

void Scene::RemoveRoot(GameObject& object)
{
    std::erase(roots_, &object);
    StructureChanged();
}

std::unique_ptr<GameObject> Scene::Take(GameObject& object)
{
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == objects_.end()) {
        return nullptr;
    }
    std::unique_ptr<GameObject> taken = std::move(*it);
    objects_.erase(it);
    // For a child this erases nothing, but still counts the change.
    RemoveRoot(object);
    return taken;
}

void Scene::Adopt(std::unique_ptr<GameObject> object)
{
    object->scene_ = this;
    if (object->transform().parent() == nullptr) {
        roots_.push_back(object.get());
    }
    // The move empties `object`, so its parent and address are read first.
    objects_.push_back(std::move(object));
    StructureChanged();
}

} // namespace bd
