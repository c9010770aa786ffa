#pragma once
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"

namespace bd {

// A template the game copies into the scene any number of times (customers, markers).
// `build` fills a fresh root object with its children and components, exactly as a
// scene builder would; Instantiate wakes the copy's components only once it is built.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

// A copy at a world pose, under `parent` if given (the pose stays the world one).
GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// A copy that takes the world pose of a placed template object.
GameObject& Instantiate(const Prefab& prefab, const Transform& pose, Transform* parent = nullptr);

} // namespace bd
