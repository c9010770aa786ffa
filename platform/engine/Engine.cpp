/*
 * Runs the frame loop and carries scenes, objects, components and coroutines through their lives.
 * Step advances the clock, then runs fixed steps, waiting Starts, updates, routines and late
 * updates, with hooks in between, and leaves destruction and scene switches to the end. Game code
 * called on the way therefore only queues such changes, and the lists being walked do not shrink
 * under it. Refresh turns enabled and active flags into Awake, OnEnable and OnDisable, while
 * Guarded disables a component whose callback throws. Main state is shared with the process-wide
 * Time and Random.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <typeinfo>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace bd {
namespace {
// The newest engine. Its constructor remembers the one before and its destructor puts that one
// back, so nested engines must end in reverse order of creation.
Engine* currentEngine = nullptr;
// Game time is a sum of rounded frame deltas and can land a hair below a deadline it should have
// met. This slack, in seconds, keeps a wait or a fixed step from slipping by a frame.
constexpr double kWaitEpsilon = 1e-6;

std::string TypeName(const Component& component)
{
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler returns a malloc'ed buffer, or null on failure, when the mangled name serves
    // instead. The text is copied into `name` before the buffer is freed.
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : mangled;
    std::free(readable);
    // The game's own namespaces say nothing in a log line.
    for (const std::string_view noise : {std::string_view("(anonymous namespace)::"), std::string_view("bd::")}) {
        // Both prefixes are cut wherever they occur, so "bd::(anonymous namespace)::Door" ends as
        // "Door".
        for (std::size_t at = name.find(noise); at != std::string::npos; at = name.find(noise, at)) {
            name.erase(at, noise.size());
        }
    }
    return name;
}

const char* PhaseName(FramePhase phase)
{
    switch (phase) {
    case FramePhase::Input: return "Input";
    case FramePhase::FixedStep: return "FixedStep";
    case FramePhase::Update: return "Update";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::Render: return "Render";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    }
    return "?";
}

// An exception_ptr can be read only by throwing it again, and it must not be null. The text is
// copied out before the exception goes away.
std::string Describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
}
} // namespace

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings)
    : settings_(settings),
      activeScene_(std::make_unique<Scene>("Untitled", -1)),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      previous_(currentEngine)
{
    currentEngine = this;
    // Time and Random are process-wide, so a new engine resets them whatever ran before it.
    Time::deltaTime_ = 0.0f;
    Time::unscaledDeltaTime_ = 0.0f;
    Time::time_ = 0.0;
    Time::unscaledTime_ = 0.0;
    Time::fixedDeltaTime_ = settings_.fixedDeltaTime;
    Time::timeScale_ = 1.0f;
    Time::frameCount_ = settings_.firstFrame;
    Random::InitState(settings_.seed);
    // Starting capacities, not limits; the vectors still grow when a scene needs more.
    startQueue_.reserve(256);
    updateList_.reserve(1024);
    lateUpdateList_.reserve(256);
    fixedUpdateList_.reserve(256);
    routines_.reserve(256);
    destroyQueue_.reserve(64);
    componentDestroyQueue_.reserve(64);
}

Engine::~Engine()
{
    // Objects go first, while currentEngine still points here, so that their OnDisable and
    // OnDestroy can reach the engine.
    DestroyAllIn(*activeScene_);
    DestroyAllIn(*persistentScene_);
    DestroyAllIn(*activeScene_); // anything the persistent objects made on their way out
    // Coroutine handles do not own their frames, so frames still listed must be destroyed by hand
    // or they leak.
    for (RoutineEntry& entry : routines_) {
        entry.handle.destroy();
    }
    routines_.clear();
    activeScene_.reset();
    persistentScene_.reset();
    currentEngine = previous_;
}

Engine& Engine::current()
{
    // Stops release builds too, where an assert would be compiled out and the null pointer used.
    if (currentEngine == nullptr) {
        std::fprintf(stderr, "bd::Engine::current(): no engine exists. Create a bd::Engine (tests: a local "
                             "`bd::Engine engine;`) before making objects or starting routines.\n");
        std::abort();
    }
    return *currentEngine;
}

bool Engine::exists() { return currentEngine != nullptr; }

// ---- frame ----------------------------------------------------------------

void Engine::Step(float unscaledDeltaTime)
{
    assert(!inFrame_ && "Engine::Step called from inside a frame");
    inFrame_ = true;
    // The clock moves before the first hook, so the whole frame sees one time. With a time scale
    // of 0, deltaTime is 0: fixed steps and scaled waits stand still while unscaled time goes on.
    Time::unscaledDeltaTime_ = unscaledDeltaTime;
    Time::deltaTime_ = unscaledDeltaTime * Time::timeScale_;
    Time::time_ += Time::deltaTime_;
    Time::unscaledTime_ += unscaledDeltaTime;
    ++Time::frameCount_;

    RunHooks(FramePhase::Input);

    // Time left over is carried to the next frame. With a fixed step of 0.02, a frame of 0.05 runs
    // two steps and keeps 0.01; the next 0.05 makes 0.06 and runs three, if the cap allows.
    fixedAccumulator_ += Time::deltaTime_;
    // Time::deltaTime_ holds the fixed step during the loop below, so the frame's own value is
    // saved here and restored after it.
    const float frameDelta = Time::deltaTime_;
    int steps = 0;
    while (fixedAccumulator_ + kWaitEpsilon >= settings_.fixedDeltaTime && steps < settings_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= settings_.fixedDeltaTime;
        ++steps;
        Time::deltaTime_ = settings_.fixedDeltaTime;
        RunHooks(FramePhase::FixedStep);
        const ProbeScope timed(probe_, "FixedUpdate (all)", nullptr);
        for (size_t i = 0; i < fixedUpdateList_.size(); ++i) {
            Component* c = fixedUpdateList_[i];
            // Components stay listed after being disabled or destroyed, until the end-of-frame
            // sweep or for good, so this flag decides. One that is switched off by an earlier
            // callback is skipped in the same pass.
            if (c->runnable_) {
                Guarded(*c, "FixedUpdate", [c] { c->FixedUpdate(); });
            }
        }
    }
    // With a step of 0.02 and a cap of 5, a frame of 0.5 runs five steps and drops the remaining
    // 0.4.
    if (fixedAccumulator_ >= settings_.fixedDeltaTime) {
        fixedAccumulator_ = 0.0; // behind by more than the cap: drop the rest rather than spiral
    }
    Time::deltaTime_ = frameDelta;

    // Comes after the fixed steps and before Update, so a component has its Start and first Update
    // in the same frame, and no FixedUpdate before Start. One enabled during Update waits for the
    // next frame.
    RunStarts();
    {
        const ProbeScope timed(probe_, "Update (all)", nullptr);
        for (size_t i = 0; i < updateList_.size(); ++i) {
            Component* c = updateList_[i];
            if (c->runnable_) {
                Guarded(*c, "Update", [c] { c->Update(); });
            }
        }
    }
    RunHooks(FramePhase::Update);
    // Routines resume after Update and before LateUpdate, so LateUpdate sees what they moved in
    // this frame.
    ResumeRoutines(false);
    {
        const ProbeScope timed(probe_, "LateUpdate (all)", nullptr);
        for (size_t i = 0; i < lateUpdateList_.size(); ++i) {
            Component* c = lateUpdateList_[i];
            if (c->runnable_) {
                Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
            }
        }
    }
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    // Suspend reads this flag: a routine or hook in this stretch that asks for the end of the
    // frame gets the next frame's.
    inEndOfFrame_ = true;
    ResumeRoutines(true);
    RunHooks(FramePhase::EndOfFrame);
    inEndOfFrame_ = false;
    {
        const ProbeScope timed(probe_, "deferred destroys", nullptr);
        // Erases from the lists walked above, so it must wait until those loops are over.
        FlushDestroyed();
    }
    if (hooksRemoved_) {
        hooksRemoved_ = false;
        std::erase_if(hooks_, [](const Hook& hook) { return hook.removed; });
    }
    if (pendingLoad_ >= 0) {
        const int target = pendingLoad_;
        // Cleared before the switch, so a load requested by the new scene's builder or an Awake
        // survives and is carried out after the next frame.
        pendingLoad_ = -1;
        const ProbeScope timed(probe_, "scene load", nullptr);
        SwitchTo(registry_[static_cast<size_t>(target)]);
    }
    inFrame_ = false;
}

void Engine::RunStarts()
{
    // Start may enable or create components, which append to this queue; rereading the size each
    // time starts them in this same pass.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->runnable_) {
            continue; // a component disabled before its Start is queued again when enabled
        }
        // Set before Start is called, so disabling and enabling the component inside Start does
        // not queue it again. It is not reset here, so a component joins the update lists once.
        c->started_ = true;
        if (c->callbacks_ & kCallsUpdate) {
            updateList_.push_back(c);
        }
        if (c->callbacks_ & kCallsLateUpdate) {
            lateUpdateList_.push_back(c);
        }
        if (c->callbacks_ & kCallsFixedUpdate) {
            fixedUpdateList_.push_back(c);
        }
        Guarded(*c, "Start", [c] { c->Start(); });
    }
    startQueue_.clear();
}

// Returns false when the call threw; by then the component is disabled, and Refresh goes no
// further with it.
template <class Call>
bool Engine::Guarded(Component& component, std::string_view callback, Call&& call)
{
    // Every caller passes a literal, so its data pointer names the callback. The per-frame
    // callbacks are timed by their loops: a clock read around each would cost more than
    // a quiet frame's whole work.
    FrameProbe* const probe = probe_ != nullptr && (probe_->eachCall || (callback != "Update" &&
                                                                          callback != "LateUpdate" &&
                                                                          callback != "FixedUpdate"))
                                  ? probe_
                                  : nullptr;
    const ProbeScope timed(probe, callback.data(), probe != nullptr ? &typeid(component) : nullptr);
    try {
        call();
        return true;
    } catch (...) {
        ComponentFailed(component, callback, std::current_exception());
        return false;
    }
}

void Engine::ComponentFailed(Component& c, std::string_view callback, std::exception_ptr error)
{
    // Only the first failure is logged. The flag stays set, so a component that is enabled again
    // and fails again is disabled without another message.
    if (!c.failed_) {
        c.failed_ = true;
        const std::string object = c.gameObject_ != nullptr ? c.gameObject_->name() : std::string("(no object)");
        Debug::LogError("'" + object + "' " + TypeName(c) + ": " + std::string(callback) + " threw: " +
                        Describe(error) + ". The component is disabled; the game goes on without it.");
    }
    c.enabled_ = false;
    StopRoutinesOf(c);
    if (c.runnable_ && !c.destroyed_) {
        // Cleared before OnDisable is called. When OnDisable itself was the callback that threw,
        // the flag is already down and it is not called a second time.
        c.runnable_ = false;
        try {
            c.OnDisable();
        } catch (...) {
            // Already logged and disabled: a second failure on the way out says nothing new.
        }
    }
}

void Engine::RunHooks(FramePhase phase)
{
    // Hooks added while hooks run wait here, so the list never moves under a running one.
    if (!addedHooks_.empty()) {
        // They join at the start of the next phase, whichever it is: a Render hook added by a
        // LateUpdate hook still runs this frame, while another LateUpdate hook waits for the next.
        for (Hook& hook : addedHooks_) {
            hooks_.push_back(std::move(hook));
        }
        addedHooks_.clear();
    }
    runningHooks_ = true;
    for (size_t i = 0; i < hooks_.size(); ++i) {
        Hook& hook = hooks_[i];
        if (hook.phase != phase || hook.removed || !hook.run) {
            continue;
        }
        try {
            const ProbeScope timed(probe_, PhaseName(phase), nullptr, hook.name);
            hook.run();
        } catch (...) {
            // An engine system failed outside any one component: say so once, keep the frame.
            if (!hooks_[i].failed) {
                // A failing hook is not switched off as a component is: it runs again in its next
                // phase, and only the message is not repeated.
                hooks_[i].failed = true;
                Debug::LogError("A frame hook (" + std::string(PhaseName(phase)) + ") threw: " +
                                Describe(std::current_exception()) + "; the frame goes on");
            }
        }
    }
    runningHooks_ = false;
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook, const char* name)
{
    const int id = nextHookId_++;
    (runningHooks_ ? addedHooks_ : hooks_).push_back(Hook{id, phase, std::move(hook), name, false, false});
    return id;
}

void Engine::RemoveFrameHook(int id)
{
    // A hook still waiting to join has not run and is not being walked, so it can be erased at
    // once, even inside a frame.
    std::erase_if(addedHooks_, [id](const Hook& hook) { return hook.id == id; });
    if (inFrame_) {
        for (Hook& hook : hooks_) {
            if (hook.id == id) {
                hook.removed = true; // freed once the frame is over: it may be the one running now
                hooksRemoved_ = true;
            }
        }
        return;
    }
    std::erase_if(hooks_, [id](const Hook& hook) { return hook.id == id; });
}

void Engine::SetApplicationPaused(bool paused)
{
    // Asking for the state already set sends no callback.
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        // Counted by index because a callback may add objects or components, and a growing vector
        // would invalidate iterators.
        for (size_t i = 0; i < scene->objects_.size(); ++i) {
            GameObject& object = *scene->objects_[i];
            for (size_t k = 0; k < object.components_.size(); ++k) {
                Component* c = object.components_[k].get();
                if (c->runnable_) {
                    Guarded(*c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
                }
            }
        }
    }
}

// ---- scenes -----------------------------------------------------------------

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder)
{
    // A known name is replaced in place, so its position in the registry, which a pending load may
    // already hold, does not change.
    for (RegisteredScene& scene : registry_) {
        if (scene.name == name) {
            scene.buildIndex = buildIndex;
            scene.builder = std::move(builder);
            return;
        }
    }
    registry_.push_back(RegisteredScene{std::move(name), buildIndex, std::move(builder)});
}

bool Engine::HasScene(std::string_view name) const
{
    return std::any_of(registry_.begin(), registry_.end(), [&](const RegisteredScene& s) { return s.name == name; });
}

std::vector<std::string> Engine::sceneNames() const
{
    std::vector<std::string> names;
    for (const RegisteredScene& scene : registry_) {
        names.push_back(scene.name);
    }
    return names;
}

// Only notes the scene's position; Step switches after the frame. A later request replaces an
// earlier one, while an unknown name leaves the earlier one standing.
bool Engine::RequestLoad(std::string_view name)
{
    for (size_t i = 0; i < registry_.size(); ++i) {
        if (registry_[i].name == name) {
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    }
    std::string known;
    for (const RegisteredScene& scene : registry_) {
        known += (known.empty() ? "" : ", ") + scene.name;
    }
    Debug::LogError("LoadScene: no scene named '" + std::string(name) + "' is registered (registered: " + known + ")");
    return false;
}

bool Engine::RequestLoad(int buildIndex)
{
    for (size_t i = 0; i < registry_.size(); ++i) {
        // A negative build index matches nothing, so scenes registered with one can be loaded by
        // name alone. If two share an index, the one registered first wins.
        if (registry_[i].buildIndex == buildIndex && buildIndex >= 0) {
            pendingLoad_ = static_cast<int>(i);
            return true;
        }
    }
    Debug::LogError("LoadScene: no scene has build index " + std::to_string(buildIndex));
    return false;
}

bool Engine::LoadNow(std::string_view name)
{
    assert(!inFrame_ && "Engine::LoadNow inside a frame: use SceneManager::LoadScene, which switches after it");
    if (!RequestLoad(name)) {
        return false;
    }
    const int target = pendingLoad_;
    // Taken back at once so that the next Step does not load the scene a second time.
    pendingLoad_ = -1;
    SwitchTo(registry_[static_cast<size_t>(target)]);
    return true;
}

namespace {
// A scene switch frees the old scene's objects in one go, in chunks scattered through the
// heap among the new scene's; glibc keeps such freed pages resident. A long session of days
// would otherwise carry every day's high-water mark. Once per switch, never per frame.
void ReturnFreedHeapPages()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

void Engine::SwitchTo(const RegisteredScene& target)
{
    // The old scene is emptied while it is still the active one, so its OnDestroy callbacks do not
    // meet a half-replaced scene.
    DestroyAllIn(*activeScene_);
    activeScene_ = std::make_unique<Scene>(target.name, target.buildIndex);
    // Holds back every Awake until the builder has returned, so an Awake can find objects that
    // were built after its own.
    BeginAwakeGroup();
    try {
        if (target.builder) {
            target.builder(*activeScene_);
        }
    } catch (...) {
        // A builder that fails (a bad content table) leaves no half-open group behind.
        awakeGroupDepth_ = 0;
        awakeGroup_.clear();
        throw;
    }
    EndAwakeGroup();
    ReturnFreedHeapPages();
}

void Engine::MoveToScene(GameObject& root, Scene& scene)
{
    Scene& from = root.scene();
    if (&from == &scene) {
        return;
    }
    // Ownership moves but the object stays at its address, so pointers to it remain valid. The
    // loop below takes the children along; otherwise they would stay owned by the scene their root
    // has left.
    if (std::unique_ptr<GameObject> taken = from.Take(root)) {
        scene.Adopt(std::move(taken));
    }
    for (size_t i = 0; i < root.transform().children_.size(); ++i) {
        MoveToScene(root.transform().children_[i]->gameObject(), scene);
    }
}

// ---- object lifecycle ---------------------------------------------------------

void Engine::BeginAwakeGroup() { ++awakeGroupDepth_; }

void Engine::EndAwakeGroup()
{
    assert(awakeGroupDepth_ > 0 && "EndAwakeGroup without BeginAwakeGroup");
    // Groups nest, and only the outermost end wakes the objects.
    if (--awakeGroupDepth_ > 0) {
        return;
    }
    std::vector<GameObject*> group;
    // The list is taken away first, because an Awake may open a group of its own and fill
    // awakeGroup_ again.
    group.swap(awakeGroup_);
    for (GameObject* object : group) {
        // Awake may add components to this object, hence the index. Refresh runs Awake and
        // OnEnable together, so the first component's OnEnable comes before the second one's
        // Awake.
        for (size_t k = 0; k < object->components_.size(); ++k) {
            Refresh(*object->components_[k]);
        }
    }
}

void Engine::OnObjectCreated(GameObject& object)
{
    if (probe_ != nullptr) {
        ++probe_->objectsCreated;
    }
    if (awakeGroupDepth_ > 0) {
        awakeGroup_.push_back(&object);
    }
}

void Engine::OnComponentAttached(Component& component)
{
    if (component.gameObject_->destroyed_) {
        // Freed with its object at the end of this flush: it must never wake or be queued.
        component.destroyed_ = true;
        Debug::LogError("AddComponent: '" + component.gameObject_->name() +
                        "' has been destroyed, so the new component never runs. Add components to live objects.");
        return;
    }
    if (awakeGroupDepth_ > 0) {
        GameObject* object = component.gameObject_;
        // An object made before the group opened is not listed yet. It is added once, however many
        // components it gains.
        if (std::find(awakeGroup_.begin(), awakeGroup_.end(), object) == awakeGroup_.end()) {
            awakeGroup_.push_back(object);
        }
        return;
    }
    // Outside a group, Awake and OnEnable run right here, before the attaching call returns.
    Refresh(component);
}

// Brings a component in line with its enabled flag and its object's activity. It calls nothing
// when they already agree, so it can be repeated freely.
void Engine::Refresh(Component& c)
{
    if (c.destroyed_) {
        return;
    }
    if (!c.awoken_) {
        // The enabled flag is not asked: a disabled component on an active object gets Awake but
        // not OnEnable. On an inactive object Awake waits for the first activation.
        if (!c.gameObject_->activeInHierarchy_ || awakeGroupDepth_ > 0) {
            return;
        }
        // Set before the call, so a Refresh triggered from inside Awake does not run it twice.
        c.awoken_ = true;
        if (!Guarded(c, "Awake", [&c] { c.Awake(); }) || c.destroyed_ || c.destroyQueued_) {
            return;
        }
    }
    // Worked out after Awake, which may have disabled the component or deactivated the object.
    const bool shouldRun = c.enabled_ && c.gameObject_->activeInHierarchy_;
    if (shouldRun && !c.runnable_) {
        c.runnable_ = true;
        if (!Guarded(c, "OnEnable", [&c] { c.OnEnable(); })) {
            return;
        }
        // OnEnable may have switched the component off again, so runnable_ is tested once more.
        // Enabling, disabling and enabling within a frame leaves a single queue entry.
        if (c.runnable_ && !c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.push_back(&c);
        }
    } else if (!shouldRun && c.runnable_) {
        c.runnable_ = false;
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void Engine::OnHierarchyActivityChanged(GameObject& object)
{
    const bool active = object.activeInHierarchy_;
    for (size_t k = 0; k < object.components_.size(); ++k) {
        Component& c = *object.components_[k];
        // Deactivating the object ends its routines for good. Refresh does not stop them itself,
        // so this has to be done here.
        if (!active) {
            StopRoutinesOf(c);
        }
        Refresh(c);
    }
}

void Engine::QueueDestroy(GameObject& object)
{
    // Nothing is torn down yet: the object keeps getting its callbacks until FlushDestroyed. A
    // repeated request is dropped, so it is queued once.
    if (object.destroyQueued_ || object.destroyed_) {
        return;
    }
    object.destroyQueued_ = true;
    destroyQueue_.push_back(&object);
}

void Engine::QueueDestroy(Component& component)
{
    if (component.destroyQueued_ || component.destroyed_) {
        return;
    }
    component.destroyQueued_ = true;
    componentDestroyQueue_.push_back(&component);
}

// Runs the farewell callbacks and marks the component; its memory is freed later, by the sweep in
// FlushDestroyed.
void Engine::DestroyNow(Component& c)
{
    if (c.destroyed_) {
        return;
    }
    if (c.runnable_) {
        c.runnable_ = false;
        Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    // Set before OnDestroy, so a repeated destroy is ignored and Start refuses a new routine for
    // this component.
    c.destroyed_ = true;
    StopRoutinesOf(c);
    // OnDestroy is paired with Awake: a component that never woke gets neither.
    if (c.awoken_) {
        Guarded(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    // Cleared last, so the class-wide instance can still be used during OnDestroy.
    for (const Component::InstanceSlot& slot : c.instanceSlots_) {
        slot.clear(slot.slot, &c);
    }
    anythingDestroyed_ = true;
}

void Engine::DestroyTree(GameObject& object)
{
    if (object.destroyed_) {
        return;
    }
    // Marked before the callbacks run, so a destroy of the same object from inside them returns at
    // once.
    object.destroyed_ = true;
    anythingDestroyed_ = true; // an object without components must be swept too
    for (size_t k = 0; k < object.components_.size(); ++k) {
        DestroyNow(*object.components_[k]);
    }
    // A child may leave in its OnDisable or OnDestroy, shifting its siblings: when the
    // list changed under it, walk it again (destroyed children return at once).
    std::vector<Transform*>& children = object.transform_.children_;
    // For example, with children A, B and C, A leaves during its own teardown. B now sits at index
    // 0, where stepping to 1 would miss it, so the walk starts over.
    for (size_t i = 0; i < children.size();) {
        Transform* child = children[i];
        DestroyTree(child->gameObject());
        const bool unchanged = i < children.size() && children[i] == child;
        i = unchanged ? i + 1 : 0;
    }
}

void Engine::FlushDestroyed()
{
    // OnDestroy may destroy more; run until nothing is queued.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Swapping lets callbacks add to an empty queue while the scratch list is walked, and both
        // vectors keep their capacity.
        destroyScratch_.swap(destroyQueue_);
        componentDestroyScratch_.swap(componentDestroyQueue_);
        for (GameObject* object : destroyScratch_) {
            DestroyTree(*object);
        }
        // A listed component may already have gone with its object. Its pointer is still good,
        // since nothing is freed before the sweep below, and DestroyNow returns at once.
        for (Component* component : componentDestroyScratch_) {
            DestroyNow(*component);
        }
        destroyScratch_.clear();
        componentDestroyScratch_.clear();
    }
    if (!anythingDestroyed_) {
        return;
    }
    anythingDestroyed_ = false;
    auto gone = [](const Component* c) { return c->destroyed_; };
    // These lists hold raw pointers and the test reads the component, so they must be purged
    // before the components are freed further down.
    std::erase_if(startQueue_, gone);
    std::erase_if(updateList_, gone);
    std::erase_if(lateUpdateList_, gone);
    std::erase_if(fixedUpdateList_, gone);
    RemoveDeadRoutines();
    for (Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (const auto& object : scene->objects_) {
            if (object->destroyed_) {
                Transform* parent = object->transform_.parent_;
                // A surviving parent must drop the child before it is freed; a destroyed parent
                // takes its list along.
                if (parent != nullptr && !parent->gameObject_->destroyed_) {
                    std::erase(parent->children_, &object->transform_);
                }
            } else if (std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; }) > 0) {
                Scene::StructureChanged();
            }
        }
        // The roots are raw pointers to what objects_ owns, so they go first.
        std::erase_if(scene->roots_, [](const GameObject* root) { return root->destroyed_; });
        if (std::erase_if(scene->objects_, [](const auto& object) { return object->destroyed_; }) > 0) {
            Scene::StructureChanged();
        }
    }
}

void Engine::DestroyAllIn(Scene& scene)
{
    // OnDestroy may make new objects in the scene being emptied; they go with it, or they
    // would be freed with the scene without OnDestroy, leaving dangling pointers behind.
    constexpr int kMaxPasses = 16;
    for (int pass = 0; pass < kMaxPasses && !scene.objects_.empty(); ++pass) {
        for (const auto& object : scene.objects_) {
            // Only roots are queued, as DestroyTree reaches the children. A scene that makes
            // nothing in OnDestroy is empty after one pass.
            if (object->transform_.parent_ == nullptr) {
                QueueDestroy(*object);
            }
        }
        FlushDestroyed();
    }
    if (!scene.objects_.empty()) {
        Debug::LogError("Scene '" + scene.name() + "': objects kept making new objects in OnDestroy while the scene was "
                        "unloaded; stop creating objects from OnDestroy");
    }
}

// ---- routines -----------------------------------------------------------------

RoutineId Engine::Start(Component& owner, Routine routine)
{
    // From here on the engine owns the coroutine frame and has to destroy it on every way out.
    Routine::Handle handle = routine.release();
    if (!handle) {
        return {};
    }
    // Only the object's activity counts, so a disabled component on an active object may still
    // start routines.
    if (!owner.gameObject_->activeInHierarchy_ || owner.destroyed_) {
        Debug::LogError("StartCoroutine: '" + owner.gameObject_->name() +
                        "' is inactive or destroyed, so the routine was not started. Activate the object first.");
        handle.destroy();
        return {};
    }
    const RoutineId id{nextRoutineId_++};
    // Listed before it first runs, so the body can already stop itself. It may also start other
    // routines and make the vector grow, which is why an index is kept and not a reference.
    routines_.push_back(RoutineEntry{handle, &owner, id, false});
    const size_t index = routines_.size() - 1;
    handle.resume();
    RetireIfDone(index);
    return id;
}

void Engine::Suspend(Routine::Handle handle, WaitKind kind, double seconds)
{
    Routine::promise_type& p = handle.promise();
    p.wait = kind;
    // ResumeRoutines compares this with the current frame, so even a wait of 0 seconds lasts until
    // the next one.
    p.frameSuspended = Time::frameCount_;
    switch (kind) {
    case WaitKind::Seconds:
        p.until = Time::time_ + seconds;
        break;
    case WaitKind::SecondsRealtime:
        p.until = Time::unscaledTime_ + seconds;
        break;
    // Here `until` holds a frame number, not a time. Asked during Update of frame 10, it is 10 and
    // the routine resumes at that frame's end; asked in the end-of-frame pass, it is 11.
    case WaitKind::EndOfFrame:
        // Asked for during the end-of-frame pass itself: the next frame's end.
        p.until = Time::frameCount_ + (inEndOfFrame_ ? 1 : 0);
        break;
    case WaitKind::NextFrame:
    case WaitKind::Running:
        p.until = 0.0;
        break;
    }
}

void detail::SuspendRoutine(Routine::Handle handle, WaitKind kind, double seconds)
{
    // Uses the current engine, so a routine has to run while the engine that lists it is the
    // current one.
    Engine::current().Suspend(handle, kind, seconds);
}

void Engine::RetireIfDone(size_t index)
{
    const Routine::Handle handle = routines_[index].handle;
    if (!handle.done()) {
        return;
    }
    // Only marked, not erased, because callers are still working with indexes into routines_.
    routines_[index].dead = true;
    routinesNeedCleanup_ = true;
    // An error left in the promise counts like a throwing callback: the owner is disabled and its
    // other routines stop too.
    if (std::exception_ptr error = handle.promise().error) {
        ComponentFailed(*routines_[index].owner, "a routine", error);
    }
}

void Engine::ResumeRoutines(bool endOfFrame)
{
    const std::int64_t frame = Time::frameCount_;
    // Routines started during the pass are appended and reached by it, but the frame checks below
    // hold them back until their wait is due.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].dead) {
            continue;
        }
        // The handle is copied because routines_ may grow during resume. The promise lives in the
        // coroutine frame, so its reference is not affected.
        Routine::Handle handle = routines_[i].handle;
        Routine::promise_type& p = handle.promise();
        bool ready = false;
        switch (p.wait) {
        case WaitKind::Seconds:
            // A wait of 1 second begun at time 5 is due at 6 and ends in the first later frame
            // whose time reaches that, give or take the slack.
            ready = !endOfFrame && frame > p.frameSuspended && Time::time_ + kWaitEpsilon >= p.until;
            break;
        case WaitKind::SecondsRealtime:
            ready = !endOfFrame && frame > p.frameSuspended && Time::unscaledTime_ + kWaitEpsilon >= p.until;
            break;
        case WaitKind::NextFrame:
            ready = !endOfFrame && frame > p.frameSuspended;
            break;
        case WaitKind::EndOfFrame:
            ready = endOfFrame && frame >= static_cast<std::int64_t>(p.until);
            break;
        // Such a routine is still on the stack, and resuming a coroutine that is not suspended is
        // undefined.
        case WaitKind::Running:
            break;
        }
        if (!ready) {
            continue;
        }
        // Suspend overwrites this at the next wait. Until then it tells RemoveDeadRoutines that
        // the body is executing.
        p.wait = WaitKind::Running;
        // typeid of a plain reference: clang warns that a dereference inside typeid is evaluated.
        const Component& owner = *routines_[i].owner;
        const ProbeScope timed(probe_, "routine", probe_ != nullptr ? &typeid(owner) : nullptr);
        handle.resume();
        RetireIfDone(i);
    }
    RemoveDeadRoutines();
}

void Engine::StopRoutine(Component& owner, RoutineId id)
{
    // Marks the entry and leaves the frame alone, since a routine may be stopping itself. The
    // owner must match too, so one component cannot stop another's routine by its id.
    for (RoutineEntry& entry : routines_) {
        if (entry.owner == &owner && entry.id == id && !entry.dead) {
            entry.dead = true;
            routinesNeedCleanup_ = true;
        }
    }
}

void Engine::StopRoutinesOf(Component& owner)
{
    for (RoutineEntry& entry : routines_) {
        if (entry.owner == &owner && !entry.dead) {
            entry.dead = true;
            routinesNeedCleanup_ = true;
        }
    }
}

void Engine::RemoveDeadRoutines()
{
    if (!routinesNeedCleanup_) {
        return;
    }
    // A routine that stopped itself is suspended by now, so its frame can go.
    for (RoutineEntry& entry : routines_) {
        if (entry.dead && entry.handle) {
            // Finished routines also still carry Running, hence the done() test. One dead routine
            // that is executing postpones the whole cleanup, and routinesNeedCleanup_ stays set
            // for the next call.
            if (entry.handle.promise().wait == WaitKind::Running && !entry.handle.done()) {
                return; // still on the stack (stopped from inside its own body): try again later
            }
        }
    }
    routinesNeedCleanup_ = false;
    for (RoutineEntry& entry : routines_) {
        if (entry.dead) {
            // Destroying a suspended frame runs the destructors of its locals. It has to precede
            // the erase, which would drop the handles and leak the frames.
            entry.handle.destroy();
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& entry) { return entry.dead; });
}

std::size_t Engine::routineCount() const
{
    // Stopped or finished routines still waiting for cleanup are left out.
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return !e.dead; }));
}

} // namespace bd
