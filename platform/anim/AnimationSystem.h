#pragma once
#include <cstdint>
#include <vector>

namespace bd {

class Animator;
class Engine;

// Steps every enabled Animator of one engine once per frame, after all Updates (the
// engine's Update hook), so the game's locomotion sets parameters first and LateUpdate
// (the aim constraints) sees the new pose. Animators join when enabled and leave when
// disabled; the first one installs the system. The list is reserved, so steady frames
// allocate nothing.
class AnimationSystem {
public:
    // The system of `engine`, installed on first use.
    static AnimationSystem& Of(Engine& engine);
    // The system of `engine`, or null when none was installed.
    static AnimationSystem* Find(const Engine& engine);

    void Add(Animator* animator);
    void Remove(Animator* animator);
    std::size_t animatorCount() const { return animators_.size(); }
    void Step(float deltaTime);

    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

private:
    Engine* engine_;
    std::vector<Animator*> animators_;
    bool stepping_ = false;
    bool removedWhileStepping_ = false;
};

} // namespace bd
