#pragma once
#include <cstdint>
#include <functional>

#include "platform/kits/Ease.h"

namespace bd {

struct TweenState;

// A caller's reference to one started tween, for setting it up right after starting
// it (Tween::MoveTo(...).setEase(...).setOnComplete(...)) or cancelling it later.
// It names the tween by id, so it is safe to keep: once the tween has completed, been
// cancelled or lost its object, every setter does nothing and isActive is false.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::uint64_t systemId, std::uint64_t tweenId) : systemId_(systemId), tweenId_(tweenId) {}

    TweenHandle& setEase(Ease ease);
    // Runs once, after the final value is written; never for a cancelled tween or one
    // whose object was destroyed.
    TweenHandle& setOnComplete(std::function<void()> action);
    // To the target and back to the start, `roundTrips` times (0 = forever, and the
    // completion action never runs); each way takes the tween's time.
    TweenHandle& setLoopPingPong(int roundTrips = 0);
    // Runs on real time: it keeps going while the time scale is 0 (paused menus).
    TweenHandle& setIgnoreTimeScale(bool ignore = true);

    bool isActive() const;
    void cancel();
    std::uint64_t id() const { return tweenId_; }

private:
    TweenState* state() const;

    std::uint64_t systemId_ = 0;
    std::uint64_t tweenId_ = 0;
};

} // namespace bd
