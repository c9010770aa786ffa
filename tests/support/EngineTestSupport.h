/*
 * Records the engine's lifecycle calls as strings in a journal owned by the test, so the order of
 * calls across several objects can be compared or one call counted.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "tests/support/FrameTime.h"

namespace bd::test {

// How often `entry` was journaled.
inline long Count(const std::vector<std::string>& journal, const std::string& entry)
{
    return static_cast<long>(std::count(journal.begin(), journal.end(), entry));
}

// Writes "<name>.<call>" into a shared journal for every lifecycle call.
class Journaled : public Component {
public:
    explicit Journaled(std::vector<std::string>& journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The object's name is read at each call, so objects need distinct names to be told apart.
    void Note(const char* call) { journal_.push_back(name() + "." + call); }
    // Held by reference: the journal must outlive the component, including the OnDisable and
    // OnDestroy calls made while a scene is torn down.
    std::vector<std::string>& journal_;
};

} // namespace bd::test
