#include "platform/kits/Tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace bd {

namespace {
constexpr std::size_t kReservedTweens = 64;
// Elapsed time sums float frame times, which can fall a hair short of the length (30
// frames of 0.02 s); without this a tween would end a frame after a wait of the same length.
constexpr float kEndTolerance = 1e-4f;

// Runners alive now, one per engine. Looked up by id, never by engine address: a new
// engine on the stack of a finished test often reuses the old one's address.
std::vector<Tweens*>& liveSystems()
{
    static std::vector<Tweens*> systems;
    return systems;
}
std::uint64_t nextSystemId = 1;
} // namespace

// Sits on every object that has had a tween. An object frees its components when it
// is freed, so this destructor is the one sure notice, on every path (Destroy, a
// destroyed parent, a scene load, the engine shutting down), that the runner must
// forget the object. It has no lifecycle callbacks of its own.
class TweenTargetLink : public Component {
public:
    TweenTargetLink(std::uint64_t systemId, const GameObject* object) : systemId_(systemId), object_(object) {}
    ~TweenTargetLink() override
    {
        if (Tweens* system = Tweens::FindSystem(systemId_)) {
            system->Forget(object_);
        }
    }
    std::uint64_t systemId() const { return systemId_; }

private:
    std::uint64_t systemId_;
    const GameObject* object_;
};

Tweens& Tweens::Install(Engine& engine)
{
    if (Tweens* existing = Of(engine)) {
        return *existing;
    }
    // The hook owns the runner, so the runner goes when the engine drops its hooks,
    // which is after the engine has freed every object.
    std::shared_ptr<Tweens> system(new Tweens(engine));
    Tweens& runner = *system;
    engine.AddFrameHook(FramePhase::Update, [system] { system->Update(); }, "tweens");
    return runner;
}

Tweens* Tweens::Of(const Engine& engine)
{
    for (Tweens* system : liveSystems()) {
        if (system->engine_ == &engine) {
            return system;
        }
    }
    return nullptr;
}

Tweens* Tweens::FindSystem(std::uint64_t systemId)
{
    for (Tweens* system : liveSystems()) {
        if (system->systemId_ == systemId) {
            return system;
        }
    }
    return nullptr;
}

Tweens::Tweens(const Engine& engine) : engine_(&engine), systemId_(nextSystemId++)
{
    running_.reserve(kReservedTweens);
    started_.reserve(kReservedTweens);
    liveSystems().push_back(this);
}

Tweens::~Tweens() { std::erase(liveSystems(), this); }

std::uint64_t Tweens::Start(GameObject& target, TweenProperty property, Vector3 from, Vector3 to, float seconds)
{
    if (target.isDestroyed()) {
        Debug::LogWarning("Tween: '" + target.name() +
                          "' is being destroyed, so no tween was started on it. Start tweens on live objects only.");
        return 0;
    }
    const auto* link = target.GetComponent<TweenTargetLink>();
    if (link == nullptr || link->systemId() != systemId_) {
        target.AddComponent<TweenTargetLink>(systemId_, &target);
    }
    const std::uint64_t id = nextTweenId_++;
    TweenState tween;
    tween.id = id;
    tween.target = &target;
    tween.property = property;
    tween.bornFrame = Time::frameCount();
    // Also catches NaN: such a tween lands on its target at the next update.
    tween.duration = seconds > 0.0f ? seconds : 0.0f;
    tween.from = from;
    tween.to = to;
    (updating_ ? started_ : running_).push_back(std::move(tween));
    return id;
}

TweenState* Tweens::Find(std::uint64_t tweenId)
{
    for (std::vector<TweenState>* list : {&started_, &running_}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            if (it->id == tweenId) {
                return it->dead ? nullptr : &*it;
            }
        }
    }
    return nullptr;
}

void Tweens::Cancel(std::uint64_t tweenId)
{
    if (TweenState* tween = Find(tweenId)) {
        tween->dead = true;
        RemoveDead();
    }
}

void Tweens::Cancel(const GameObject& target)
{
    for (std::vector<TweenState>* list : {&running_, &started_}) {
        for (TweenState& tween : *list) {
            if (tween.target == &target) {
                tween.dead = true;
            }
        }
    }
    RemoveDead();
}

void Tweens::CancelAll()
{
    for (std::vector<TweenState>* list : {&running_, &started_}) {
        for (TweenState& tween : *list) {
            tween.dead = true;
        }
    }
    RemoveDead();
}

bool Tweens::IsTweening(const GameObject& target) const
{
    for (const std::vector<TweenState>* list : {&running_, &started_}) {
        for (const TweenState& tween : *list) {
            if (!tween.dead && tween.target == &target) {
                return true;
            }
        }
    }
    return false;
}

int Tweens::runningCount() const
{
    const auto alive = [](const TweenState& tween) { return !tween.dead; };
    return static_cast<int>(std::count_if(running_.begin(), running_.end(), alive) +
                            std::count_if(started_.begin(), started_.end(), alive));
}

void Tweens::Forget(const GameObject* target)
{
    for (std::vector<TweenState>* list : {&running_, &started_}) {
        for (TweenState& tween : *list) {
            if (tween.target == target) {
                tween.target = nullptr;
                tween.dead = true;
            }
        }
    }
    RemoveDead();
}

void Tweens::RemoveDead()
{
    // While the walk in Update is on, callbacks may be running from these entries:
    // they are erased when it ends.
    if (updating_) {
        return;
    }
    std::erase_if(running_, [](const TweenState& tween) { return tween.dead; });
}

void Tweens::Update()
{
    const std::int64_t frame = Time::frameCount();
    updating_ = true;
    for (std::size_t i = 0; i < running_.size(); ++i) {
        TweenState& tween = running_[i];
        if (tween.dead || tween.bornFrame == frame) {
            continue;
        }
        if (tween.target == nullptr || tween.target->isDestroyed()) {
            tween.dead = true;
            continue;
        }
        tween.elapsed += tween.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        const bool finished = Advance(tween);
        if (!finished || tween.dead) {
            continue; // a value callback may have cancelled it
        }
        // Dead first, so the action may cancel or restart anything, this one included,
        // and still runs exactly once.
        tween.dead = true;
        if (tween.onComplete) {
            tween.onComplete();
        }
    }
    updating_ = false;
    RemoveDead();
    for (TweenState& tween : started_) {
        if (!tween.dead) {
            running_.push_back(std::move(tween));
        }
    }
    started_.clear();
}

bool Tweens::Advance(TweenState& tween)
{
    const float d = tween.duration;
    if (!tween.pingPong || d <= 0.0f) {
        if (tween.elapsed + kEndTolerance >= d) {
            Apply(tween, tween.to);
            return true;
        }
        const float eased = Evaluate(tween.ease, tween.elapsed / d);
        Apply(tween, tween.from + (tween.to - tween.from) * eased);
        return false;
    }
    const float cycle = 2.0f * d;
    if (tween.elapsed >= cycle) {
        const float trips = std::floor(tween.elapsed / cycle);
        tween.elapsed -= trips * cycle;
        if (tween.roundTrips > 0) {
            tween.roundTripsDone += static_cast<int>(std::min(trips, static_cast<float>(tween.roundTrips)));
            if (tween.roundTripsDone >= tween.roundTrips) {
                Apply(tween, tween.from);
                return true;
            }
        }
    }
    const float leg = tween.elapsed < d ? tween.elapsed / d : (cycle - tween.elapsed) / d;
    const float eased = Evaluate(tween.ease, leg);
    Apply(tween, tween.from + (tween.to - tween.from) * eased);
    return false;
}

void Tweens::Apply(TweenState& tween, Vector3 value)
{
    Transform& transform = tween.target->transform();
    switch (tween.property) {
    case TweenProperty::Position:
        transform.setPosition(value);
        break;
    case TweenProperty::LocalPosition:
        transform.setLocalPosition(value);
        break;
    case TweenProperty::Scale:
        transform.setLocalScale(value);
        break;
    case TweenProperty::Value:
        if (tween.onUpdate) {
            tween.onUpdate(value.x);
        }
        break;
    }
}

} // namespace bd
