#pragma once
#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Quaternion.h"

namespace bd::test {

// A two-key clip of the bone at `path`: position from `from` to `to` and a turn about
// up from 0 to `degrees`, over `length` seconds.
inline AnimationClip TwoKeyClip(const char* name, const char* path, float length, Vector3 from, Vector3 to,
                                float degrees = 0.0f)
{
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    AnimationChannel channel;
    channel.targetPath = path;
    channel.position.times = {0.0f, length};
    channel.position.values = {from, to};
    channel.rotation.times = {0.0f, length};
    channel.rotation.values = {Quaternion::identity(), Quaternion::AngleAxis(degrees, Vector3::up())};
    clip.channels.push_back(std::move(channel));
    return clip;
}

// The character controller's clips on a "Armature/Hips" bone standing 1 m up: walking
// travels 1 m forward per second, turns spin 90 degrees per second, sitting lowers the
// hips to 0.5 m, paying keeps still.
inline std::shared_ptr<const std::vector<AnimationClip>> CharacterClips()
{
    const char* hips = "Armature/Hips";
    const Vector3 up{0, 1, 0};
    const Vector3 low{0, 0.5f, 0};
    auto clips = std::make_shared<std::vector<AnimationClip>>();
    clips->push_back(TwoKeyClip("Idle", hips, 2.0f, up, up));
    clips->push_back(TwoKeyClip("Walk", hips, 1.0f, up, {0, 1, 1}));
    clips->push_back(TwoKeyClip("TurnLeft", hips, 1.0f, up, up, -90.0f));
    clips->push_back(TwoKeyClip("TurnRight", hips, 1.0f, up, up, 90.0f));
    clips->push_back(TwoKeyClip("SitDown", hips, 1.0f, up, low));
    clips->push_back(TwoKeyClip("SeatedIdle", hips, 2.0f, low, low));
    clips->push_back(TwoKeyClip("StandUp", hips, 1.0f, low, up));
    clips->push_back(TwoKeyClip("HandOverPayment", hips, 1.0f, up, up));
    return clips;
}

// An object "Character" with Armature/Hips below it and an animator running the
// character controller on CharacterClips.
struct Character {
    GameObject* object = nullptr;
    Transform* hips = nullptr;
    Animator* animator = nullptr;

    explicit Character(Engine& engine, bool pose = true)
    {
        Scene& scene = engine.activeScene();
        object = &scene.CreateGameObject("Character");
        GameObject& armature = scene.CreateGameObject("Armature", &object->transform());
        GameObject& hipsObject = scene.CreateGameObject("Hips", &armature.transform());
        hipsObject.transform().setLocalPosition({0, 1, 0});
        hips = &hipsObject.transform();
        animator = object->AddComponent<Animator>();
        animator->poseWhenHeadless = pose;
        animator->Setup(std::make_shared<const AnimatorController>(MakeCharacterController()), CharacterClips());
    }
};

} // namespace bd::test
