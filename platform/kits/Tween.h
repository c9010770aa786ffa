#pragma once
#include <functional>

#include "platform/kits/TweenHandle.h"
#include "platform/math/Vector3.h"

namespace bd {

class GameObject;
class Transform;

// The tweening calls the game makes: move or scale an object over a time, run a float
// from one value to another, and stop tweens. Tweens run on scaled game time (a time
// scale of 0 holds them) on the current Engine's runner (see Tweens for the frame
// order and what happens when an object is destroyed). The start value is the
// object's value when the tween is started. Main thread only.
class Tween {
public:
    // To a world position.
    static TweenHandle MoveTo(GameObject& object, Vector3 worldPosition, float seconds);
    static TweenHandle MoveTo(Transform& transform, Vector3 worldPosition, float seconds);
    // To a position relative to the object's parent.
    static TweenHandle MoveLocal(GameObject& object, Vector3 localPosition, float seconds);
    static TweenHandle MoveLocal(Transform& transform, Vector3 localPosition, float seconds);
    // To a local scale.
    static TweenHandle ScaleTo(GameObject& object, Vector3 localScale, float seconds);
    static TweenHandle ScaleTo(Transform& transform, Vector3 localScale, float seconds);
    // Calls `onUpdate` every frame with the eased value from `from` to `to`. The tween
    // belongs to `owner`: destroying it drops the tween, so `onUpdate` may safely
    // capture the owner's components.
    static TweenHandle Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate);

    // Stops the object's tweens where they are; their completion actions do not run.
    static void Cancel(GameObject& object);
    // Stops every running tween (before a scene change); no completion action runs.
    static void CancelAll();
    static bool IsTweening(const GameObject& object);
    static int RunningCount();
};

} // namespace bd
