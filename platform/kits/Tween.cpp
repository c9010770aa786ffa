/*
 * Starts, cancels and queries tweens through the Tweens runner of the current Engine. Starting
 * goes through StartOn, which installs the runner and wraps the new tween's id in a handle.
 * Cancelling and queries use currentRunner instead, which installs nothing; without a runner they
 * do nothing or answer false or 0.
 */
#include "platform/kits/Tween.h"

#include "platform/engine/Engine.h"
#include "platform/kits/Tweens.h"

namespace bd {

namespace {
// Takes the current Engine for granted, so one must exist before a tween is started.
TweenHandle StartOn(GameObject& object, TweenProperty property, Vector3 from, Vector3 to, float seconds)
{
    Tweens& runner = Tweens::Install(Engine::current());
    return TweenHandle(runner.systemId(), runner.Start(object, property, from, to, seconds));
}

// Asks exists() before touching the Engine. Callers must test the result for null.
Tweens* currentRunner() { return Engine::exists() ? Tweens::Of(Engine::current()) : nullptr; }
} // namespace

TweenHandle Tween::MoveTo(GameObject& object, Vector3 worldPosition, float seconds)
{
    // The start is read at the time of the call, so a move begun halfway through another sets out
    // from where the object is now.
    return StartOn(object, TweenProperty::Position, object.transform().position(), worldPosition, seconds);
}

TweenHandle Tween::MoveTo(Transform& transform, Vector3 worldPosition, float seconds)
{
    return MoveTo(transform.gameObject(), worldPosition, seconds);
}

TweenHandle Tween::MoveLocal(GameObject& object, Vector3 localPosition, float seconds)
{
    return StartOn(object, TweenProperty::LocalPosition, object.transform().localPosition(), localPosition, seconds);
}

TweenHandle Tween::MoveLocal(Transform& transform, Vector3 localPosition, float seconds)
{
    return MoveLocal(transform.gameObject(), localPosition, seconds);
}

TweenHandle Tween::ScaleTo(GameObject& object, Vector3 localScale, float seconds)
{
    return StartOn(object, TweenProperty::Scale, object.transform().localScale(), localScale, seconds);
}

TweenHandle Tween::ScaleTo(Transform& transform, Vector3 localScale, float seconds)
{
    return ScaleTo(transform.gameObject(), localScale, seconds);
}

TweenHandle Tween::Value(GameObject& owner, float from, float to, float seconds, std::function<void(float)> onUpdate)
{
    // The number travels in x; y and z are 0 at both ends and carry nothing.
    TweenHandle handle = StartOn(owner, TweenProperty::Value, {from, 0.0f, 0.0f}, {to, 0.0f, 0.0f}, seconds);
    // The callback can only be attached once the tween has an id. If the lookup finds nothing, the
    // callback is dropped and the handle is returned all the same.
    if (TweenState* tween = Tweens::Install(Engine::current()).Find(handle.id())) {
        tween->onUpdate = std::move(onUpdate);
    }
    return handle;
}

void Tween::Cancel(GameObject& object)
{
    if (Tweens* runner = currentRunner()) {
        runner->Cancel(object);
    }
}

void Tween::CancelAll()
{
    if (Tweens* runner = currentRunner()) {
        runner->CancelAll();
    }
}

bool Tween::IsTweening(const GameObject& object)
{
    Tweens* runner = currentRunner();
    return runner != nullptr && runner->IsTweening(object);
}

int Tween::RunningCount()
{
    Tweens* runner = currentRunner();
    return runner != nullptr ? runner->runningCount() : 0;
}

} // namespace bd
