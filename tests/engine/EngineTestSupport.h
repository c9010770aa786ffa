/*
 * Shared helpers that step an engine by a fixed time and record lifecycle calls as text, so that
 * tests can compare order and counts.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace bd::test {

// Sixty steps of this length make one second of engine time.
constexpr float kFrame = 1.0f / 60.0f;

// How often `entry` was journaled.
inline long Count(const std::vector<std::string>& journal, const std::string& entry)
{
    return static_cast<long>(std::count(journal.begin(), journal.end(), entry));
}

// A count of zero or less runs no frame.
inline void StepFrames(Engine& engine, int frames, float dt = kFrame)
{
    for (int i = 0; i < frames; ++i) {
        engine.Step(dt);
    }
}

// Writes "<name>.<call>" into a shared journal for every lifecycle call.
class Journaled : public Component {
public:
    // Keeps a reference, so the journal must outlive the component, including any calls made
    // during engine shutdown.
    explicit Journaled(std::vector<std::string>& journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Reads the name at the time of the call, so the entry carries the name the object has then.
    void Note(const char* call) { journal_.push_back(name() + "." + call); }
    std::vector<std::string>& journal_;
};

} // namespace bd::test
