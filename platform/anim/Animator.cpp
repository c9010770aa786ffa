/*
 * Plays an AnimatorController's states on a model: it picks the clips, blends them into the bones
 * and turns the root bone's travel into movement of the object. Setup resolves names to indices
 * and pointers and then binds channels to transforms, so it has to run before Step does anything.
 * Each Step takes at most one transition, advances the current state and the one fading out,
 * gathers the weighted clips, and derives root motion, then pose, then the reports to other
 * components. Parameters live in one float array that the setters write and that transitions and
 * blend weights read. Clip pointers, bindings and root data are valid only for the controller and
 * clips they were built from.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/CurveSampling.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bd {
namespace {

// Parameters this close to their target snap onto it, so a damped value ends exactly there.
constexpr float kSnap = 1e-5f;

float Wrap(float seconds, float length, bool loop)
{
    // Also keeps fmod from dividing by zero.
    if (length <= 0.0f) {
        return 0.0f;
    }
    if (!loop) {
        return std::clamp(seconds, 0.0f, length);
    }
    const float wrapped = std::fmod(seconds, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
}

// The result is a term for a weighted sum, not a rotation, unless w is 1 or -1; -1 gives the same
// rotation with the opposite sign.
Quaternion Scaled(Quaternion q, float w) { return {q.x * w, q.y * w, q.z * w, q.w * w}; }

} // namespace

void Animator::OnEnable() { AnimationSystem::Of(Engine::current()).Add(this); }

// Uses Find rather than Of, so that disabling never installs a system just to leave it.
void Animator::OnDisable()
{
    if (AnimationSystem* system = AnimationSystem::Find(Engine::current())) {
        system->Remove(this);
    }
}

// The controller must not be null; clips may be. The order matters: states keep raw pointers into
// the controller and the clips, so both are stored first, and transitions are resolved through
// StateIndex, which reads the finished states. Ends in the first state with the bones bound.
void Animator::Setup(std::shared_ptr<const AnimatorController> controller,
                     std::shared_ptr<const std::vector<AnimationClip>> clips)
{
    controller_ = std::move(controller);
    // A null list becomes an empty one, because FindClip dereferences clips_ without a check.
    clips_ = clips ? std::move(clips) : std::make_shared<const std::vector<AnimationClip>>();
    const AnimatorController& c = *controller_;

    // One float per parameter, at the same index as in the controller; bools are held as 1 or 0.
    floats_.clear();
    for (const AnimatorParameter& p : c.parameters) {
        floats_.push_back(p.type == AnimatorParameterType::Bool ? (p.defaultBool ? 1.0f : 0.0f) : p.defaultFloat);
    }
    states_.assign(c.states.size(), State{});
    for (size_t s = 0; s < c.states.size(); ++s) {
        const AnimatorState& desc = c.states[s];
        State& state = states_[s];
        state.desc = &desc;
        if (desc.kind == AnimatorMotionKind::Clip) {
            state.clips[0] = FindClip(desc.clip);
        } else {
            // The slot order idle, walk, left, right must match the weights UpdateBlendWeights
            // writes.
            state.clips = {FindClip(desc.idleClip), FindClip(desc.walkClip), FindClip(desc.turnLeftClip),
                           FindClip(desc.turnRightClip)};
            state.forward = ParameterIndex(desc.forwardParameter);
            state.turn = ParameterIndex(desc.turnParameter);
            // The state is kept after the error; a parameter index of -1 counts as 0 when the
            // weights are worked out.
            if (state.forward < 0 || state.turn < 0) {
                Debug::LogError("Animator on '" + gameObject().name() + "': state '" + desc.name +
                                "' blends by parameters '" + desc.forwardParameter + "' and '" + desc.turnParameter +
                                "'; add both to the controller as floats");
            }
        }
    }
    transitions_.clear();
    for (const AnimatorTransition& t : c.transitions) {
        const int from = StateIndex(t.from);
        const int to = StateIndex(t.to);
        if (from < 0 || to < 0) {
            Debug::LogError("Animator on '" + gameObject().name() + "': the transition from '" + t.from + "' to '" +
                            t.to + "' names a state the controller does not have");
            continue;
        }
        Transition made{to, {}, t.exitTime, t.duration};
        for (const AnimatorCondition& condition : t.conditions) {
            const int parameter = ParameterIndex(condition.parameter);
            if (parameter < 0) {
                Debug::LogError("Animator on '" + gameObject().name() + "': a transition from '" + t.from +
                                "' tests parameter '" + condition.parameter + "', which the controller does not have");
            }
            // A condition on an unknown parameter is kept with index -1, and EvaluateTransitions
            // tests it as the value 0.
            made.conditions.push_back({parameter, condition.mode, condition.threshold});
        }
        // Takes the index before the push below, so it names the transition about to be added.
        // Each state lists its transitions in controller order, which is also their priority.
        states_[static_cast<size_t>(from)].transitions.push_back(static_cast<int>(transitions_.size()));
        transitions_.push_back(std::move(made));
    }
    current_ = {};
    previous_ = {};
    // The first state in the controller is the starting one; Enter indexes states_, so an empty
    // controller has to skip it.
    if (!states_.empty()) {
        Enter(0, 0.0f, 0.0f);
    }
    Rebind();
}

// Gives back the memory and leaves the animator inert: Step returns at once without a controller,
// and name lookups find nothing, so the setters warn instead of indexing the emptied arrays. Setup
// makes it usable again.
void Animator::Release()
{
    // Swapped with empty ones: clear() would keep the capacity this is meant to return.
    controller_.reset();
    clips_.reset();
    std::vector<float>().swap(floats_);
    std::vector<State>().swap(states_);
    std::vector<Transition>().swap(transitions_);
    std::vector<Binding>().swap(bindings_);
    std::vector<std::vector<int>>().swap(channelBindings_);
    std::vector<int>().swap(rootChannel_);
    std::vector<RootEnds>().swap(rootEnds_);
    root_ = {};
    current_ = {};
    previous_ = {};
    // lastActive_ still holds pointers to clips that may now be freed; a count of zero keeps
    // GetClipWeight from following them.
    lastActiveCount_ = 0;
}

// Looks up each channel's target once, so that Pose and ExtractRootMotion work by index. The rest
// pose is whatever the transforms hold at this moment, so call it while the model stands at rest.
// A change of rootBonePath takes effect only here.
void Animator::Rebind()
{
    bindings_.clear();
    // Indexed by clip and then by channel; the value is an index into bindings_, or -1 when the
    // model has no such path.
    channelBindings_.assign(clips_ ? clips_->size() : 0, {});
    rootChannel_.assign(channelBindings_.size(), -1);
    root_ = {};
    if (!clips_) {
        return;
    }
    std::vector<std::string> paths; // one per binding, only while binding
    for (size_t c = 0; c < clips_->size(); ++c) {
        const AnimationClip& clip = (*clips_)[c];
        for (const AnimationChannel& channel : clip.channels) {
            int index = -1;
            // Channels of different clips that share a path share one binding, which is what lets
            // Pose blend them together.
            for (size_t b = 0; b < paths.size(); ++b) {
                if (paths[b] == channel.targetPath) {
                    index = static_cast<int>(b);
                    break;
                }
            }
            if (index < 0) {
                Transform* target = transform().Find(channel.targetPath);
                if (target != nullptr) {
                    Binding binding;
                    binding.target = target;
                    binding.shapes = target->gameObject().GetComponent<SkinnedMeshRenderer>();
                    binding.restPosition = target->localPosition();
                    binding.restRotation = target->localRotation();
                    binding.restScale = target->localScale();
                    if (binding.shapes != nullptr && binding.shapes->sharedMesh() != nullptr) {
                        binding.shapeWeights.assign(static_cast<size_t>(binding.shapes->sharedMesh()->blendShapeCount()), 0.0f);
                    }
                    index = static_cast<int>(bindings_.size());
                    bindings_.push_back(std::move(binding));
                    paths.push_back(channel.targetPath);
                }
            }
            // Pushed even when it is -1, so positions in this list stay equal to positions in
            // clip.channels.
            channelBindings_[c].push_back(index);
        }
    }
    // The root bone: named, or the shallowest bound channel that moves.
    int rootBinding = -1;
    if (!rootBonePath.empty()) {
        for (size_t b = 0; b < paths.size(); ++b) {
            if (paths[b] == rootBonePath) {
                rootBinding = static_cast<int>(b);
            }
        }
        if (rootBinding < 0) {
            Debug::LogWarning("Animator on '" + gameObject().name() + "': no clip moves the root bone '" + rootBonePath +
                              "'; root motion stays zero");
        }
    } else {
        // Depth is the number of slashes in the path: "Armature/Hips" has 1 and beats
        // "Armature/Hips/Spine" with 2. On a tie the first one found stays.
        long bestDepth = 1L << 30;
        for (size_t c = 0; c < clips_->size(); ++c) {
            const AnimationClip& clip = (*clips_)[c];
            for (size_t ch = 0; ch < clip.channels.size(); ++ch) {
                const int b = channelBindings_[c][ch];
                if (b < 0 || clip.channels[ch].position.empty()) {
                    continue;
                }
                const long depth = std::count(clip.channels[ch].targetPath.begin(), clip.channels[ch].targetPath.end(), '/');
                if (depth < bestDepth) {
                    bestDepth = depth;
                    rootBinding = b;
                }
            }
        }
    }
    if (rootBinding < 0) {
        return;
    }
    root_.binding = rootBinding;
    // Clips without a channel for the root bone keep -1 and contribute no root motion.
    for (size_t c = 0; c < clips_->size(); ++c) {
        for (size_t ch = 0; ch < channelBindings_[c].size(); ++ch) {
            if (channelBindings_[c][ch] == rootBinding) {
                rootChannel_[c] = static_cast<int>(ch);
            }
        }
    }
    // The bone's parent space as seen from this object, taken at rest.
    const Binding& bone = bindings_[static_cast<size_t>(rootBinding)];
    Transform* parent = bone.target->parent();
    Quaternion toObject;
    Vector3 scale{1.0f, 1.0f, 1.0f};
    // Walks from the bone's parent up to, but not including, this object. Each outer rotation is
    // multiplied on the left, so the innermost one applies first to a vector.
    for (Transform* t = parent; t != nullptr && t != &transform(); t = t->parent()) {
        toObject = t->localRotation() * toObject;
        scale = Vector3::Scale(scale, t->localScale());
    }
    root_.parentToObject = toObject;
    root_.parentToObjectScale = scale;
    // This object's up direction expressed in the space the root channel's samples use. A parent
    // turned 90 degrees about X, for example, makes it lie along Z.
    root_.up = (Quaternion::Inverse(toObject) * Vector3::up()).normalized();
    // Measure heading along the bone axis that lies flattest at rest.
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    // Starts above 1, the largest value the dot product can reach, so an axis is always chosen. A
    // nearly vertical axis would leave almost nothing on the ground plane and make the heading
    // jump about.
    float flattest = 2.0f;
    for (const Vector3& axis : axes) {
        const float along = std::fabs(Vector3::Dot(bone.restRotation * axis, root_.up));
        if (along < flattest) {
            flattest = along;
            root_.axis = axis;
        }
    }
    // e1 and e2 span the ground plane, with e1 along the resting heading, so the rest pose has
    // heading 0. Heading needs the axis and both vectors, so they are set before the clip ends
    // below are sampled.
    root_.e1 = Vector3::ProjectOnPlane(bone.restRotation * root_.axis, root_.up).normalized();
    root_.e2 = Vector3::Cross(root_.up, root_.e1);
    // The root's position and heading at both ends of each clip, kept so that a loop's wrap and
    // the travel since the start need no extra sampling per step.
    rootEnds_.assign(clips_->size(), {});
    for (size_t c = 0; c < clips_->size(); ++c) {
        const AnimationClip& clip = (*clips_)[c];
        if (rootChannel_[c] < 0) {
            continue;
        }
        const AnimationChannel& channel = clip.channels[static_cast<size_t>(rootChannel_[c])];
        RootEnds& ends = rootEnds_[c];
        if (!channel.position.empty()) {
            ends.start = Sample(channel.position, 0.0f);
            ends.end = Sample(channel.position, clip.length);
        }
        if (!channel.rotation.empty()) {
            ends.headingStart = Heading(Sample(channel.rotation, 0.0f));
            ends.headingEnd = Heading(Sample(channel.rotation, clip.length));
        }
    }
}

// Returns a pointer into clips_, valid as long as that list is held. An empty name gives null
// silently, an unknown one also warns; of clips with equal names the first wins.
const AnimationClip* Animator::FindClip(const std::string& name) const
{
    if (name.empty()) {
        return nullptr;
    }
    for (const AnimationClip& clip : *clips_) {
        if (clip.name == name) {
            return &clip;
        }
    }
    Debug::LogWarning("Animator on '" + gameObject().name() + "': the model has no clip '" + name +
                      "'; its state plays nothing");
    return nullptr;
}

// The index fits both the controller's parameters and floats_; -1 means unknown or no controller.
int Animator::ParameterIndex(std::string_view name) const
{
    if (!controller_) {
        return -1;
    }
    const auto& parameters = controller_->parameters;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::StateIndex(std::string_view name) const
{
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].desc->name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The parameter's declared type is not checked; a nonzero value written to a bool reads as true.
void Animator::SetFloat(std::string_view name, float value)
{
    const int i = ParameterIndex(name);
    if (i < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no parameter '" + std::string(name) + "'");
        return;
    }
    floats_[static_cast<size_t>(i)] = value;
}

// Closes the gap to the target exponentially, so with a steady target two half steps end where one
// full step does. From 0 towards 1, with dampTime 0.1 and deltaTime 0.1, the result is 1 - e^-1,
// about 0.63. A dampTime of zero or less sets the value at once, and a negative deltaTime counts
// as zero.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime)
{
    const int i = ParameterIndex(name);
    if (i < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no parameter '" + std::string(name) + "'");
        return;
    }
    float& current = floats_[static_cast<size_t>(i)];
    if (dampTime <= 0.0f) {
        current = value;
        return;
    }
    current = value + (current - value) * std::exp(-std::max(deltaTime, 0.0f) / dampTime);
    if (std::fabs(current - value) < kSnap) {
        current = value;
    }
}

// Unlike the setters, an unknown name gives 0 without a warning.
float Animator::GetFloat(std::string_view name) const
{
    const int i = ParameterIndex(name);
    return i < 0 ? 0.0f : floats_[static_cast<size_t>(i)];
}

void Animator::SetBool(std::string_view name, bool value)
{
    const int i = ParameterIndex(name);
    if (i < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no parameter '" + std::string(name) + "'");
        return;
    }
    floats_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.0f; }

// Cuts to the state with no fade and drops a fade in progress; normalizedTime 0.5 starts halfway
// through. Playing the current state restarts it.
void Animator::Play(std::string_view stateName, float normalizedTime)
{
    const int state = StateIndex(stateName);
    if (state < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no state '" + std::string(stateName) + "' to play");
        return;
    }
    Enter(state, normalizedTime, 0.0f);
}

// Fades to the start of the state over duration seconds; zero or less is a cut.
void Animator::CrossFade(std::string_view stateName, float duration)
{
    const int state = StateIndex(stateName);
    if (state < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "': no state '" + std::string(stateName) + "' to fade to");
        return;
    }
    Enter(state, 0.0f, duration);
}

// Makes a state current, keeping the old one in previous_ when there is a fade. Only one outgoing
// state is kept, so entering during a fade discards the state that was already fading out.
void Animator::Enter(int state, float normalizedTime, float fade)
{
    if (fade > 0.0f && current_.state >= 0) {
        previous_ = current_;
        fadeElapsed_ = 0.0f;
        fadeDuration_ = fade;
    } else {
        previous_ = {};
    }
    current_ = {};
    current_.state = state;
    // Both times start equal, so jumping into the middle of a clip does not count as travel.
    current_.normalized = normalizedTime;
    current_.previousNormalized = normalizedTime;
    // Length reads these weights, so they must be right even before the next Step.
    UpdateBlendWeights(current_);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const
{
    AnimatorStateInfo info;
    if (current_.state < 0) {
        return info;
    }
    const State& state = states_[static_cast<size_t>(current_.state)];
    info.name = &state.desc->name;
    info.normalizedTime = current_.normalized;
    info.length = Length(current_);
    // Locomotion states loop whatever their loop flag says, as in CollectActive.
    info.loop = state.desc->kind == AnimatorMotionKind::Locomotion || state.desc->loop;
    return info;
}

// Reflects the last Step. The same clip can play in both the current and the outgoing state, so
// its entries are added: 0.3 and 0.7 give 1.
float Animator::GetClipWeight(std::string_view clipName) const
{
    float total = 0.0f;
    for (int i = 0; i < lastActiveCount_; ++i) {
        if (lastActive_[static_cast<size_t>(i)].clip->name == clipName) {
            total += lastActive_[static_cast<size_t>(i)].weight;
        }
    }
    return total;
}

// For locomotion, the average clip length by blend weight: 2 s of idle and 1 s of walk at half
// weight each make 1.5 s. Missing or zero-length clips are left out and the rest renormalised.
// Zero means there is nothing to time by, and Advance then holds the state's time still.
float Animator::Length(const Playing& playing) const
{
    const State& state = states_[static_cast<size_t>(playing.state)];
    if (state.desc->kind == AnimatorMotionKind::Clip) {
        return state.clips[0] != nullptr ? state.clips[0]->length : 0.0f;
    }
    float length = 0.0f;
    float weights = 0.0f;
    for (int i = 0; i < kMaxClipsPerState; ++i) {
        const AnimationClip* clip = state.clips[static_cast<size_t>(i)];
        if (clip != nullptr && clip->length > 0.0f) {
            length += clip->length * playing.weights[static_cast<size_t>(i)];
            weights += playing.weights[static_cast<size_t>(i)];
        }
    }
    return weights > 0.0f ? length / weights : 0.0f;
}

// Splits a locomotion state between its four clips so that the weights sum to 1. Forward 0.5 and
// turn -0.4 give idle 0.3, walk 0.5, left 0.2 and right 0: walking takes its share first and
// turning divides what remains.
void Animator::UpdateBlendWeights(Playing& playing)
{
    const State& state = states_[static_cast<size_t>(playing.state)];
    if (state.desc->kind == AnimatorMotionKind::Clip) {
        playing.weights = {1.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    const float f = state.forward >= 0 ? std::clamp(floats_[static_cast<size_t>(state.forward)], 0.0f, 1.0f) : 0.0f;
    const float t = state.turn >= 0 ? std::clamp(floats_[static_cast<size_t>(state.turn)], -1.0f, 1.0f) : 0.0f;
    const float still = 1.0f - f;
    playing.weights = {still * (1.0f - std::fabs(t)), f, still * std::max(-t, 0.0f), still * std::max(t, 0.0f)};
}

// Takes the first transition of the current state whose exit time has passed and whose conditions
// all hold; one with no conditions needs only the exit time. Nothing is considered while a fade
// runs, so a fade is not interrupted from here.
void Animator::EvaluateTransitions()
{
    if (current_.state < 0 || IsInTransition()) {
        return;
    }
    const State& state = states_[static_cast<size_t>(current_.state)];
    for (int index : state.transitions) {
        const Transition& t = transitions_[static_cast<size_t>(index)];
        // A negative exit time means none. The normalized time counts whole loops and is never
        // wrapped, so once a looping state is past 0.9 it stays past it.
        if (t.exitTime >= 0.0f && current_.normalized < t.exitTime) {
            continue;
        }
        bool holds = true;
        for (const Condition& c : t.conditions) {
            const float value = c.parameter >= 0 ? floats_[static_cast<size_t>(c.parameter)] : 0.0f;
            switch (c.mode) {
            case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = value < c.threshold; break;
            case AnimatorConditionMode::If: holds = value != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = value == 0.0f; break;
            }
            // The breaks inside the switch leave only the switch; this one ends the loop, so a
            // later condition cannot overwrite a failed one.
            if (!holds) {
                break;
            }
        }
        if (holds) {
            Enter(t.to, 0.0f, t.duration);
            return;
        }
    }
}

// Weights come first because the length depends on them. The step is a fraction of the state's
// length: 0.1 s in a 2 s state at speed 1 adds 0.05. The time before the step is kept for root
// motion.
void Animator::Advance(Playing& playing, float deltaTime)
{
    UpdateBlendWeights(playing);
    playing.previousNormalized = playing.normalized;
    const float length = Length(playing);
    const float stateSpeed = states_[static_cast<size_t>(playing.state)].desc->speed;
    if (length > 0.0f) {
        playing.normalized += deltaTime * stateSpeed / length;
    }
}

// Lists the clips with a positive weight, current state first, and returns how many; out must have
// room for two states' clips. Times are in seconds and not wrapped, so a passed loop end can still
// be seen.
int Animator::CollectActive(std::array<Active, kMaxActive>& out, float fadeWeight) const
{
    int count = 0;
    const auto add = [&](const Playing& playing, float stateWeight) {
        if (playing.state < 0 || stateWeight <= 0.0f) {
            return;
        }
        const State& state = states_[static_cast<size_t>(playing.state)];
        const bool loop = state.desc->kind == AnimatorMotionKind::Locomotion || state.desc->loop;
        for (int i = 0; i < kMaxClipsPerState; ++i) {
            const AnimationClip* clip = state.clips[static_cast<size_t>(i)];
            const float w = playing.weights[static_cast<size_t>(i)] * stateWeight;
            if (clip == nullptr || w <= 0.0f) {
                continue;
            }
            // Clips of one state share the normalized time, so different lengths stay in step: 0.5
            // is 1 s into a 2 s clip and 0.5 s into a 1 s clip.
            out[static_cast<size_t>(count++)] = {clip, playing.previousNormalized * clip->length,
                                                 playing.normalized * clip->length, w, loop};
        }
    };
    add(current_, fadeWeight);
    add(previous_, 1.0f - fadeWeight);
    return count;
}

void Animator::Step(float deltaTime)
{
    if (!controller_ || current_.state < 0) {
        return;
    }
    // Scaled time drives the clips and the fade alike, so a speed of 0 also holds a fade where it
    // is.
    const float dt = deltaTime * speed;
    // Runs before the advance, so a newly entered state already moves in this step.
    EvaluateTransitions();
    Advance(current_, dt);
    float fadeWeight = 1.0f;
    if (IsInTransition()) {
        Advance(previous_, dt);
        fadeElapsed_ += dt;
        fadeWeight = fadeDuration_ > 0.0f ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        if (fadeWeight >= 1.0f) {
            previous_ = {};
        }
    }
    lastActiveCount_ = CollectActive(lastActive_, fadeWeight);
    ExtractRootMotion(lastActive_, lastActiveCount_);
    // Divided by the unscaled time, so a playback speed of 2 doubles the velocity.
    velocity_ = deltaTime > 0.0f ? deltaPosition_ / deltaTime : Vector3::zero();
    // Root motion comes from the clips and not from the posed bones, so the object still moves
    // when posing is skipped.
    if (poseWhenHeadless || SceneRenderer::device() != nullptr) {
        Pose(lastActive_, lastActiveCount_);
    }
    // Last, so OnAnimatorMove handlers run once this step's motion and pose are in place.
    Report();
}

// Degrees about root_.up, measured from e1 towards e2; a bone axis pointing along e2 gives 90. Any
// vertical part of the axis drops out of the dot products.
float Animator::Heading(Quaternion rotation) const
{
    const Vector3 v = rotation * root_.axis;
    return std::atan2(Vector3::Dot(v, root_.e2), Vector3::Dot(v, root_.e1)) * Mathf::Rad2Deg;
}

// Adds up each clip's ground travel and turn over this step by weight, then converts the sum from
// the root bone's parent space to the world. Only deltaPosition_ and deltaRotation_ are set here;
// Report applies them.
void Animator::ExtractRootMotion(const std::array<Active, kMaxActive>& active, int count)
{
    deltaPosition_ = Vector3::zero();
    deltaRotation_ = Quaternion::identity();
    if (root_.binding < 0) {
        return;
    }
    Vector3 travel{};
    float turn = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Active& a = active[static_cast<size_t>(i)];
        // Works only because the pointers come from FindClip and so point into clips_.
        const auto clipIndex = static_cast<size_t>(a.clip - clips_->data());
        const int channelIndex = rootChannel_[clipIndex];
        if (channelIndex < 0 || a.clip->length <= 0.0f) {
            continue;
        }
        const RootEnds& ends = rootEnds_[clipIndex];
        const AnimationChannel& channel = a.clip->channels[static_cast<size_t>(channelIndex)];
        const float length = a.clip->length;
        // A clip that does not loop is clamped at both times, so it stops travelling once it has
        // ended.
        const float from = Wrap(a.from, length, a.loop);
        const float to = Wrap(a.to, length, a.loop);
        // A looping clip that passed its end this step: the rest of the cycle plus the new one.
        const bool wrapped = a.loop && std::floor(a.to / length) > std::floor(a.from / length);
        Vector3 move{};
        if (!channel.position.empty()) {
            const Vector3 p0 = Sample(channel.position, from);
            const Vector3 p1 = Sample(channel.position, to);
            // For a 1 s loop that travels from 0 to 2, a step from 0.9 s to 1.1 s gives (2 - 1.8)
            // + (0.2 - 0) = 0.4, where a plain difference would leap backwards.
            move = wrapped ? (ends.end - p0) + (p1 - ends.start) : p1 - p0;
            // Vertical movement stays in the pose, which removes only the ground part.
            move = Vector3::ProjectOnPlane(move, root_.up);
        }
        float yaw = 0.0f;
        float headingAtFrom = 0.0f;
        if (!channel.rotation.empty()) {
            const float h0 = ends.headingStart;
            const float hEnd = ends.headingEnd;
            const float hFrom = Heading(Sample(channel.rotation, from));
            const float hTo = Heading(Sample(channel.rotation, to));
            // DeltaAngle takes the short way round, so going from 170 to -170 degrees is a turn of
            // 20, not -340.
            yaw = wrapped ? Mathf::DeltaAngle(hFrom, hEnd) + Mathf::DeltaAngle(h0, hTo) : Mathf::DeltaAngle(hFrom, hTo);
            headingAtFrom = Mathf::DeltaAngle(h0, hFrom);
        }
        // The body has already turned by the clip's heading so far; travel is measured from there.
        move = Quaternion::AngleAxis(-headingAtFrom, root_.up) * move;
        travel += move * a.weight;
        turn += yaw * a.weight;
    }
    const Vector3 local = Vector3::Scale(root_.parentToObject * travel, root_.parentToObjectScale);
    Transform& body = transform();
    deltaPosition_ = body.rotation() * Vector3::Scale(local, body.lossyScale());
    deltaRotation_ = Quaternion::AngleAxis(turn, Vector3::up());
}

// Clears the sums, adds each clip's sample by weight, then writes the bones. Position, rotation,
// scale and shapes keep separate weight totals because a clip may animate only some of them.
void Animator::Pose(const std::array<Active, kMaxActive>& active, int count)
{
    for (Binding& b : bindings_) {
        b.position = Vector3::zero();
        // All zeros rather than identity, since this is a running sum.
        b.rotation = {0.0f, 0.0f, 0.0f, 0.0f};
        b.scale = Vector3::zero();
        b.positionWeight = b.rotationWeight = b.scaleWeight = b.shapeWeight = 0.0f;
        std::fill(b.shapeWeights.begin(), b.shapeWeights.end(), 0.0f);
    }
    for (int i = 0; i < count; ++i) {
        const Active& a = active[static_cast<size_t>(i)];
        const size_t clipIndex = static_cast<size_t>(a.clip - clips_->data());
        const float time = Wrap(a.to, a.clip->length, a.loop);
        const std::vector<int>& bound = channelBindings_[clipIndex];
        for (size_t ch = 0; ch < a.clip->channels.size(); ++ch) {
            if (bound[ch] < 0) {
                continue;
            }
            const AnimationChannel& channel = a.clip->channels[ch];
            Binding& b = bindings_[static_cast<size_t>(bound[ch])];
            const bool isRoot = bound[ch] == root_.binding;
            if (!channel.position.empty()) {
                Vector3 p = Sample(channel.position, time);
                if (isRoot) {
                    // The travel so far is root motion, not pose.
                    p -= Vector3::ProjectOnPlane(p - rootEnds_[clipIndex].start, root_.up);
                }
                b.position += p * a.weight;
                b.positionWeight += a.weight;
            }
            if (!channel.rotation.empty()) {
                Quaternion q = Sample(channel.rotation, time);
                if (isRoot) {
                    // The turn since the clip's start is taken out because ExtractRootMotion
                    // already hands it to the object; left in, the body would turn twice.
                    const float turned = Mathf::DeltaAngle(rootEnds_[clipIndex].headingStart, Heading(q));
                    q = Quaternion::AngleAxis(-turned, root_.up) * q;
                }
                // q and -q are the same rotation, but summing opposite signs would cancel them, so
                // each sample is flipped to the side of the sum so far.
                if (Quaternion::Dot(b.rotation, q) < 0.0f) {
                    q = Scaled(q, -1.0f);
                }
                const Quaternion w = Scaled(q, a.weight);
                b.rotation = {b.rotation.x + w.x, b.rotation.y + w.y, b.rotation.z + w.z, b.rotation.w + w.w};
                b.rotationWeight += a.weight;
            }
            if (!channel.scale.empty()) {
                b.scale += Sample(channel.scale, time) * a.weight;
                b.scaleWeight += a.weight;
            }
            if (!channel.weights.empty() && !b.shapeWeights.empty()) {
                // The clip and the mesh may disagree on the number of shapes; only those both have
                // are blended.
                const int shapes = std::min(channel.weights.shapeCount, static_cast<int>(b.shapeWeights.size()));
                for (int s = 0; s < shapes; ++s) {
                    b.shapeWeights[static_cast<size_t>(s)] += Sample(channel.weights, s, time) * a.weight;
                }
                b.shapeWeight += a.weight;
            }
        }
    }
    // Whatever share no clip animates keeps the rest pose.
    for (Binding& b : bindings_) {
        // If a clip at weight 0.7 moves the bone and one at 0.3 does not, the result is 0.7 of the
        // sample plus 0.3 of the rest position. With no weight at all the bone is not written and
        // keeps its last value.
        if (b.positionWeight > 0.0f) {
            b.target->setLocalPosition(b.position + b.restPosition * std::max(0.0f, 1.0f - b.positionWeight));
        }
        if (b.rotationWeight > 0.0f) {
            Quaternion rest = b.restRotation;
            if (Quaternion::Dot(b.rotation, rest) < 0.0f) {
                rest = Scaled(rest, -1.0f);
            }
            const Quaternion r = Scaled(rest, std::max(0.0f, 1.0f - b.rotationWeight));
            b.target->setLocalRotation({b.rotation.x + r.x, b.rotation.y + r.y, b.rotation.z + r.z, b.rotation.w + r.w});
        }
        if (b.scaleWeight > 0.0f) {
            b.target->setLocalScale(b.scale + b.restScale * std::max(0.0f, 1.0f - b.scaleWeight));
        }
        // Shapes have no rest share, so whatever part is not animated counts as zero.
        if (b.shapeWeight > 0.0f && b.shapes != nullptr) {
            for (size_t s = 0; s < b.shapeWeights.size(); ++s) {
                b.shapes->SetBlendShapeWeight(static_cast<int>(s), b.shapeWeights[s]);
            }
        }
    }
}

// Tells the object's other active components first, then applies the root motion itself. The flags
// are read after the handlers, so a handler that changes them affects this same step.
void Animator::Report()
{
    const auto& components = gameObject().components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c != this && c->isActiveAndEnabled()) {
            CallComponent(*c, "OnAnimatorMove", [c] { c->OnAnimatorMove(); });
        }
    }
    if (applyRootMotion && !rootMotionHandledByScript) {
        Transform& body = transform();
        // The turn is multiplied on the left, so it goes about the world's up axis even when the
        // body is tilted.
        body.SetPositionAndRotation(body.position() + deltaPosition_, deltaRotation_ * body.rotation());
    }
}

} // namespace bd
