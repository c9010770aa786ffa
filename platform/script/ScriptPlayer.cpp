/*
 * Plays a parsed script by feeding its actions to the input system when they fall due. FromText
 * and FromFile build a player that carries either its actions or an error text; Attach then
 * registers Tick as an input feeder. A tick first moves a running drag, then retries a press held
 * back by a full-screen ad, then runs the due actions in script order. While a press waits, later
 * actions wait too, but the drag goes on. The first failure is kept as the error, and Tick does
 * nothing from then on.
 */
#include "platform/script/ScriptPlayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FileKind.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenCover.h"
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

// Script points count y from the top, as people read a screenshot; the screen counts it
// from the bottom.
Vector2 ToScreen(Vector2 reference)
{
    // Scales by the real screen size and flips y: with a 1280 x 720 reference, (640, 180) on a
    // 1920 x 1080 screen becomes (960, 810).
    const Vector2 screen = Canvas::screenSize();
    const float width = static_cast<float>(Screen::kReferenceWidth);
    const float height = static_cast<float>(Screen::kReferenceHeight);
    return {reference.x * screen.x / width, (height - reference.y) * screen.y / height};
}

// "10", "2.5": a wait as the script wrote it.
std::string ShortSeconds(double t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", t);
    return buffer;
}

std::string Seconds(double t)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", t);
    return buffer;
}

} // namespace

// Returns a player even for a bad script: the messages are joined with newlines into its error, so
// the caller has to look at that before attaching it.
std::unique_ptr<ScriptPlayer> ScriptPlayer::FromText(std::string_view text, std::string name)
{
    ScriptParser::Result parsed = ScriptParser::Parse(text, name);
    std::string error;
    for (const std::string& line : parsed.errors) {
        error += (error.empty() ? "" : "\n") + line;
    }
    if (parsed.unlistedErrors > 0) {
        error += "\n" + Printable(name) + ": " + std::to_string(parsed.unlistedErrors) + " more bad line" +
                 (parsed.unlistedErrors == 1 ? "" : "s") + " not listed";
    }
    return std::unique_ptr<ScriptPlayer>(new ScriptPlayer(std::move(name), std::move(parsed.actions), std::move(error)));
}

std::unique_ptr<ScriptPlayer> ScriptPlayer::FromFile(const std::string& path)
{
    // A refused file still gives a player, one with no actions and the reason as its error, so
    // callers handle it just like a script with bad lines.
    const auto refuse = [&path](const std::string& why) {
        return std::unique_ptr<ScriptPlayer>(new ScriptPlayer(path, {}, Quoted(path) + " " + why));
    };
    // Looked at before opening: opening a FIFO would wait for a writer.
    if (const std::string kind = NotARegularFile(path); !kind.empty()) {
        return refuse(kind + "; an input script must be a regular file");
    }
    // The path may name something else by now than when it was looked at. O_NONBLOCK keeps the
    // open from waiting on a FIFO, and O_NOCTTY keeps a terminal from becoming the controlling
    // one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return refuse(std::string("cannot be opened as an input script (") + std::strerror(errno) + ")");
    }
    const std::string tooLarge = "is larger than " + std::to_string(kMaxFileBytes) +
                                 " bytes, the most an input script may hold";
    std::string text;
    std::string problem;
    struct stat info {};
    // Asks about the opened descriptor, not the path, so the answer holds for the file that is
    // read below.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "is not a regular file; an input script must be one";
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileBytes) {
        problem = tooLarge;
    } else {
        // Read one byte past the cap, so a file that grows meanwhile is still caught.
        text.resize(kMaxFileBytes + 1);
        std::size_t filled = 0;
        while (filled < text.size()) {
            const ssize_t got = read(fd, text.data() + filled, text.size() - filled);
            // A signal interrupted the read before any bytes came; trying again loses nothing.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                problem = std::string("cannot be read (") + std::strerror(errno) + ")";
                break;
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        // Cuts off the zero bytes that resize put after the data; the parser would otherwise take
        // them for script text.
        text.resize(filled);
        if (problem.empty() && filled > kMaxFileBytes) {
            problem = tooLarge;
        }
    }
    close(fd);
    if (!problem.empty()) {
        return refuse(problem);
    }
    return FromText(text, path);
}

ScriptPlayer::ScriptPlayer(std::string name, std::vector<ScriptAction> actions, std::string error)
    : onNetworkToggle([](bool offline) { Device::SetSimulatedOffline(offline); }),
      name_(std::move(name)),
      actions_(std::move(actions)),
      error_(std::move(error))
{
}

// The feeder holds a bare `this`, so it has to be removed before the player goes away.
ScriptPlayer::~ScriptPlayer() { Detach(); }

// Detaches first, so attaching twice doesn't leave two feeders running the same script. The player
// must stay at its address while attached.
void ScriptPlayer::Attach(Engine& engine)
{
    Detach();
    Input::Install(engine);
    feederId_ = Input::AddFeeder([this] { Tick(Time::unscaledTimeAsDouble()); });
}

void ScriptPlayer::Detach()
{
    // An id of 0 means no feeder is registered, which makes repeated calls harmless.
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
    // Runs before new actions, so a tap due just as a drag ends comes after the button's release,
    // and a drag started in this tick isn't moved until the next one.
    AdvanceDrag(now);
    if (PressStillWaits(now)) {
        return; // later lines keep their order behind the press
    }
    // A slow frame may make several actions due at once; they run in order within this tick. Press
    // can set coveredPress_ and an action can fail, so both are tested again before each one.
    while (!failed() && !coveredPress_ && next_ < actions_.size() && actions_[next_].time <= now + kTimeEpsilon) {
        Run(actions_[next_++]);
    }
}

bool ScriptPlayer::PressStillWaits(double now)
{
    if (coveredPress_ == nullptr) {
        return false;
    }
    // Points into actions_, which must not change while a press waits. The reference stays valid
    // after coveredPress_ is cleared below.
    const ScriptAction& action = *coveredPress_;
    if (!Input::IsCovered()) {
        coveredPress_ = nullptr;
        Press(action);
        // A press that worked returns false, so the actions that queued up behind it can run in
        // the same tick.
        return failed();
    }
    // The wait counts from the scripted time, not from the first try: a press at 6 with a wait of
    // 10 fails once the clock is past 16.
    if (now > action.time + action.coverWait + kTimeEpsilon) {
        coveredPress_ = nullptr;
        Fail(action, "press: the button '" + Printable(action.name) + "' is still covered by a " +
                         std::string(ScreenCover::coveredBy()) + " after waiting " + ShortSeconds(action.coverWait) +
                         " s; wait for it to close (a later line, or 'press NAME within SECONDS')");
        return true;
    }
    return true;
}

// Looks for the button only when nothing covers the screen, so a button that appears while the ad
// is up can still be found. A missing or non-interactable button ends the script.
void ScriptPlayer::Press(const ScriptAction& action)
{
    if (Input::IsCovered()) {
        coveredPress_ = &action; // a player cannot reach a button under a full-screen ad
        return;
    }
    Button* button = ui::FindButton(action.name);
    if (button == nullptr) {
        Fail(action, "press: there is no active button named '" + Printable(action.name) + "'");
    } else if (!button->Press()) {
        Fail(action, "press: the button '" + Printable(action.name) + "' is not interactable");
    }
}

void ScriptPlayer::Run(const ScriptAction& action)
{
    InputFeed& feed = Input::feed();
    switch (action.verb) {
    case ScriptVerb::Press:
        Press(action);
        break;
    case ScriptVerb::Tap:
        // The move goes first so that the button goes down at the new point and not where the
        // mouse was.
        feed.MoveMouse(ToScreen(action.from));
        feed.MouseButton(0, true);
        feed.MouseButton(0, false); // shows a frame after the press
        break;
    case ScriptVerb::Drag:
        feed.MoveMouse(ToScreen(action.from));
        feed.MouseButton(0, true);
        // Starts from the scripted time and not the current one, so a drag picked up late by a
        // slow frame still ends when the script says.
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
    // For a drag from 8.0 lasting 0.5, now = 8.25 gives t = 0.5, the midpoint. The parser refuses
    // durations of 0, so the division holds.
    const double t = (now - drag_.start) / drag_.duration;
    // The final move goes to the exact end point before the release, as the last frame rarely
    // falls on t = 1. Here the tolerance is a fraction of the duration, not seconds.
    if (t + kTimeEpsilon >= 1.0) {
        Input::feed().MoveMouse(ToScreen(drag_.to));
        Input::feed().MouseButton(0, false);
        drag_.active = false;
        return;
    }
    Input::feed().MoveMouse(ToScreen(Vector2::Lerp(drag_.from, drag_.to, static_cast<float>(t))));
}

// Setting the error is what stops the script. The message names the script's line, and also the
// actual time and frame, which can be later than the scripted time after a wait.
void ScriptPlayer::Fail(const ScriptAction& action, const std::string& what)
{
    error_ = Printable(name_) + ":" + std::to_string(action.line) + ": " + what + " (at " + Seconds(Time::unscaledTimeAsDouble()) +
             " s, frame " + std::to_string(Time::frameCount()) + ")";
}

} // namespace bd
