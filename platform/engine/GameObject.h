#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace bd {

class Scene;

// How an object made at run time is treated by tools that list or save a scene:
// HideAndDontSave marks machinery (a mirror's reflection camera) that is neither shown
// nor written out. The engine keeps no saved scenes, so the mark is for readers only.
enum class HideFlags { None, HideAndDontSave };

// An object in a scene: a name, tag and layer, an active flag, its Transform and the
// components it owns. Objects are created through a Scene (Scene::CreateGameObject or
// the free CreateGameObject for the active scene) and destroyed with Destroy, which
// takes effect at the end of the frame.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    HideFlags hideFlags = HideFlags::None;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating calls OnDisable on the components and stops their routines;
    // activating wakes components that were never awake, then OnEnable.
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from bd::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), CallbacksOf<T>());
        return raw;
    }

    template <class T>
    T* GetComponent() const
    {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) {
                return typed;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyed_) {
                found.push_back(typed);
            }
        }
        return found;
    }

    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* own = GetComponent<T>()) {
            return own;
        }
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }

    // This object first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent() const
    {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component, std::uint32_t callbacks);
    void RefreshHierarchyActivity();

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const
    {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (T* c : GetComponents<T>()) {
            found.push_back(c);
        }
        for (Transform* child : transform_.children()) {
            child->gameObject().CollectInChildren<T>(found, includeInactive);
        }
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const
{
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const
{
    return gameObject_->GetComponentInParent<T>();
}

// Marks `object` (with its children) or `component` for destruction at the end of
// the current frame. Until then it stays valid and keeps being found; afterwards
// every pointer to it dangles, so holders must drop theirs in OnDestroy or check
// isDestroyed() during the frame. Destroying twice is harmless.
void Destroy(GameObject* object);
void Destroy(Component* component);

// The object survives later scene loads (it moves to the persistent scene, with its root).
void DontDestroyOnLoad(GameObject& object);

// A new object in the active scene.
GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

// For references a designer may leave unset: a null object is skipped.
inline void SetActive(GameObject* object, bool active)
{
    if (object != nullptr) {
        object->SetActive(active);
    }
}

} // namespace bd
