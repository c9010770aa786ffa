/*
 * Follows input scripts from text to effect: first the parser's messages, then a ScriptPlayer that
 * drives a small scene. The ScriptRun fixture installs Input on an engine and builds one button
 * that logs the frame number of each click. Its tests load a script, step whole frames of kFrame
 * and compare when clicks, keys, touches or failures appear. Screen size, screen covers and the
 * offline switch are reached through static calls, so a test that changes them has to put them
 * back for the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenCover.h"
#include "platform/script/ScriptParser.h"
#include "platform/script/ScriptPlayer.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using test::kFrame;

struct BadLine {
    const char* line;
    const char* message; // expected after "run.script:2: "
};

TEST(ScriptParser, EachBadLineIsNamedWithItsNumberAndProblem)
{
    // The cases run from the time, through the action word, to the arguments of each action. The
    // messages are compared in full, so a change of wording in the parser has to be repeated here.
    const BadLine cases[] = {
        {"press PlayBtn", "a line starts with 'at SECONDS' or 'after SECONDS', not 'press'"},
        {"at", "the time is missing; write 'at SECONDS ACTION'"},
        {"at soon press PlayBtn", "the time must be a number, not 'soon'"},
        {"at -1 press PlayBtn", "the time -1 must be at least 0"},
        {"at 6", "the action is missing; write one of press, tap, drag, key, axis, button, network after the time"},
        {"at 6 jump", "unknown action 'jump'; the actions are press, tap, drag, key, axis, button, network"},
        {"at 6 press", "the button name is missing; write 'press BUTTON_NAME' or 'press BUTTON_NAME within SECONDS'"},
        {"at 6 press Play Btn", "press takes 'within SECONDS' after the name, not 'Btn'"},
        {"at 6 press PlayBtn within", "the wait is missing; write 'press BUTTON_NAME' or 'press BUTTON_NAME within SECONDS'"},
        {"at 6 press PlayBtn within -2", "the wait -2 must be at least 0"},
        {"at 6 press PlayBtn within 3 more",
         "unexpected 'more' at the end; write 'press BUTTON_NAME' or 'press BUTTON_NAME within SECONDS'"},
        {"at 6 press \"Play Btn", "the quote opened here is never closed"},
        {"at 7 tap 640", "y is missing; write 'tap X Y' in 1280 x 720 reference pixels"},
        {"at 7 tap 1300 360", "x 1300 is outside 0..1280"},
        {"at 7 tap 640 abc", "y must be a number, not 'abc'"},
        {"at 8 drag 1 1 2 2 0", "the drag's duration must be more than 0 seconds"},
        {"at 9 key press Escape", "key takes down, up or tap, not 'press'"},
        {"at 9 key tap Esc", "unknown key 'Esc'; keys are named like Escape, Space, Return, A, Alpha1, Keypad1, UpArrow"},
        {"at 9.5 axis Horizontal 1.5", "the axis value 1.5 is outside -1..1"},
        {"at 10 button Interact twice", "button takes down or up after the name, not 'twice'"},
        {"at 11 network maybe", "network takes off or on, not 'maybe'"},
        {"at 0.5 key tap Escape", "at 0.5 comes before the previous action (at 1); keep the lines in time order"},
    };
    for (const BadLine& c : cases) {
        const std::string text = std::string("at 1 key tap Space # fine\n") + c.line + "\n";
        const ScriptParser::Result result = ScriptParser::Parse(text, "run.script");
        // One error per line: the parser stops at the first problem instead of adding errors that
        // follow from it. ASSERT, because errors[0] is read next.
        ASSERT_EQ(1u, result.errors.size()) << c.line;
        EXPECT_EQ(std::string("run.script:2: ") + c.message, result.errors[0]);
    }
}

TEST(ScriptParser, ReportsEveryBadLineAndKeepsTheGoodOnes)
{
    const char* text = "# warm-up\n"
                       "at 1 tap 10 10\n"
                       "at 2 drag 0 0 100 100 1.5\n"
                       "after 0.5 tap 5 5\n"        // inside the drag
                       "\n"
                       "after 1.0 press \"Play Btn\"  # quoted name\n"
                       "at 4 key tap Nope\n";
    const ScriptParser::Result result = ScriptParser::Parse(text, "day.script");
    ASSERT_EQ(2u, result.errors.size());
    EXPECT_EQ("day.script:4: this starts while the drag of line 3 still runs (until 3.5 s); the mouse does one thing "
              "at a time",
              result.errors[0]);
    EXPECT_EQ(0u, result.errors[1].find("day.script:7: unknown key 'Nope'"));
    ASSERT_EQ(3u, result.actions.size());
    // The press at 3 s also falls inside the drag and is still accepted: the rule about one mouse
    // action at a time stops the tap, not a press by name.
    EXPECT_EQ(ScriptVerb::Press, result.actions[2].verb);
    EXPECT_EQ("Play Btn", result.actions[2].name);
    EXPECT_DOUBLE_EQ(3.0, result.actions[2].time); // after 1.0 counts from the drag's start at 2
    EXPECT_EQ(6, result.actions[2].line);
}

// One scene with a button, an engine with Input and a player attached.
class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same size as the script's reference space, so one script unit is one pixel until a
        // test picks another screen.
        Canvas::SetScreenSize(1280, 720);
        Input::Install(engine);
        Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Canvas");
        play = &ui::MakeButton(canvas, "PlayBtn", "PLAY", ui::RectPlacement::Center({300, 100}), Color::white());
        // The frame number is stored, not just a count, so a test can tell a late click from a
        // missing one and see a double click.
        play->onClick.AddListener([this] { clickFrames.push_back(Time::frameCount()); });
    }
    // The screen size outlives the fixture; one test doubles it, and the next must not inherit
    // that.
    void TearDown() override { Canvas::SetScreenSize(1280, 720); }

    // Parses the text, reports a script that does not parse, and attaches the player, so the
    // script's time starts with the next frames. The fixture owns the player; the returned
    // reference is good until the next Load replaces it.
    ScriptPlayer& Load(std::string_view text)
    {
        player = ScriptPlayer::FromText(text, "run.script");
        EXPECT_FALSE(player->failed()) << player->errorMessage();
        player->Attach(engine);
        return *player;
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            engine.Step(kFrame);
        }
    }

    // Declared before the player, so the player is destroyed first, while the engine it is
    // attached to still exists.
    Engine engine;
    Button* play = nullptr;
    std::vector<int> clickFrames;
    std::unique_ptr<ScriptPlayer> player;
};

TEST_F(ScriptRun, PressesAButtonByNameOnTheFrameItsTimeComes)
{
    ScriptPlayer& p = Load("at 0.5 press PlayBtn\n");
    // Ten frames more than needed, so that a second click would show.
    Frames(40);
    EXPECT_EQ(std::vector<int>{30}, clickFrames); // 30 frames of 1/60 s
    EXPECT_TRUE(p.finished());
    EXPECT_FALSE(p.failed());
}

TEST_F(ScriptRun, ATapAtReferenceCoordinatesClicksTheButtonThereOnAnyScreenSize)
{
    // Twice the reference size in both directions: the tap at 640, 360 has to land on pixel 1280,
    // 720, the middle of the screen, where the button sits.
    Canvas::SetScreenSize(2560, 1440);
    Load("at 0.1 tap 640 360\n"
         "at 0.2 tap 100 100\n"); // empty screen
    Frames(20);
    // Down on frame 6, up (the click) on frame 7; the second tap hits nothing.
    EXPECT_EQ(std::vector<int>{7}, clickFrames);
    // Input counts y from the bottom: x is 100 * 2 = 200 and y is (720 - 100) * 2 = 1240. The tap
    // is over by now, and the mouse stays where it was.
    EXPECT_EQ(Vector2(200, 1240), Input::mousePosition()) << "100 down from the top of 720, doubled";
}

// Script points read like a screenshot: y grows downwards from the top edge.
TEST_F(ScriptRun, TapAndDragCountYFromTheTop)
{
    Canvas& canvas = *play->gameObject().GetComponentInParent<Canvas>();
    // The placement counts y upwards from the centre, so the middle of this button is 360 + 250 =
    // 610 from the bottom, which is 110 from the top.
    Button& top = ui::MakeButton(canvas, "TopBtn", "", ui::RectPlacement::Center({300, 100}, {0, 250}), Color::white());
    std::vector<int> topClicks;
    top.onClick.AddListener([&] { topClicks.push_back(Time::frameCount()); });
    Load("at 0.1 tap 640 610\n"  // where the button would be if y counted from the bottom
         "at 0.2 tap 640 110\n"); // 110 from the top: the button's middle
    Frames(20);
    // The second tap goes down on frame 12 (0.2 s) and clicks on release, one frame later. The
    // first tap touches neither button.
    EXPECT_EQ(std::vector<int>{13}, topClicks);
    EXPECT_TRUE(clickFrames.empty());
}

// A full-screen ad covers the menu as a script presses: a player would wait for it to close.
TEST_F(ScriptRun, APressUnderAFullScreenAdWaitsForItToCloseAndKeepsTheLinesInOrder)
{
    int ad = 0;
    // The address of the local variable identifies the cover; Lower has to be given the same one.
    ScreenCover::Raise(&ad, "full-screen ad");
    ScriptPlayer& p = Load("at 0.1 press PlayBtn\n"
                           "at 0.15 key tap Escape\n");
    bool escapeSeen = false;
    // One second, well past the times of both lines, so whatever has not happened by then is being
    // held back and is not just early.
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(kFrame);
        // A key-down lasts a single frame, so it has to be collected after each step.
        escapeSeen = escapeSeen || Input::GetKeyDown(KeyCode::Escape);
    }
    EXPECT_TRUE(clickFrames.empty()) << "the button was reached through the ad";
    EXPECT_FALSE(escapeSeen) << "a later line overtook the waiting press";
    EXPECT_FALSE(p.failed()) << p.errorMessage();
    EXPECT_FALSE(p.finished());

    ScreenCover::Lower(&ad);
    // The number of the next frame to be stepped. The waiting press must land on the first frame
    // without the ad.
    const int uncovered = Time::frameCount() + 1;
    for (int frame = 0; frame < 5; ++frame) {
        engine.Step(kFrame);
        escapeSeen = escapeSeen || Input::GetKeyDown(KeyCode::Escape);
    }
    EXPECT_EQ(std::vector<int>{uncovered}, clickFrames);
    EXPECT_TRUE(escapeSeen);
    EXPECT_TRUE(p.finished());
}

TEST_F(ScriptRun, APressStillCoveredAfterItsWaitFailsWithItsLine)
{
    int ad = 0;
    ScreenCover::Raise(&ad, "full-screen ad");
    ScriptPlayer& p = Load("# the ad never closes\n"
                           "at 0.1 press PlayBtn within 0.5\n");
    // Sixty frames make 1 s. The press is due at 0.1 s and gives up after 0.5 s more, so it has
    // failed before the cover is lowered.
    Frames(60);
    ScreenCover::Lower(&ad);
    // With the button free again, these frames show that the failed press was dropped and does not
    // click late.
    Frames(5);
    EXPECT_TRUE(clickFrames.empty());
    ASSERT_TRUE(p.failed());
    // Only the start of the message is compared; what follows the waiting time is left open.
    EXPECT_EQ(0u, p.errorMessage().find("run.script:2: press: the button 'PlayBtn' is still covered by a full-screen ad "
                                        "after waiting 0.5 s"))
        << p.errorMessage();
}

TEST_F(ScriptRun, PressingAMissingOrLockedButtonFailsTheRunAndStopsIt)
{
    struct Case {
        const char* script;
        bool lock;
        const char* message;
    };
    const Case cases[] = {
        {"at 0.05 press SettingsBtn\nat 0.1 key tap Escape\n", false,
         "run.script:1: press: there is no active button named 'SettingsBtn' (at 0.050 s, frame 3)"},
        {"at 0.05 press PlayBtn\nat 0.1 key tap Escape\n", true,
         "run.script:1: press: the button 'PlayBtn' is not interactable (at 0.050 s, frame 3)"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the expected messages fixed: 0.05 s is frame 3 only
        // when counted from the engine's first frame. The fixture's own engine is not stepped
        // here.
        Engine fresh;
        Input::Install(fresh);
        Canvas& canvas = ui::MakeCanvas(fresh.activeScene(), "Canvas");
        ui::MakeButton(canvas, "PlayBtn", "", ui::RectPlacement::Center({10, 10}), Color::white()).interactable = !c.lock;
        auto p = ScriptPlayer::FromText(c.script, "run.script");
        p->Attach(fresh);
        bool escapeSeen = false;
        // Ten frames reach past frame 6, when the Escape line at 0.1 s would run if the failure
        // did not stop the script.
        for (int i = 0; i < 10; ++i) {
            fresh.Step(kFrame);
            escapeSeen = escapeSeen || Input::GetKeyDown(KeyCode::Escape);
        }
        EXPECT_TRUE(p->failed());
        EXPECT_EQ(c.message, p->errorMessage());
        EXPECT_FALSE(escapeSeen) << "actions after a failure must not run";
    }
}

TEST_F(ScriptRun, KeysAndVirtualButtonsTapForOneFrameAndAxesHold)
{
    // A line with "after 0" gets the time of the line before it, so the first three lines all run
    // on frame 3.
    Load("at 0.05 key tap Escape\n"
         "after 0 button Interact\n"
         "after 0 axis Horizontal -0.5\n"
         "at 0.1 key down W\n");
    std::string escape, interact;
    for (int frame = 1; frame <= 6; ++frame) {
        engine.Step(kFrame);
        // One letter per frame: D for down, U for up, a dot for neither. A tap on frame 3 that is
        // released on frame 4 reads "..DU..".
        escape += Input::GetKeyDown(KeyCode::Escape) ? "D" : (Input::GetKeyUp(KeyCode::Escape) ? "U" : ".");
        interact += VirtualInput::GetButtonDown("Interact") ? "D" : (VirtualInput::GetButtonUp("Interact") ? "U" : ".");
    }
    EXPECT_EQ("..DU..", escape);
    EXPECT_EQ("..DU..", interact);
    // Set on frame 3 and still there on frame 6: an axis keeps its value, while a tap lets go by
    // itself.
    EXPECT_FLOAT_EQ(-0.5f, VirtualInput::GetAxis("Horizontal"));
    EXPECT_FLOAT_EQ(1.0f, VirtualInput::GetAxis("Vertical")); // W held since frame 6
}

TEST_F(ScriptRun, ADragMovesTouchZeroFromStartToEnd)
{
    // The drag starts on frame 3 and takes 0.1 s, about 6 frames, so the twelve frames below cover
    // all of it.
    Load("at 0.05 drag 100 100 300 100 0.1\n");
    std::vector<TouchPhase> phases;
    std::vector<float> xs;
    for (int frame = 1; frame <= 12; ++frame) {
        engine.Step(kFrame);
        // Frames without a touch are skipped, so the first and last entries are the first and last
        // frames of the touch itself.
        if (Input::touchCount() == 1) {
            phases.push_back(Input::GetTouch(0).phase);
            xs.push_back(Input::GetTouch(0).position.x);
        }
    }
    ASSERT_GE(phases.size(), 4u);
    EXPECT_EQ(TouchPhase::Began, phases.front());
    EXPECT_FLOAT_EQ(100.0f, xs.front());
    EXPECT_EQ(TouchPhase::Moved, phases[1]);
    EXPECT_EQ(TouchPhase::Ended, phases.back());
    EXPECT_FLOAT_EQ(300.0f, xs.back());
    // The path between the ends is not fixed frame by frame; it just must not run backwards.
    for (size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], xs[i - 1]);
    }
    EXPECT_TRUE(player->finished());
}

TEST_F(ScriptRun, NetworkLinesSwitchTheSimulatedOfflineMode)
{
    ScriptPlayer& p = Load("at 0.02 network off\nat 0.05 network on\n");
    std::vector<bool> toggles;
    // The off line is due at 0.02 s, after frame 1 (0.017 s), so it runs on frame 2.
    Frames(2);
    EXPECT_TRUE(Device::simulatedOffline());
    // Hooked up after the off line has run, so the only toggle it sees is the return to online,
    // reported as offline = false.
    p.onNetworkToggle = [&](bool offline) { toggles.push_back(offline); };
    Frames(3);
    EXPECT_EQ(std::vector<bool>{false}, toggles);
    // The switch is shared by the whole process; later tests must start online even if the second
    // line did not run.
    Device::SetSimulatedOffline(false);
}

TEST(ScriptPlayerFile, AMissingFileNamesThePath)
{
    // A file that cannot be read still gives a player, one that has already failed, so the caller
    // checks failed() and needs no special path.
    auto p = ScriptPlayer::FromFile("/nonexistent/day1.script");
    EXPECT_TRUE(p->failed());
    EXPECT_EQ(0u, p->errorMessage().find("\"/nonexistent/day1.script\" cannot be opened as an input script ("));
}

} // namespace
} // namespace bd
