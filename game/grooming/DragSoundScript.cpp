/*
 * Watches the tool's world x and y in short windows and plays or pauses the loop accordingly.
 * Movement inside the area starts the loop and sets isMoving; a window that ends where it began
 * pauses it, as does outsideArea at once. While isMoving is set, the tool's local height also
 * picks the volume ramp.
 */
#include "game/grooming/DragSoundScript.h"

#include "base/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

bool SoundOn() { return PlayerPrefs::GetInt(PrefKeys::SoundEffects) == PrefKeys::kFlagOn; }

} // namespace

void DragSoundScript::Start()
{
    checkTime = soundTime;
    previousPos = WorldXY();
}

void DragSoundScript::Update()
{
    if (MovedFrom(previousPos) && !isMoving && isInsideBoard) {
        if (SoundOn()) {
            PlayLoop(cleaningSound);
        }
        isMoving = true;
    }
    // A full checkTime marks the start of a window, so the position is sampled here and compared
    // when the time runs out. With soundTime 0.1 and 0.03 s frames, the first frame samples and
    // the fourth, at -0.02, compares.
    if (checkTime >= soundTime) {
        previousPos = WorldXY();
    }
    checkTime -= Time::deltaTime();
    if (checkTime <= 0.0f && isMoving) {
        checkTime = soundTime;
        CheckPos();
    }
    if (!isMoving) {
        return;
    }
    // With sound on, each ramp clears the flag that allowed it and the other flag is set here, so
    // staying on one side of the threshold does not start the same ramp again.
    const bool low = transform().localPosition().y < posYSoundThreshold;
    if (low && soundDecreased) {
        StartCoroutine(IncreaseSound());
        soundIncreased = true;
    } else if (!low && soundIncreased) {
        StartCoroutine(DecreaseSound());
        soundDecreased = true;
    }
}

void DragSoundScript::outsideArea()
{
    isInsideBoard = false;
    StopSound();
}

void DragSoundScript::PlayLoop(const AudioClip* x)
{
    if (!SoundOn() || loopSource == nullptr) {
        return;
    }
    loopSource->setClip(x);
    loopSource->Play();
}

void DragSoundScript::StopLoop()
{
    if (loopSource == nullptr) {
        return;
    }
    loopSource->Stop();
    loopSource->setClip(nullptr);
}

Vector2 DragSoundScript::WorldXY() const
{
    const Vector3 p = transform().position();
    return {p.x, p.y};
}

bool DragSoundScript::MovedFrom(Vector2 from) const { return (WorldXY() - from).sqrMagnitude() >= kSameSpot; }

void DragSoundScript::StopSound()
{
    isMoving = false;
    if (loopSource != nullptr) {
        loopSource->Pause();
    }
}

void DragSoundScript::CheckPos()
{
    if (!MovedFrom(previousPos)) {
        StopSound();
    }
}

Routine DragSoundScript::IncreaseSound()
{
    if (!SoundOn()) {
        co_return;
    }
    soundDecreased = false;
    for (int i = 0; i < kRampSteps; ++i) {
        co_await WaitForSeconds{0.1f};
        if (loopSource != nullptr && loopSource->volume() < 1.0f) {
            loopSource->setVolume(loopSource->volume() + kRampStep);
        }
    }
}

Routine DragSoundScript::DecreaseSound()
{
    if (!SoundOn()) {
        co_return;
    }
    soundIncreased = false;
    // Five steps of 0.1 take half a second and bring full volume down to about 0.5.
    for (int i = 0; i < kRampSteps; ++i) {
        co_await WaitForSeconds{0.1f};
        if (loopSource != nullptr && loopSource->volume() > 0.5f) {
            loopSource->setVolume(loopSource->volume() - kRampStep);
        }
    }
}

} // namespace bd
