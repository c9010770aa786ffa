#include "platform/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace bd {
namespace {

// Systems alive now; each removes itself when its engine drops the hook that owns it,
// so a new engine at a finished one's address never finds a stale system.
std::vector<AnimationSystem*>& liveSystems()
{
    static std::vector<AnimationSystem*> systems;
    return systems;
}

} // namespace

AnimationSystem::AnimationSystem(Engine& engine) : engine_(&engine)
{
    animators_.reserve(128);
    liveSystems().push_back(this);
}

AnimationSystem::~AnimationSystem() { std::erase(liveSystems(), this); }

AnimationSystem* AnimationSystem::Find(const Engine& engine)
{
    for (AnimationSystem* system : liveSystems()) {
        if (system->engine_ == &engine) {
            return system;
        }
    }
    return nullptr;
}

AnimationSystem& AnimationSystem::Of(Engine& engine)
{
    if (AnimationSystem* existing = Find(engine)) {
        return *existing;
    }
    // The hook owns the system, which goes when the engine drops its hooks after freeing every object.
    auto system = std::make_shared<AnimationSystem>(engine);
    AnimationSystem& made = *system;
    engine.AddFrameHook(FramePhase::Update, [system] { system->Step(Time::deltaTime()); }, "animation");
    return made;
}

void AnimationSystem::Add(Animator* animator)
{
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end()) {
        animators_.push_back(animator);
    }
}

void AnimationSystem::Remove(Animator* animator)
{
    const auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) {
        return;
    }
    if (stepping_) {
        *it = nullptr; // an OnAnimatorMove disabled one: compact after the step
        removedWhileStepping_ = true;
    } else {
        animators_.erase(it);
    }
}

void AnimationSystem::Step(float deltaTime)
{
    stepping_ = true;
    for (size_t i = 0; i < animators_.size(); ++i) {
        if (Animator* animator = animators_[i]) {
            animator->Step(deltaTime);
        }
    }
    stepping_ = false;
    if (removedWhileStepping_) {
        removedWhileStepping_ = false;
        std::erase(animators_, nullptr);
    }
}

} // namespace bd
