/*
 * Feeds key, mouse, touch and on-screen button events between frames, steps the engine by a fixed
 * time and compares what Input and VirtualInput then report. Fed events become visible with a
 * step, and a press and release in the same gap are spread over successive frames so that neither
 * is lost. Each test installs Input on its own engine before feeding anything, because the input
 * calls are static and depend on that installation.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using test::kFrame;

// "HDU" letters for held / down / up, in that order; "" when the key is idle.
std::string KeyFlags(KeyCode key)
{
    std::string s;
    s += Input::GetKey(key) ? "H" : "";
    s += Input::GetKeyDown(key) ? "D" : "";
    s += Input::GetKeyUp(key) ? "U" : "";
    return s;
}

// The expected list sets the number of frames and may be longer than the event list; the extra
// frames run without input and show how the flags fade.
struct KeyCase {
    const char* name;
    std::vector<std::string> eventsBeforeFrame; // per frame: 'd' press, 'u' release, in order
    std::vector<std::string> expected;          // per frame: KeyFlags after the frame's input
};

// Holds no state. The engine is created in the test body, so every case starts with a new one.
class KeyFrames : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyFrames, DownAndUpHoldForExactlyOneFrame)
{
    const KeyCase& c = GetParam();
    Engine engine;
    Input::Install(engine);
    for (size_t frame = 0; frame < c.expected.size(); ++frame) {
        // Guards the shorter event list. A case with one entry and three expectations gets input
        // before its first frame only.
        if (frame < c.eventsBeforeFrame.size()) {
            for (char e : c.eventsBeforeFrame[frame]) {
                // Any letter other than 'd' counts as a release.
                Input::feed().Key(KeyCode::Escape, e == 'd');
            }
        }
        engine.Step(kFrame);
        EXPECT_EQ(c.expected[frame], KeyFlags(KeyCode::Escape)) << c.name << ", frame " << frame + 1;
    }
}

// In the double tap, "dudu" arrives in one gap but takes four frames: the first press, its
// release, the second press, its release, then an idle frame. With key repeat, the extra presses
// of a key already held leave just "H".
INSTANTIATE_TEST_SUITE_P(
    Input, KeyFrames,
    ::testing::Values(KeyCase{"held for three frames", {"d", "", "", "u"}, {"HD", "H", "H", "U", ""}},
                      KeyCase{"press and release between two frames", {"du"}, {"HD", "U", ""}},
                      KeyCase{"double tap between two frames", {"dudu"}, {"HD", "U", "HD", "U", ""}},
                      KeyCase{"key repeat while held is no new press", {"d", "d", "dd"}, {"HD", "H", "H"}},
                      KeyCase{"release of a key never pressed", {"u"}, {"", ""}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "double
        // tap between two frames" becomes "double_tap_between_two_frames". The results must also
        // stay distinct from one another.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast is needed because isalnum has undefined behaviour for negative char values.
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST(Input, InstallIsIdempotentPerEngineAndANewEngineStartsClean)
{
    {
        Engine engine;
        Input::Install(engine);
        Input::Install(engine); // a second commit per frame would eat the down flag
        // Space is never released, so the engine goes away with the key still held; that is the
        // state the next engine must not inherit.
        Input::feed().PressKey(KeyCode::Space);
        engine.Step(kFrame);
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
        EXPECT_TRUE(Input::installed());
    }
    // Leaving the block destroyed the engine, and that alone must end the installation.
    EXPECT_FALSE(Input::installed());
    Engine next;
    Input::Install(next);
    next.Step(kFrame);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
}

// GoogleTest builds a new fixture object for each test, so the engine and its installation are not
// shared between tests. Events fed in a test show up after the next Frame call.
class MouseTouch : public ::testing::Test {
protected:
    void SetUp() override { Input::Install(engine); }
    void Frame() { engine.Step(kFrame); }
    Engine engine;
};

TEST_F(MouseTouch, LeftButtonIsTouchZeroThroughItsPhases)
{
    InputFeed& feed = Input::feed();
    // The pointer is placed before the press, so the touch begins at (100, 200) with no movement
    // of its own.
    feed.MoveMouse({100, 200});
    feed.MouseButton(0, true);
    Frame();
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(0, Input::GetTouch(0).fingerId);
    EXPECT_EQ(TouchPhase::Began, Input::GetTouch(0).phase);
    EXPECT_EQ(Vector2(100, 200), Input::GetTouch(0).position);
    EXPECT_EQ(Vector2(0, 0), Input::GetTouch(0).deltaPosition);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    feed.MoveMouse({130, 190});
    Frame();
    EXPECT_EQ(TouchPhase::Moved, Input::GetTouch(0).phase);
    // The delta is the step since the last frame: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(Vector2(30, -10), Input::GetTouch(0).deltaPosition);

    // With no new input the touch stays listed, but its delta must fall back to zero and not
    // repeat the last movement.
    Frame();
    EXPECT_EQ(TouchPhase::Stationary, Input::GetTouch(0).phase);
    EXPECT_EQ(Vector2(0, 0), Input::GetTouch(0).deltaPosition);

    feed.MouseButton(0, false);
    Frame();
    // An ended touch remains in the list for one frame so that its last phase can be read, and is
    // gone after the next.
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(TouchPhase::Ended, Input::GetTouch(0).phase);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Frame();
    EXPECT_EQ(0, Input::touchCount());
}

TEST_F(MouseTouch, AQuickClickBeginsOneFrameAndEndsTheNext)
{
    Input::feed().MoveMouse({10, 10});
    Input::feed().MouseButton(0, true);
    // Both events come before a single frame. The release is held back one frame, otherwise the
    // click would never be seen as begun.
    Input::feed().MouseButton(0, false);
    Frame();
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(TouchPhase::Began, Input::GetTouch(0).phase);
    Frame();
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(TouchPhase::Ended, Input::GetTouch(0).phase);
    EXPECT_EQ(Vector2(10, 10), Input::GetTouch(0).position);
}

TEST_F(MouseTouch, OtherButtonsAndTheSwitchedOffMappingMakeNoTouch)
{
    Input::feed().MouseButton(1, true);
    Frame();
    EXPECT_EQ(0, Input::touchCount());
    // Turning the mapping off affects touches alone; button 0 must still read as held.
    Input::SetMouseActsAsTouch(false);
    Input::feed().MouseButton(0, true);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(0, Input::touchCount());
}

TEST_F(MouseTouch, FingersGetTheSmallestFreeIdAndKeepIt)
{
    InputFeed& feed = Input::feed();
    // The numbers fed in are the source's own ids. Input maps them to small ids, here 0 and 1.
    feed.Touch(7001, TouchPhase::Began, {1, 1});
    feed.Touch(7002, TouchPhase::Began, {2, 2});
    Frame();
    ASSERT_EQ(2, Input::touchCount());
    EXPECT_EQ(0, Input::GetTouch(0).fingerId);
    EXPECT_EQ(1, Input::GetTouch(1).fingerId);

    feed.Touch(7001, TouchPhase::Ended, {1, 1});
    Frame();
    Frame(); // the ended touch leaves the list
    ASSERT_EQ(1, Input::touchCount());
    // The list position and the finger id are now different: the remaining finger moved to
    // position 0 but keeps id 1.
    EXPECT_EQ(1, Input::GetTouch(0).fingerId);

    feed.Touch(7003, TouchPhase::Began, {3, 3});
    Frame();
    ASSERT_EQ(2, Input::touchCount());
    // The new finger takes the freed id 0, although it comes second in the list.
    EXPECT_EQ(0, Input::GetTouch(1).fingerId);
}

TEST_F(MouseTouch, FocusLossReleasesKeysAndCancelsTouches)
{
    Input::feed().PressKey(KeyCode::W);
    Input::feed().Touch(5, TouchPhase::Began, {50, 50});
    Frame();
    // The key reports a normal release, while the touch ends as Canceled and not Ended, so code
    // can tell an interruption from a lifted finger.
    Input::feed().ReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    ASSERT_EQ(1, Input::touchCount());
    EXPECT_EQ(TouchPhase::Canceled, Input::GetTouch(0).phase);
}

// The stick value is applied to the horizontal axis only, so the vertical expectations come from
// the keys alone.
struct AxisCase {
    std::vector<KeyCode> held;
    float stick;
    float horizontal;
    float vertical;
};

TEST(VirtualInputAxes, KeysDriveTheAxesUnlessTheStickIsMoved)
{
    const AxisCase cases[] = {
        {{}, 0.0f, 0.0f, 0.0f},
        {{KeyCode::D}, 0.0f, 1.0f, 0.0f},
        {{KeyCode::LeftArrow, KeyCode::W}, 0.0f, -1.0f, 1.0f},
        {{KeyCode::A, KeyCode::D}, 0.0f, 0.0f, 0.0f},       // opposite keys cancel
        {{KeyCode::S, KeyCode::DownArrow}, 0.0f, 0.0f, -1.0f},
        {{KeyCode::D}, -0.4f, -0.4f, 0.0f},                 // the stick wins over the keys
        {{}, 3.0f, 1.0f, 0.0f},                             // clamped
    };
    for (const AxisCase& c : cases) {
        // A new engine per row keeps the keys held in one row from reaching the next.
        Engine engine;
        Input::Install(engine);
        for (KeyCode key : c.held) {
            Input::feed().PressKey(key);
        }
        // Set in every row, 0 included, so no earlier stick value remains. At 0 the keys decide;
        // -0.4 beats the 1 from D, and 3 is limited to 1.
        VirtualInput::SetAxis("Horizontal", c.stick);
        engine.Step(kFrame);
        EXPECT_FLOAT_EQ(c.horizontal, VirtualInput::GetAxis("Horizontal")) << "stick " << c.stick;
        EXPECT_FLOAT_EQ(c.vertical, VirtualInput::GetAxis("Vertical")) << "stick " << c.stick;
    }
}

// Sets a virtual button from its Update, as an on-screen button does.
class PressesInUpdate : public Component {
public:
    // The default of -1 matches no frame, so nothing is pressed until a test sets it.
    int pressOnFrame = -1;
    void Update() override
    {
        if (Time::frameCount() == pressOnFrame) {
            VirtualInput::SetButtonDown("Interact");
        }
    }
};

TEST(VirtualInputButtons, APressFromUpdateShowsForTheWholeNextFrame)
{
    Engine engine;
    Input::Install(engine);
    engine.activeScene().CreateGameObject("Stick").AddComponent<PressesInUpdate>()->pressOnFrame = 2;
    std::string seen;
    // The press is made during frame 2 but is first reported after step 3, then reads as held
    // because it is never released. Delaying it to the next frame lets all components see it,
    // whatever their update order.
    for (int frame = 1; frame <= 5; ++frame) {
        engine.Step(kFrame);
        // Down is tested before held, so the first frame of a press is recorded as "D" and not
        // "H".
        seen += VirtualInput::GetButtonDown("Interact") ? "D" : (VirtualInput::GetButton("Interact") ? "H" : ".");
    }
    EXPECT_EQ("..DHH", seen);
}

TEST(VirtualInputButtons, DownAndUpBeforeOneFrameSpreadOverTwo)
{
    Engine engine;
    Input::Install(engine);
    VirtualInput::SetButtonDown("CashRegister");
    VirtualInput::SetButtonUp("CashRegister");
    engine.Step(kFrame);
    // The first frame shows the press alone, the second the release alone, and the third neither.
    EXPECT_TRUE(VirtualInput::GetButtonDown("CashRegister"));
    EXPECT_FALSE(VirtualInput::GetButtonUp("CashRegister"));
    engine.Step(kFrame);
    EXPECT_FALSE(VirtualInput::GetButton("CashRegister"));
    EXPECT_TRUE(VirtualInput::GetButtonUp("CashRegister"));
    engine.Step(kFrame);
    EXPECT_FALSE(VirtualInput::GetButtonUp("CashRegister"));
    // A name that was never set reads as not pressed.
    EXPECT_FALSE(VirtualInput::GetButton("Unknown"));
}

} // namespace
} // namespace bd
