/*
 * Plays the game with random input drawn from one seeded generator. Once attached, Tick runs as an
 * input feeder and either continues a drag, hands over, or steers a running walk and perhaps
 * starts a new action through Act. Drags and walks keep their state in drag_ and walk_ between
 * frames. When a record is given, Note adds a timed text line for the actions that have one, with
 * points in reference coordinates. Adding, removing or reordering a random draw changes what a
 * given seed plays from there on.
 */
#include "monkey/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/device/Device.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace bd {
namespace {

// The keys a player of this game might press, and a few nobody would.
constexpr std::array kKeys = {KeyCode::Escape, KeyCode::Space,     KeyCode::Return, KeyCode::W,
                              KeyCode::A,      KeyCode::S,         KeyCode::D,      KeyCode::E,
                              KeyCode::Alpha1, KeyCode::UpArrow,   KeyCode::Tab,    KeyCode::F12};
// The order matters: Act takes index 0 for the horizontal axis and 1 for the vertical.
constexpr std::array kAxes = {"Horizontal", "Vertical"};
constexpr std::int64_t kSecondFinger = 7;
constexpr std::int64_t kDragFinger = 3;
// Where a walk of the explorer's stretch heads: the chairs, the register, the sofas, the door.
constexpr std::array<std::string_view, 6> kWalkTargets = {"Trigger_SeatCollider0", "Trigger_SeatCollider1",
                                                          "Trigger_RegisterZone",  "Trigger_SofaA",
                                                          "Trigger_SofaB",         "Door"};
// The virtual buttons a player presses: interact, and the register's enter button.
constexpr std::array<const char*, 2> kVirtualButtons = {"Interact", "CashRegister"};

// Gives the first active object of that name, or null when it is hidden or absent, which ends a
// walk heading for it.
GameObject* FindShown(std::string_view name)
{
    for (const auto& object : Engine::current().activeScene().objects()) {
        if (object->name() == name && object->activeInHierarchy()) {
            return object.get();
        }
    }
    return nullptr;
}

FirstPersonController* FindPlayer()
{
    for (const auto& object : Engine::current().activeScene().objects()) {
        if (auto* player = object->activeInHierarchy() ? object->GetComponent<FirstPersonController>() : nullptr) {
            return player;
        }
    }
    return nullptr;
}

} // namespace

Monkey::Monkey(std::uint64_t seed) : Monkey(seed, Options{}) {}

Monkey::Monkey(std::uint64_t seed, const Options& options) : options_(options), random_(seed) { buttons_.reserve(64); }

void Monkey::Note(const char* format, ...)
{
    if (options_.record == nullptr) {
        return;
    }
    char line[160];
    // Unscaled time keeps the stamps moving while the time scale is 0.
    int used = std::snprintf(line, sizeof line, "at %.6f ", Time::unscaledTimeAsDouble());
    va_list args;
    va_start(args, format);
    // Writes behind the time stamp within the space left; a line too long for the 160-byte buffer
    // is cut short but still terminated.
    std::vsnprintf(line + used, sizeof line - static_cast<std::size_t>(used), format, args);
    va_end(args);
    *options_.record += line;
    *options_.record += '\n';
}

Vector2 Monkey::ToReference(Vector2 screen) const
{
    const Vector2 size = Canvas::screenSize();
    const float width = static_cast<float>(Screen::kReferenceWidth);
    const float height = static_cast<float>(Screen::kReferenceHeight);
    // Scales to the reference size and flips y, so the bottom edge becomes the full height and the
    // top edge 0. On a screen half the reference size, x 100 becomes 200 and y 100 becomes the
    // height minus 200. Points off the screen are clamped to its edge.
    return {std::clamp(screen.x * width / size.x, 0.0f, width), std::clamp(height - screen.y * height / size.y, 0.0f, height)};
}

// The stick let go with a line that closes the record, so a replay of it ends on this frame.
void Monkey::HandOver()
{
    walk_.framesLeft = 0;
    walk_.axisX = walk_.axisY = 0;
    // Set directly because SetStick stays silent when the stick is already at 0, and knows nothing
    // of tilts that Act sets while walks are off.
    VirtualInput::SetAxis("Horizontal", 0.0f);
    VirtualInput::SetAxis("Vertical", 0.0f);
    Note("axis Horizontal 0");
    Note("axis Vertical 0");
    handedOver_ = true;
}

// Takes tenths from -10 to 10, so 7 sets the axis to 0.7. Whole numbers make the comparison exact,
// and an axis that has not changed is neither set nor recorded again.
void Monkey::SetStick(int x, int y)
{
    if (x != walk_.axisX) {
        walk_.axisX = x;
        VirtualInput::SetAxis("Horizontal", static_cast<float>(x) * 0.1f);
        Note("axis Horizontal %g", static_cast<double>(x) * 0.1);
    }
    if (y != walk_.axisY) {
        walk_.axisY = y;
        VirtualInput::SetAxis("Vertical", static_cast<float>(y) * 0.1f);
        Note("axis Vertical %g", static_cast<double>(y) * 0.1);
    }
}

void Monkey::StartWalk()
{
    walk_.target = std::string(kWalkTargets[std::uniform_int_distribution<std::size_t>(0, kWalkTargets.size() - 1)(random_)]);
    // StepWalk counts down before it steers, so a draw of 30 gives at most 29 steered frames and
    // lets the stick go on the 30th.
    walk_.framesLeft = std::uniform_int_distribution<int>(30, 600)(random_);
    StepWalk();
}

// Straight at the target, the stick turned into the player's own frame; furniture in the
// way stops it as it would stop a player.
void Monkey::StepWalk()
{
    --walk_.framesLeft;
    const GameObject* target = FindShown(walk_.target);
    FirstPersonController* player = FindPlayer();
    if (walk_.framesLeft <= 0 || target == nullptr || player == nullptr) {
        walk_.framesLeft = 0;
        // The axes hold their last value, so a walk that ends without centring the stick would
        // leave it tilted.
        SetStick(0, 0);
        return;
    }
    const Vector3 from = player->transform().position();
    const Vector3 to = target->transform().position();
    // Height is left out, otherwise a target above or below the player could never come within
    // reach.
    Vector3 flat{to.x - from.x, 0.0f, to.z - from.z};
    const float distance = flat.magnitude();
    // Close enough counts as arrived, and it also keeps the division below away from 0.
    if (distance < 0.3f) {
        walk_.framesLeft = 0;
        SetStick(0, 0);
        return;
    }
    flat = flat * (1.0f / distance);
    const float yaw = player->yaw() * Mathf::Deg2Rad;
    // Turns the world direction by the player's yaw. At a yaw of 90 degrees, a target straight
    // along +x gives right 0 and forward 1, so the stick goes to (0, 10).
    const float right = flat.x * std::cos(yaw) - flat.z * std::sin(yaw);
    const float forward = flat.x * std::sin(yaw) + flat.z * std::cos(yaw);
    // Rounding to tenths means small changes of direction leave the stick, and the record,
    // untouched: 0.707 stays 7.
    SetStick(static_cast<int>(std::lround(right * 10.0f)), static_cast<int>(std::lround(forward * 10.0f)));
}

// The feeder calls Tick through a captured this, so it has to be removed before the object goes.
Monkey::~Monkey() { Detach(); }

void Monkey::Attach(Engine& engine)
{
    Input::Install(engine);
    // Only one id is kept, so Detach must come before another Attach.
    feederId_ = Input::AddFeeder([this] { Tick(); });
}

void Monkey::Detach()
{
    // A negative id means not attached, which lets the destructor call this again after an
    // explicit Detach.
    if (feederId_ >= 0) {
        Input::RemoveFeeder(feederId_);
        feederId_ = -1;
    }
}

Vector2 Monkey::RandomPoint()
{
    const Vector2 screen = Canvas::screenSize();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Braces evaluate from left to right, so x is always drawn before y and a seed gives the same
    // point.
    return {unit(random_) * screen.x, unit(random_) * screen.y};
}

void Monkey::Tick()
{
    const std::string& scene = Engine::current().activeScene().name();
    // Keeps each scene once, in order of first visit: A, B, A is stored as A, B. The look at the
    // last entry saves the search on most frames, and this goes on after the hand-over too.
    if (scenes_.empty() || scenes_.back() != scene) {
        if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
            scenes_.push_back(scene);
        }
    }
    if (handedOver_) {
        return;
    }
    // A drag runs to its end before anything else, even a hand-over that is due, so the button or
    // finger it pressed is released. A walk waits meanwhile with its stick held and its frames not
    // counted.
    if (drag_.active) {
        StepDrag();
        return;
    }
    // A time of 0 or less means no hand-over. The small margin accepts a clock that rounding has
    // left just short of the mark.
    if (options_.handOverAt > 0.0 && Time::unscaledTimeAsDouble() + 1e-9 >= options_.handOverAt) {
        HandOver();
        return;
    }
    if (walk_.framesLeft > 0) {
        StepWalk();
    }
    // Most frames see something happen; some frames the monkey only watches.
    if (std::uniform_int_distribution<int>(0, 9)(random_) < options_.actTenths) {
        // The draw is 0 to 9, so actTenths of 7 acts on about seven frames in ten, 0 never and 10
        // on each. It can act while a walk is under way.
        Act();
    }
}

void Monkey::Act()
{
    ++actions_;
    InputFeed& feed = Input::feed();
    // Kinds 10 to 12 exist only with walks or network on; a kind whose own option is off then does
    // nothing. Kinds 7 to 9 fall to the default, so buttons are pressed on three draws in 10, or
    // three in 13.
    const int kinds = options_.walks || options_.network ? 13 : 10;
    switch (std::uniform_int_distribution<int>(0, kinds - 1)(random_)) {
    case 0:
    case 1: { // a tap
        const Vector2 at = RandomPoint();
        // The pointer moves first so that the press lands on the new point; press and release are
        // fed in the same frame.
        feed.MoveMouse(at);
        feed.MouseButton(0, true);
        feed.MouseButton(0, false);
        const Vector2 point = ToReference(at);
        Note("tap %.3f %.3f", static_cast<double>(point.x), static_cast<double>(point.y));
        break;
    }
    case 2:
    case 3: { // a drag by mouse or by finger, over a few frames
        const Vector2 from = RandomPoint();
        const Vector2 to = RandomPoint();
        const int frames = std::uniform_int_distribution<int>(2, 40)(random_);
        const bool touch = std::uniform_int_distribution<int>(0, 1)(random_) == 1 && !options_.scriptable;
        drag_ = Drag{true, from, to, 0, frames, touch};
        const Vector2 a = ToReference(from);
        const Vector2 b = ToReference(to);
        // The length in seconds is estimated from this frame's delta: 20 frames at 0.05 are noted
        // as 1 second.
        Note("drag %.3f %.3f %.3f %.3f %.6f", static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(b.x),
             static_cast<double>(b.y), static_cast<double>(frames) * static_cast<double>(Time::unscaledDeltaTime()));
        // The press goes out in this frame, so a drag of 2 frames takes three steps, at 0, a half
        // and the full way.
        StepDrag();
        break;
    }
    case 4: { // a second finger comes and goes
        // This action writes no line to the record; with scriptable set, the frame passes without
        // input from it.
        if (options_.scriptable) {
            break;
        }
        const Vector2 at = RandomPoint();
        feed.Touch(kSecondFinger, TouchPhase::Began, at);
        feed.Touch(kSecondFinger, TouchPhase::Ended, at);
        break;
    }
    case 5: {
        const KeyCode key = kKeys[std::uniform_int_distribution<std::size_t>(0, kKeys.size() - 1)(random_)];
        feed.PressKey(key);
        feed.ReleaseKey(key);
        // Printed by length, so the name need not end in a null character.
        Note("key tap %.*s", static_cast<int>(KeyCodeName(key).size()), KeyCodeName(key).data());
        break;
    }
    case 6: {
        const std::size_t which = std::uniform_int_distribution<std::size_t>(0, kAxes.size() - 1)(random_);
        const int tilt = std::uniform_int_distribution<int>(-2, 2)(random_);
        if (options_.walks) { // the stick as one, so a walk's record stays in step
            // The tilt of -2 to 2 becomes -10 to 10 tenths, the same positions as the half steps
            // below, and the other axis keeps its value. Without walks, the tilt goes unrecorded.
            SetStick(which == 0 ? tilt * 5 : walk_.axisX, which == 1 ? tilt * 5 : walk_.axisY);
        } else {
            VirtualInput::SetAxis(kAxes[which], static_cast<float>(tilt) * 0.5f);
        }
        break;
    }
    case 10:
        if (options_.walks && walk_.framesLeft <= 0) {
            StartWalk();
        }
        break;
    case 11:
        // With network on, one draw in four of this kind flips the connection, which is one action
        // in 52.
        if (options_.network && std::uniform_int_distribution<int>(0, 3)(random_) == 0) {
            const bool offline = !Device::simulatedOffline();
            Device::SetSimulatedOffline(offline);
            Note("network %s", offline ? "off" : "on");
        }
        break;
    case 12: {
        const char* button = kVirtualButtons[std::uniform_int_distribution<std::size_t>(0, kVirtualButtons.size() - 1)(random_)];
        VirtualInput::SetButtonDown(button);
        VirtualInput::SetButtonUp(button);
        Note("button %s", button);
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
    const float t = drag_.frames > 0 ? static_cast<float>(drag_.frame) / static_cast<float>(drag_.frames) : 1.0f;
    const Vector2 at = Vector2::Lerp(drag_.from, drag_.to, t);
    const bool first = drag_.frame == 0;
    const bool last = drag_.frame >= drag_.frames;
    if (drag_.touch) {
        // Act draws at least 2 frames, so the first and last step never coincide; if they did, the
        // start would win and the release would be lost.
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
    // With an empty list, size() - 1 would wrap around to a huge upper bound for the draw below.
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
    const Vector2 at = rect->GetWorldRect().center();
    feed.MoveMouse(at);
    feed.MouseButton(0, true);
    feed.MouseButton(0, false);
    const Vector2 point = ToReference(at);
    Note("tap %.3f %.3f # %s", static_cast<double>(point.x), static_cast<double>(point.y), button->gameObject().name().c_str());
}

} // namespace bd
