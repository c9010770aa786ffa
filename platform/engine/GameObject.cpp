/*
 * Keeps each object's effective activity in step with its own flag and its ancestors', and
 * attaches components to it. Changes are stored here first and then reported to the Engine, if one
 * exists, whose callbacks may change the hierarchy again. The free functions act through the
 * current Engine, which queues destruction, moves objects between scenes and supplies the scenes
 * to create and search in.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace bd {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

void GameObject::setName(std::string name)
{
    name_ = std::move(name);
    Scene::StructureChanged();
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active)
{
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    RefreshHierarchyActivity();
}

void GameObject::RefreshHierarchyActivity()
{
    const Transform* parent = transform_.parent();
    // Both the object's own flag and its parent's result must hold: activeSelf_ true under an
    // inactive parent gives false.
    const bool active = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
    if (active == activeInHierarchy_) {
        return;
    }
    // Stored before the engine is told, so callbacks and the children below read the new value.
    activeInHierarchy_ = active;
    if (Engine::exists()) {
        Engine::current().OnHierarchyActivityChanged(*this);
    }
    // Callbacks may re-parent children (one leaving in its OnDisable shifts the rest), so
    // when the list changed under a child, walk it again: done children return at once.
    for (size_t i = 0; i < transform_.children_.size();) {
        Transform* child = transform_.children_[i];
        child->gameObject_->RefreshHierarchyActivity();
        const bool unchanged = i < transform_.children_.size() && transform_.children_[i] == child;
        // With children A, B, C, if A leaves during its own refresh, slot 0 then holds B, so the
        // walk restarts at 0 and B is not skipped.
        i = unchanged ? i + 1 : 0;
    }
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint32_t callbacks)
{
    component->gameObject_ = this;
    component->callbacks_ = callbacks;
    Component& attached = *component;
    components_.push_back(std::move(component));
    Scene::StructureChanged();
    if (Engine::exists()) {
        Engine::current().OnComponentAttached(attached);
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

void Component::setEnabled(bool enabled)
{
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The flag is stored even without an engine or on a destroyed component; only the Refresh is
    // skipped.
    if (Engine::exists() && !destroyed_) {
        Engine::current().Refresh(*this);
    }
}

RoutineId Component::StartCoroutine(Routine routine) { return Engine::current().Start(*this, std::move(routine)); }
void Component::StopCoroutine(RoutineId id) { Engine::current().StopRoutine(*this, id); }
void Component::StopAllCoroutines() { Engine::current().StopRoutinesOf(*this); }

void Destroy(GameObject* object)
{
    if (object != nullptr) {
        Engine::current().QueueDestroy(*object);
    }
}

void Destroy(Component* component)
{
    if (component != nullptr) {
        Engine::current().QueueDestroy(*component);
    }
}

void DontDestroyOnLoad(GameObject& object)
{
    Engine& engine = Engine::current();
    // A child moves with its whole tree, and the scene check makes a repeated call do nothing.
    GameObject& root = object.transform().root().gameObject();
    if (&root.scene() != &engine.persistentScene()) {
        engine.MoveToScene(root, engine.persistentScene());
    }
}

GameObject& CreateGameObject(std::string name, Transform* parent)
{
    return Engine::current().activeScene().CreateGameObject(std::move(name), parent);
}

GameObject* FindGameObject(std::string_view name)
{
    Engine& engine = Engine::current();
    // The active scene wins when both hold the name; null means neither does.
    if (GameObject* found = engine.activeScene().Find(name)) {
        return found;
    }
    return engine.persistentScene().Find(name);
}

} // namespace bd
