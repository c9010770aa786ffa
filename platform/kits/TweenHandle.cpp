/*
 * Looks the tween up by its two ids on every call and edits the runner's entry in place. No
 * pointer is kept, since the runner moves and erases entries as tweens end. Setters return the
 * handle even when the lookup fails, so a chain always runs through.
 */
#include "platform/kits/TweenHandle.h"

#include "platform/engine/Log.h"
#include "platform/kits/Tweens.h"

namespace bd {

TweenState* TweenHandle::state() const
{
    Tweens* system = Tweens::FindSystem(systemId_);
    return system != nullptr ? system->Find(tweenId_) : nullptr;
}

TweenHandle& TweenHandle::setEase(Ease ease)
{
    if (TweenState* tween = state()) {
        tween->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::setOnComplete(std::function<void()> action)
{
    if (TweenState* tween = state()) {
        tween->onComplete = std::move(action);
    }
    return *this;
}

TweenHandle& TweenHandle::setLoopPingPong(int roundTrips)
{
    if (TweenState* tween = state()) {
        // With a length of 0 the round trip that Tweens::Advance divides by would be 0 too, so the
        // tween stays one-way.
        if (tween->duration <= 0.0f) {
            Debug::LogWarning("Tween: a ping-pong loop needs a time above 0 s; this tween just lands on its target.");
            return *this;
        }
        tween->pingPong = true;
        tween->roundTrips = roundTrips > 0 ? roundTrips : 0;
    }
    return *this;
}

TweenHandle& TweenHandle::setIgnoreTimeScale(bool ignore)
{
    if (TweenState* tween = state()) {
        tween->ignoreTimeScale = ignore;
    }
    return *this;
}

bool TweenHandle::isActive() const { return state() != nullptr; }

void TweenHandle::cancel()
{
    if (Tweens* system = Tweens::FindSystem(systemId_)) {
        system->Cancel(tweenId_);
    }
}

} // namespace bd
