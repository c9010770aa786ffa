#include "platform/script/ScriptPlayer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/render/Screen.h"
#include "platform/script/ScriptParser.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIFactory.h"

namespace bd {
namespace {

// The clock adds up float frame times, so 50 frames of 0.02 s come to just under 1 s;
// a tenth of a millisecond absorbs that drift over hours and is far below one frame.
constexpr double kTimeEpsilon = 1e-4;

Vector2 ToScreen(Vector2 reference)
{
    const Vector2 screen = Canvas::screenSize();
    return {reference.x * screen.x / static_cast<float>(Screen::kReferenceWidth),
            reference.y * screen.y / static_cast<float>(Screen::kReferenceHeight)};
}

std::string Seconds(double t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", t);
    return buffer;
}

} // namespace

std::unique_ptr<ScriptPlayer> ScriptPlayer::FromText(std::string_view text, std::string name)
{
    ScriptParser::Result parsed = ScriptParser::Parse(text, name);
    std::string error;
    for (const std::string& line : parsed.errors) {
        error += (error.empty() ? "" : "\n") + line;
    }
    return std::unique_ptr<ScriptPlayer>(new ScriptPlayer(std::move(name), std::move(parsed.actions), std::move(error)));
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::FromFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const std::string reason = std::strerror(errno);
        return std::unique_ptr<ScriptPlayer>(
            new ScriptPlayer(path, {}, path + ": cannot open the input script (" + reason + ")"));
    }
    std::ostringstream text;
    text << file.rdbuf();
    return FromText(text.str(), path);
}

ScriptPlayer::ScriptPlayer(std::string name, std::vector<ScriptAction> actions, std::string error)
    : onNetworkToggle([](bool offline) { Device::SetSimulatedOffline(offline); }),
      name_(std::move(name)),
      actions_(std::move(actions)),
      error_(std::move(error))
{
}

ScriptPlayer::~ScriptPlayer() { Detach(); }

void ScriptPlayer::Attach(Engine& engine)
{
    Detach();
    Input::Install(engine);
    feederId_ = Input::AddFeeder([this] { Tick(Time::unscaledTimeAsDouble()); });
}

void ScriptPlayer::Detach()
{
    if (feederId_ != 0) {
        Input::RemoveFeeder(feederId_);
        feederId_ = 0;
    }
}

void ScriptPlayer::Tick(double now)
{
    if (failed()) {
        return;
    }
    AdvanceDrag(now);
    while (!failed() && next_ < actions_.size() && actions_[next_].time <= now + kTimeEpsilon) {
        Run(actions_[next_++]);
    }
}

void ScriptPlayer::Run(const ScriptAction& action)
{
    InputFeed& feed = Input::feed();
    switch (action.verb) {
    case ScriptVerb::Press: {
        Button* button = ui::FindButton(action.name);
        if (button == nullptr) {
            Fail(action, "press: there is no active button named '" + action.name + "'");
        } else if (!button->Press()) {
            Fail(action, "press: the button '" + action.name + "' is not interactable");
        }
        break;
    }
    case ScriptVerb::Tap:
        feed.MoveMouse(ToScreen(action.from));
        feed.MouseButton(0, true);
        feed.MouseButton(0, false); // shows a frame after the press
        break;
    case ScriptVerb::Drag:
        feed.MoveMouse(ToScreen(action.from));
        feed.MouseButton(0, true);
        drag_ = ActiveDrag{true, action.from, action.to, action.time, action.duration}; // moves from next frame on
        break;
    case ScriptVerb::KeyDown:
        feed.PressKey(action.key);
        break;
    case ScriptVerb::KeyUp:
        feed.ReleaseKey(action.key);
        break;
    case ScriptVerb::KeyTap:
        feed.PressKey(action.key);
        feed.ReleaseKey(action.key);
        break;
    case ScriptVerb::Axis:
        VirtualInput::SetAxis(action.name, action.value);
        break;
    case ScriptVerb::ButtonTap:
        VirtualInput::SetButtonDown(action.name);
        VirtualInput::SetButtonUp(action.name);
        break;
    case ScriptVerb::ButtonDown:
        VirtualInput::SetButtonDown(action.name);
        break;
    case ScriptVerb::ButtonUp:
        VirtualInput::SetButtonUp(action.name);
        break;
    case ScriptVerb::NetworkOff:
    case ScriptVerb::NetworkOn:
        if (onNetworkToggle) {
            onNetworkToggle(action.verb == ScriptVerb::NetworkOff);
        }
        break;
    }
}

void ScriptPlayer::AdvanceDrag(double now)
{
    if (!drag_.active) {
        return;
    }
    const double t = (now - drag_.start) / drag_.duration;
    if (t + kTimeEpsilon >= 1.0) {
        Input::feed().MoveMouse(ToScreen(drag_.to));
        Input::feed().MouseButton(0, false);
        drag_.active = false;
        return;
    }
    Input::feed().MoveMouse(ToScreen(Vector2::Lerp(drag_.from, drag_.to, static_cast<float>(t))));
}

void ScriptPlayer::Fail(const ScriptAction& action, const std::string& what)
{
    error_ = name_ + ":" + std::to_string(action.line) + ": " + what + " (at " + Seconds(Time::unscaledTimeAsDouble()) +
             " s, frame " + std::to_string(Time::frameCount()) + ")";
}

} // namespace bd
