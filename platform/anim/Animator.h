#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/AnimationClip.h"

namespace bd {

class SkinnedMeshRenderer;
class Transform;

// What the animator plays now (or, during a cross-fade, what it fades to).
struct AnimatorStateInfo {
    const std::string* name = nullptr;
    float normalizedTime = 0.0f; // 0 at the start, 1 at the end of one cycle, 2.5 halfway through the third
    float length = 0.0f;         // seconds of one cycle
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name != nullptr && *name == stateName; }
};

// Plays a controller's states on a model's bones. Owns the parameter values and the
// playback; the controller and the clips are shared data. The animation system steps
// every enabled animator after all Updates (so LateUpdate sees the new pose): it takes
// transitions, advances the states, extracts the root bone's horizontal travel and turn
// as root motion, reports it through OnAnimatorMove to the object's other components, and
// poses the bones when something draws them (a window) or when `poseWhenHeadless` is set.
// Headless, a step costs the parameters, the state machine and the root's few samples.
// "Grounded"-style Locomotion states weight their clips from f = clamp(forward, 0, 1) and
// t = clamp(turn, -1, 1): walk f, idle (1-f)(1-|t|), turn left (1-f)max(-t,0), turn right
// (1-f)max(t,0); their clips run in step at the weighted length.
class Animator final : public Component {
public:
    // Binds the controller's states to `clips` (a Model's clips() works through the
    // aliasing shared_ptr) and its channels to the transforms below this object by path.
    // Call after the model's objects exist; unknown clip names are logged and play nothing.
    void Setup(std::shared_ptr<const AnimatorController> controller, std::shared_ptr<const std::vector<AnimationClip>> clips);
    // Binds the channels again (after the bones below this object changed).
    void Rebind();
    // Drops what Setup made for this object: the copy of the state machine and the
    // bindings to the transforms below it, which may then be destroyed. It plays and
    // poses nothing until Setup runs again. For an object kept, switched off, for good.
    void Release();
    bool isSetUp() const { return controller_ != nullptr; }

    // Parameters. An unknown name is logged and ignored; reading one gives 0 / false.
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards `value` as an exponential approach with time constant
    // `dampTime`: after one dampTime 63 % of the way, after five 99 %; dampTime 0 sets it.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const { return ParameterIndex(name) >= 0; }

    // Jumps to the state at once (no fade), at `normalizedTime` of it.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Fades from what plays now to the state over `duration` seconds.
    void CrossFade(std::string_view stateName, float duration);
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    bool IsInTransition() const { return previous_.state >= 0; }
    // The share of the clip with this name in the last step's pose (0 when it did not play).
    float GetClipWeight(std::string_view clipName) const;

    float speed = 1.0f; // playback speed; 0 holds the pose
    // Root motion: the root bone's horizontal travel and its turn about the vertical are
    // always taken out of the pose (the body stays over its object); with applyRootMotion
    // they move this object, unless a script takes them from OnAnimatorMove.
    bool applyRootMotion = false;
    bool rootMotionHandledByScript = false;
    // Path of the root bone below this object; empty: the shallowest channel with positions.
    std::string rootBonePath;
    // Pose the bones even when nothing draws them (tests, tools).
    bool poseWhenHeadless = false;

    // The last step's root motion in world space (deltaRotation turns about world up).
    Vector3 deltaPosition() const { return deltaPosition_; }
    Quaternion deltaRotation() const { return deltaRotation_; }
    Vector3 velocity() const { return velocity_; }

    // One animation step; the animation system calls it with the frame time.
    void Step(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr int kMaxClipsPerState = 4;
    static constexpr int kMaxActive = 2 * kMaxClipsPerState;

    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        int to;
        std::vector<Condition> conditions;
        float exitTime;
        float duration;
    };
    struct State {
        const AnimatorState* desc = nullptr;
        std::array<const AnimationClip*, kMaxClipsPerState> clips{};
        int forward = -1;
        int turn = -1;
        std::vector<int> transitions;
    };
    struct Playing {
        int state = -1;
        float normalized = 0.0f;
        float previousNormalized = 0.0f;
        std::array<float, kMaxClipsPerState> weights{};
    };
    struct Active {
        const AnimationClip* clip;
        float from; // seconds into the clip, unwrapped
        float to;
        float weight;
        bool loop;
    };
    struct Binding {
        Transform* target = nullptr;
        SkinnedMeshRenderer* shapes = nullptr;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        float positionWeight = 0.0f, rotationWeight = 0.0f, scaleWeight = 0.0f;
        std::vector<float> shapeWeights;
        float shapeWeight = 0.0f;
    };
    // The root bone's frame: `up` and the yaw reference axes in its parent's space.
    struct RootFrame {
        int binding = -1;
        Vector3 up{0.0f, 1.0f, 0.0f};
        Vector3 axis{0.0f, 0.0f, 1.0f}; // local axis of the bone whose heading is measured
        Vector3 e1{0.0f, 0.0f, 1.0f};
        Vector3 e2{1.0f, 0.0f, 0.0f};
        Quaternion parentToObject;
        Vector3 parentToObjectScale{1.0f, 1.0f, 1.0f};
    };

    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    const AnimationClip* FindClip(const std::string& name) const;
    float Length(const Playing& playing) const;
    void UpdateBlendWeights(Playing& playing);
    void EvaluateTransitions();
    void Enter(int state, float normalizedTime, float fade);
    void Advance(Playing& playing, float deltaTime);
    int CollectActive(std::array<Active, kMaxActive>& out, float fadeWeight) const;
    void ExtractRootMotion(const std::array<Active, kMaxActive>& active, int count);
    void Pose(const std::array<Active, kMaxActive>& active, int count);
    float Heading(Quaternion rotation) const;
    void Report();

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const std::vector<AnimationClip>> clips_;
    std::vector<float> floats_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> channelBindings_; // per clip, per channel: binding or -1
    std::vector<int> rootChannel_;                  // per clip: channel of the root bone or -1
    // Per clip: the root bone's pose at its start and end, which every step's root motion
    // across a loop's end reads; sampled once when bound.
    struct RootEnds {
        Vector3 start{};
        Vector3 end{};
        float headingStart = 0.0f;
        float headingEnd = 0.0f;
    };
    std::vector<RootEnds> rootEnds_;
    RootFrame root_;
    Playing current_;
    Playing previous_;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    std::array<Active, kMaxActive> lastActive_{};
    int lastActiveCount_ = 0;
    Vector3 deltaPosition_{};
    Quaternion deltaRotation_{};
    Vector3 velocity_{};
};

} // namespace bd
