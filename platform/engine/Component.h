#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Routine.h"

namespace bd {

class GameObject;
class Transform;
class Collider;
class Camera;

// Which per-frame calls a component class overrides, found at compile time so the
// engine only visits components that do something in that step.
enum ComponentCallbacks : std::uint32_t {
    kCallsUpdate = 1u << 0,
    kCallsLateUpdate = 1u << 1,
    kCallsFixedUpdate = 1u << 2,
};

// A behaviour attached to a GameObject, which owns it. The engine calls the lifecycle
// methods: Awake when created on an active object (during a scene load, after every
// object exists), OnEnable, Start once before the first Update, Update and LateUpdate
// each frame, OnDisable, and OnDestroy at the end of the frame it was destroyed in.
// Override them as public members.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;
    // Unique among the components made by this process; names made from it stay unique.
    int GetInstanceID() const { return instanceId_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy: the engine calls it.
    bool isActiveAndEnabled() const { return runnable_; }
    bool isDestroyed() const { return destroyed_; }
    // An exception escaped one of its callbacks and the engine disabled it.
    bool hasFailed() const { return failed_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Starts `routine` now: it runs up to its first co_await before this returns.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Points a class-wide `instance` slot at this component; the engine clears the
    // slot when this component is destroyed, if it still points here.
    template <class T>
    void RegisterInstance(T*& slot)
    {
        slot = static_cast<T*>(this);
        instanceSlots_.push_back(InstanceSlot{&slot, &ClearSlot<T>});
    }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnAnimatorMove() {}
    virtual void OnWillRenderObject(Camera& /*camera*/) {}

private:
    friend class GameObject;
    friend class Engine;

    struct InstanceSlot {
        void* slot;
        void (*clear)(void* slot, Component* self);
    };
    template <class T>
    static void ClearSlot(void* slot, Component* self)
    {
        T*& typed = *static_cast<T**>(slot);
        if (typed != nullptr && static_cast<Component*>(typed) == self) {
            typed = nullptr;
        }
    }

    static inline int nextInstanceId_ = 1;

    GameObject* gameObject_ = nullptr;
    int instanceId_ = nextInstanceId_++;
    std::uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool runnable_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    bool failed_ = false;
    std::vector<InstanceSlot> instanceSlots_;
};

// Which frame calls T overrides: a member not redeclared in T (or a base between)
// still has Component's pointer-to-member type.
template <class T>
constexpr std::uint32_t CallbacksOf()
{
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
        mask |= kCallsUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
        mask |= kCallsLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
        mask |= kCallsFixedUpdate;
    }
    return mask;
}

} // namespace bd
