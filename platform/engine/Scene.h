#pragma once
#include <cstdint>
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
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) { StructureChanged(); }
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

    // Calls `visit(GameObject&)` for each active object, each root's hierarchy depth
    // first, until it returns true; true if one did. An inactive object's hierarchy is
    // passed over whole, so objects switched off for good (customers gone for the day)
    // cost nothing to a search.
    template <class Visit>
    bool VisitActive(Visit&& visit) const
    {
        for (GameObject* root : roots_) {
            if (VisitActiveFrom(*root, visit)) {
                return true;
            }
        }
        return false;
    }

    // Calls `visit(GameObject&)` for every object not destroyed, shown or not, in the
    // order VisitActive goes (each root's hierarchy depth first).
    template <class Visit>
    void VisitAll(Visit&& visit) const
    {
        for (GameObject* root : roots_) {
            VisitAllFrom(*root, visit);
        }
    }

    // Counts every change to which objects the scenes hold, in what order the searches
    // meet them, their names and their components (not their active state): a reader
    // keeping pointers into a scene between frames knows them still good, and still in
    // order, while the count stays. Over all scenes, so a new scene made where an old one
    // was is a change too.
    static std::uint64_t structureChanges() { return structureChanges_; }
    static void StructureChanged() { ++structureChanges_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const
    {
        T* found = nullptr;
        if (!includeInactive) {
            VisitActive([&found](GameObject& object) { return (found = object.GetComponent<T>()) != nullptr; });
            return found;
        }
        for (const auto& object : objects_) {
            if (!object->destroyed_ && (found = object->GetComponent<T>()) != nullptr) {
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
    // Kept by Transform::SetParent as an object stops or starts being a root.
    void AddRoot(GameObject& object)
    {
        roots_.push_back(&object);
        StructureChanged();
    }
    void RemoveRoot(GameObject& object);

    template <class Visit>
    static void VisitAllFrom(GameObject& object, Visit& visit)
    {
        if (object.destroyed_) {
            return;
        }
        visit(object);
        for (const Transform* child : object.transform().children()) {
            VisitAllFrom(child->gameObject(), visit);
        }
    }

    template <class Visit>
    static bool VisitActiveFrom(GameObject& object, Visit& visit)
    {
        if (object.destroyed_ || !object.activeInHierarchy()) {
            return false;
        }
        if (visit(object)) {
            return true;
        }
        for (const Transform* child : object.transform().children()) {
            if (VisitActiveFrom(child->gameObject(), visit)) {
                return true;
            }
        }
        return false;
    }

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_; // the objects without a parent, in the order they became roots
    static inline std::uint64_t structureChanges_ = 1;
};

} // namespace bd
