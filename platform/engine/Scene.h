#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"

namespace bd {

// A loaded scene: it owns its GameObjects, in creation order. The engine keeps the
// active scene and one persistent scene holding the objects marked to survive loads.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    // Every object, children included, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // First active object with this name, or null.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        for (const auto& object : objects_) {
            if (object->destroyed_ || (!includeInactive && !object->activeInHierarchy())) {
                continue;
            }
            if (T* found = object->GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    std::unique_ptr<GameObject> Take(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

} // namespace bd
