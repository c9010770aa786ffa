#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vector2.h"

namespace bd {

class AudioClip;
class AudioSource;

// A held tool's working loop: it plays only while the tool's face contact is on the head
// and the tool moves, pauses within a movement window once it rests, and ramps towards
// full volume while the tool body is low and half volume while it is high. Sits next to
// the tool's DragObjectWithMouse, which calls insideArea() and outsideArea().
class DragSoundScript : public Component {
public:
    const AudioClip* cleaningSound = nullptr;
    AudioSource* loopSource = nullptr;
    float posYSoundThreshold = -1.5f; // local height: below is full volume, at or above half
    bool soundIncreased = true;
    bool soundDecreased = false;
    bool isInsideBoard = false;
    bool isMoving = false;
    float checkTime = 0.05f;
    float soundTime = 0.1f; // length of a movement window, seconds
    Vector2 previousPos{};

    void Start() override;
    void Update() override;

    void insideArea() { isInsideBoard = true; }
    void outsideArea();
    void PlayLoop(const AudioClip* x);
    void StopLoop();

private:
    static constexpr float kSameSpot = 9.9999994e-11f; // squared distance the engine calls equal
    static constexpr int kRampSteps = 5;
    static constexpr float kRampStep = 0.1f;

    Vector2 WorldXY() const;
    bool MovedFrom(Vector2 from) const;
    void StopSound();
    void CheckPos();
    Routine IncreaseSound();
    Routine DecreaseSound();
};

} // namespace bd
