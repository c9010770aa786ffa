#pragma once
#include <cstdint>
#include <vector>

#include "platform/kits/TweenState.h"

namespace bd {

class Engine;
class GameObject;

// The tween runner of one Engine: it owns every running tween and advances them once
// per frame from an Update-phase frame hook, after the components' Update. The hook
// owns the runner, so it lives exactly as long as its engine. Game code goes through
// the Tween facade. The app calls Install before the first frame: a first tween
// started from inside another frame hook (an input hook dispatching a button press)
// would otherwise add this hook while the engine is walking its hooks.
//
// Object lifetime: starting a tween on an object gives that object a small hidden
// component whose destructor tells the runner, so a tween is dropped (no completion)
// the moment its object is freed (Destroy, a destroyed parent, a scene load) and a
// freed object is never touched. Until the end of the frame a destroyed object is
// still valid, so its tween keeps writing it.
//
// Order within a frame: tweens advance in creation order, so when two write the same
// property the newer one wins. Completion actions run after the final value is
// written; they may start tweens (these begin advancing next frame) or cancel any.
class Tweens {
public:
    // The engine's runner, created and hooked in on first call.
    static Tweens& Install(Engine& engine);
    // The engine's runner, or null if nothing has installed it yet.
    static Tweens* Of(const Engine& engine);

    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Starts a tween of `property` on `target` and returns its id; 0 (and a log line)
    // when `target` is already being destroyed.
    std::uint64_t Start(GameObject& target, TweenProperty property, Vector3 from, Vector3 to, float seconds);
    // The running tween with this id, or null once it completed or was cancelled.
    TweenState* Find(std::uint64_t tweenId);

    void Cancel(std::uint64_t tweenId);
    void Cancel(const GameObject& target);
    void CancelAll();
    bool IsTweening(const GameObject& target) const;
    int runningCount() const;
    std::uint64_t systemId() const { return systemId_; }

    // The runner with this id if it still exists (TweenHandle resolves through it).
    static Tweens* FindSystem(std::uint64_t systemId);

private:
    friend class TweenTargetLink;
    explicit Tweens(const Engine& engine);

    void Update();
    // Writes the tween's value for its current time; true once it has finished.
    bool Advance(TweenState& tween);
    void Apply(TweenState& tween, Vector3 value);
    void Forget(const GameObject* target);
    void RemoveDead();

    const Engine* engine_;
    std::uint64_t systemId_;
    std::uint64_t nextTweenId_ = 1;
    bool updating_ = false;
    std::vector<TweenState> running_;
    // Tweens started while running_ is being walked; joined after the walk so that
    // running_ never reallocates under a callback it is calling.
    std::vector<TweenState> started_;
};

} // namespace bd
