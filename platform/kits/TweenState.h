#pragma once
#include <cstdint>
#include <functional>

#include "platform/kits/Ease.h"
#include "platform/math/Vector3.h"

namespace bd {

class GameObject;

// What a tween writes each frame.
enum class TweenProperty : std::uint8_t {
    Position,      // world position
    LocalPosition, // position relative to the parent
    Scale,         // local scale
    Value,         // a float handed to onUpdate (only .x of from/to is used)
};

// One running tween, as the Tweens runner keeps it: where it goes, how far it is, and
// the game's callbacks. `target` is the object it writes (or, for a value tween, the
// object whose life bounds it); the runner nulls it the moment that object is freed.
struct TweenState {
    std::uint64_t id = 0;
    GameObject* target = nullptr;
    TweenProperty property = TweenProperty::Position;
    Ease ease = Ease::Linear;
    bool pingPong = false;
    bool ignoreTimeScale = false;
    bool dead = false;
    int roundTrips = 0; // ping-pong round trips before completing; 0 = forever
    int roundTripsDone = 0;
    std::int64_t bornFrame = 0;  // a tween does not advance in the frame that created it
    float duration = 0.0f;
    float elapsed = 0.0f;
    Vector3 from;
    Vector3 to;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

} // namespace bd
