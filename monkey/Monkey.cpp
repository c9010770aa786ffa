/*
 * Plays the game at random from one seeded generator, through a feeder that Input runs once it is
 * attached. Tick notes the active scene, then either moves a running drag one step or, seven times
 * in ten on average, has Act pick a new input. A drag spans several ticks and holds back other
 * actions until it ends; the other actions finish within one call. The draws come from random_
 * alone, so adding, removing or reordering one changes the rest of the run for a given seed.
 */
#include "monkey/Monkey.h"

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bd {
namespace {

// The keys a player of this game might press, and a few nobody would.
constexpr std::array kKeys = {KeyCode::Escape, KeyCode::Space,     KeyCode::Return, KeyCode::W,
                              KeyCode::A,      KeyCode::S,         KeyCode::D,      KeyCode::E,
                              KeyCode::Alpha1, KeyCode::UpArrow,   KeyCode::Tab,    KeyCode::F12};
constexpr std::array kAxes = {"Horizontal", "Vertical"};
constexpr std::int64_t kSecondFinger = 7;
constexpr std::int64_t kDragFinger = 3;

} // namespace

Monkey::Monkey(std::uint64_t seed) : random_(seed) { buttons_.reserve(64); }

// The feeder captures a plain this, so it has to be removed before the object goes away.
Monkey::~Monkey() { Detach(); }

void Monkey::Attach(Engine& engine)
{
    Input::Install(engine);
    feederId_ = Input::AddFeeder([this] { Tick(); });
}

void Monkey::Detach()
{
    // An id of -1 means no feeder, so a second Detach, such as the destructor's after an explicit
    // one, does nothing.
    if (feederId_ >= 0) {
        Input::RemoveFeeder(feederId_);
        feederId_ = -1;
    }
}

Vector2 Monkey::RandomPoint()
{
    const Vector2 screen = Canvas::screenSize();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Braces evaluate left to right, so x takes the first draw and y the second whatever the
    // compiler.
    return {unit(random_) * screen.x, unit(random_) * screen.y};
}

void Monkey::Tick()
{
    const std::string& scene = Engine::current().activeScene().name();
    // Comparing with the last entry first saves the search while the scene stays the same. Going
    // from A to B and back to A leaves A, B: the search finds A and adds nothing.
    if (scenes_.empty() || scenes_.back() != scene) {
        if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
            scenes_.push_back(scene);
        }
    }
    if (drag_.active) {
        StepDrag();
        return;
    }
    // Most frames see something happen; some frames the monkey only watches.
    if (std::uniform_int_distribution<int>(0, 9)(random_) < 7) {
        Act();
    }
}

void Monkey::Act()
{
    // Counts choices, not effects: a whole drag is one action, and a button press that finds no
    // button still counts.
    ++actions_;
    InputFeed& feed = Input::feed();
    switch (std::uniform_int_distribution<int>(0, 9)(random_)) {
    case 0:
    case 1: { // a tap
        const Vector2 at = RandomPoint();
        feed.MoveMouse(at);
        feed.MouseButton(0, true);
        feed.MouseButton(0, false);
        break;
    }
    case 2:
    case 3: // a drag by mouse or by finger, over a few frames
        // The draws run in brace order: start, end, length, then mouse or finger. The first step
        // follows at once, so the press lands in this same tick.
        drag_ = Drag{true, RandomPoint(), RandomPoint(), 0, std::uniform_int_distribution<int>(2, 40)(random_),
                     std::uniform_int_distribution<int>(0, 1)(random_) == 1};
        StepDrag();
        break;
    case 4: { // a second finger comes and goes
        const Vector2 at = RandomPoint();
        feed.Touch(kSecondFinger, TouchPhase::Began, at);
        feed.Touch(kSecondFinger, TouchPhase::Ended, at);
        break;
    }
    case 5: {
        const KeyCode key = kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(random_)];
        feed.PressKey(key);
        feed.ReleaseKey(key);
        break;
    }
    case 6: {
        const char* axis = kAxes[std::uniform_int_distribution<std::size_t>(0, kAxes.size() - 1)(random_)];
        // Gives one of five tilts: -1, -0.5, 0, 0.5 or 1.
        const int tilt = std::uniform_int_distribution<int>(-2, 2)(random_);
        VirtualInput::SetAxis(axis, static_cast<float>(tilt) * 0.5f);
        break;
    }
    default:
        PressRandomButton();
        break;
    }
}

void Monkey::StepDrag()
{
    InputFeed& feed = Input::feed();
    // The frame runs from 0 to frames inclusive, so a length of 4 takes five calls, at t 0, 0.25,
    // 0.5, 0.75 and 1. Act draws at least 2, which keeps press and release in different ticks.
    const float t = drag_.frames > 0 ? static_cast<float>(drag_.frame) / static_cast<float>(drag_.frames) : 1.0f;
    const Vector2 at = Vector2::Lerp(drag_.from, drag_.to, t);
    const bool first = drag_.frame == 0;
    const bool last = drag_.frame >= drag_.frames;
    if (drag_.touch) {
        feed.Touch(kDragFinger, first ? TouchPhase::Began : last ? TouchPhase::Ended : TouchPhase::Moved, at);
    } else {
        feed.MoveMouse(at);
        if (first) {
            feed.MouseButton(0, true);
        } else if (last) {
            feed.MouseButton(0, false);
        }
    }
    ++drag_.frame;
    drag_.active = !last;
}

void Monkey::PressRandomButton()
{
    if (Input::IsCovered()) {
        return; // a player cannot reach a button under a full-screen ad
    }
    // Collected afresh for each press, since a button found earlier may be gone by now.
    buttons_.clear();
    Engine& engine = Engine::current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            if (auto* button = object->GetComponent<Button>(); button != nullptr && button->IsInteractable()) {
                buttons_.push_back(button);
            }
        }
    }
    // Also protects the draw below, where size() - 1 would wrap around on an empty list.
    if (buttons_.empty()) {
        return;
    }
    // Tapped where it shows, as a finger would: a button under a popup or off screen is
    // not reached, whatever its state says.
    const Button* button = buttons_[std::uniform_int_distribution<std::size_t>(0, buttons_.size() - 1)(random_)];
    const RectTransform* rect = button->GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    InputFeed& feed = Input::feed();
    feed.MoveMouse(rect->GetWorldRect().center());
    feed.MouseButton(0, true);
    feed.MouseButton(0, false);
}

} // namespace bd
