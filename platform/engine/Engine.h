#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FrameProbe.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace bd {

// Points in a frame where the engine layer's own systems (input, physics, tweens,
// ads, rendering) hook in. One frame runs, in order:
//   Input hooks -> fixed steps (FixedStep hooks: the physics world moves its bodies and
//   reports trigger enters and exits; then FixedUpdate) -> Start of new
//   components -> Update -> Update hooks -> routines waiting on time or a frame ->
//   LateUpdate -> LateUpdate hooks -> Render hooks -> routines waiting for the end
//   of the frame -> EndOfFrame hooks -> deferred destroys -> a requested scene load.
enum class FramePhase { Input, FixedStep, Update, LateUpdate, Render, EndOfFrame };

using SceneBuilder = std::function<void(Scene&)>;

// Owns the scenes and runs the frame loop. There is one current Engine; game code
// reaches it through the free functions and facades (SceneManager, Time, Destroy)
// rather than holding it. Tests make their own and call Step with a fixed time.
class Engine {
public:
    struct Settings {
        float fixedDeltaTime = 0.02f;
        int maxFixedStepsPerFrame = 5; // catch-up cap: a long frame drops the remainder
        std::uint64_t seed = 1;
        std::int64_t firstFrame = 0; // the frame counter's start; tests begin near 2^31 to check long runs
    };

    Engine();
    explicit Engine(Settings settings);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    // Runs one frame that took `unscaledDeltaTime` seconds of real time.
    void Step(float unscaledDeltaTime);
    // The window lost (true) or regained (false) the foreground: tells every component.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }

    // Scenes by name and build index (-1: not in the build list, loadable by name only).
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    std::vector<std::string> sceneNames() const;
    // Asks for a switch after the current frame; false (and a log line) for an unknown scene.
    bool RequestLoad(std::string_view name);
    bool RequestLoad(int buildIndex);
    // Switches at once; for start-up and tests, never from inside a frame.
    bool LoadNow(std::string_view name);
    bool loadPending() const { return pendingLoad_ >= 0; }

    // Builds objects whose components wake together once the whole group exists,
    // as in a scene load. Used by Instantiate.
    void BeginAwakeGroup();
    void EndAwakeGroup();

    // `name` (a literal) names the hook in the profile's slowest frames.
    int AddFrameHook(FramePhase phase, std::function<void()> hook, const char* name = nullptr);
    void RemoveFrameHook(int id);

    std::size_t routineCount() const;

    // Times every callback, routine and hook into `probe` (null: none, the default);
    // the caller keeps it alive while installed and clears it each frame.
    void SetFrameProbe(FrameProbe* probe) { probe_ = probe; }
    FrameProbe* frameProbe() const { return probe_; }

    // An exception escaped `callback` of `component`: logs it once, naming the object and
    // the component, and disables the component so the frame and the run go on without it.
    // The engine calls it for its own dispatch; engine systems reach it through CallComponent.
    void ComponentFailed(Component& component, std::string_view callback, std::exception_ptr error);

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    friend class Transform;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);
    friend void DontDestroyOnLoad(GameObject&);
    friend void detail::SuspendRoutine(Routine::Handle, WaitKind, double);

    struct RegisteredScene {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        bool dead;
    };
    struct Hook {
        int id;
        FramePhase phase;
        std::function<void()> run;
        const char* name;
        bool removed;
        bool failed; // threw once: logged, and kept running
    };

    // Object lifecycle, called by GameObject and Component.
    void OnObjectCreated(GameObject& object);
    void OnComponentAttached(Component& component);
    // Brings a component's Awake/OnEnable/OnDisable state in line with its flags.
    void Refresh(Component& component);
    void OnHierarchyActivityChanged(GameObject& object);
    void QueueDestroy(GameObject& object);
    void QueueDestroy(Component& component);
    void DestroyNow(Component& component);
    void DestroyTree(GameObject& object);
    void FlushDestroyed();
    void DestroyAllIn(Scene& scene);
    void SwitchTo(const RegisteredScene& target);
    void MoveToScene(GameObject& root, Scene& scene);

    // Routines.
    RoutineId Start(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutinesOf(Component& owner);
    void ResumeRoutines(bool endOfFrame);
    // After a resume: a routine that ran to its end is marked dead; one that threw fails its owner.
    void RetireIfDone(size_t index);
    void RemoveDeadRoutines();
    void Suspend(Routine::Handle handle, WaitKind kind, double seconds);

    // Runs `call` (one callback of `component`); false when it threw and the component is disabled.
    template <class Call>
    bool Guarded(Component& component, std::string_view callback, Call&& call);
    void RunHooks(FramePhase phase);
    void RunStarts();

    Settings settings_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::vector<RegisteredScene> registry_;
    int pendingLoad_ = -1; // index into registry_

    std::vector<Component*> startQueue_;
    std::vector<Component*> updateList_;
    std::vector<Component*> lateUpdateList_;
    std::vector<Component*> fixedUpdateList_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<GameObject*> destroyScratch_;
    std::vector<Component*> componentDestroyScratch_;
    bool anythingDestroyed_ = false;

    int awakeGroupDepth_ = 0;
    std::vector<GameObject*> awakeGroup_;

    std::vector<RoutineEntry> routines_;
    unsigned long long nextRoutineId_ = 1;
    bool routinesNeedCleanup_ = false;

    std::vector<Hook> hooks_;
    std::vector<Hook> addedHooks_;
    bool runningHooks_ = false;
    bool hooksRemoved_ = false;
    int nextHookId_ = 1;

    FrameProbe* probe_ = nullptr;
    double fixedAccumulator_ = 0.0;
    bool paused_ = false;
    bool inFrame_ = false;
    bool inEndOfFrame_ = false;
    Engine* previous_ = nullptr;
};

// Calls one callback of `component` for an engine system (physics triggers, animation,
// rendering) as the engine calls its own: an exception disables that component only.
template <class Call>
void CallComponent(Component& component, std::string_view callback, Call&& call)
{
    try {
        call();
    } catch (...) {
        Engine::current().ComponentFailed(component, callback, std::current_exception());
    }
}

// Scene switching as the game calls it: the switch happens after the current frame,
// and every object of the old scene is destroyed except those marked to survive.
class SceneManager {
public:
    static void LoadScene(std::string_view name) { Engine::current().RequestLoad(name); }
    static void LoadScene(int buildIndex) { Engine::current().RequestLoad(buildIndex); }
    static Scene& GetActiveScene() { return Engine::current().activeScene(); }
};

// First active component of type T in the active scene, then the persistent one.
template <class T>
T* FindObjectOfType(bool includeInactive = false)
{
    Engine& engine = Engine::current();
    if (T* found = engine.activeScene().FindObjectOfType<T>(includeInactive)) {
        return found;
    }
    return engine.persistentScene().FindObjectOfType<T>(includeInactive);
}

// First active object with this name in the active scene, then the persistent one.
GameObject* FindGameObject(std::string_view name);

} // namespace bd
