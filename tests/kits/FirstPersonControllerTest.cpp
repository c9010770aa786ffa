/*
 * Feeds simulated keys, touches, virtual axes and gamepad reports to a first-person controller and
 * checks how far it walks, where it looks, which buttons it raises and how many footsteps it
 * counts. The fixture builds a floor, a player and a head, then lets the player settle. A test
 * sets input first, steps the engine in 0.02 s frames, and then reads the transforms, the angles
 * or VirtualInput. Gamepad, VirtualInput and ScreenCover are reached through static calls, so
 * their state would carry over to the next test if the fixture's destructor did not reset it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenCover.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/firstperson/Gamepad.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Screen.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using test::ExpectNear;

constexpr float kFrame = 0.02f;
constexpr std::int64_t kLookFinger = 7;

// The player standing on a big floor at the origin, facing +z, on a 1280 x 720 screen.
class FirstPerson : public test::PhysicsScene {
protected:
    // The CharacterController goes on before the FirstPersonController, which logs an error as
    // soon as it is added to an object without one. The head is parented without keeping its world
    // position and then placed 1.6 m above the player's origin.
    FirstPerson()
    {
        Screen::SetSize(1280, 720);
        Input::Install(engine);
        Gamepad::Reset();
        Floor();
        auto* body = player.AddComponent<CharacterController>();
        body->center = {0.0f, 0.9f, 0.0f};
        head.transform().SetParent(&player.transform(), false);
        head.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
        controller = player.AddComponent<FirstPersonController>();
        controller->head = &head.transform();
        controller->onFootstep = [this] { ++footsteps; };
        Frames(10); // settle onto the floor
    }

    // Undoes what a test left in the static input classes, so a failed assertion cannot leave the
    // screen covered or a button held for the next test. Lower also runs for tests that never
    // raised a cover.
    ~FirstPerson() override
    {
        ScreenCover::Lower(this);
        Gamepad::Reset();
        VirtualInput::Reset();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            engine.Step(kFrame);
        }
    }

    // Returns the displacement between the first and last position, not the length of the path.
    // The height is dropped, so settling on the floor does not count as walking.
    Vector3 WalkedOver(int frames)
    {
        const Vector3 from = player.transform().position();
        Frames(frames);
        const Vector3 moved = player.transform().position() - from;
        return {moved.x, 0.0f, moved.z};
    }

    // Gives Began, Moved and Ended a frame of their own, so the controller sees the three phases
    // one after the other. Ended repeats the last position and adds no further motion. The call
    // therefore advances time by three frames, in which held movement keys still act.
    void Drag(Vector2 from, Vector2 to)
    {
        Input::feed().Touch(kLookFinger, TouchPhase::Began, from);
        engine.Step(kFrame);
        Input::feed().Touch(kLookFinger, TouchPhase::Moved, to);
        engine.Step(kFrame);
        Input::feed().Touch(kLookFinger, TouchPhase::Ended, to);
        engine.Step(kFrame);
    }

    // Both references are initialised before the constructor body runs, which is why the body can
    // already add components to them.
    GameObject& player = Object("Player", {0.0f, 0.0f, 0.0f});
    GameObject& head = Object("Head", {0.0f, 0.0f, 0.0f});
    FirstPersonController* controller = nullptr;
    int footsteps = 0;
};

TEST_F(FirstPerson, KeysStickAndPadWalkWhereThePlayerFaces)
{
    // 50 frames of 0.02 s make one second, so the expected distance equals walkSpeed in metres.
    const float metres = controller->walkSpeed * 50 * kFrame; // one second
    ExpectNear(WalkedOver(0), {}, 1e-6f);

    Input::feed().PressKey(KeyCode::W);
    ExpectNear(WalkedOver(50), {0.0f, 0.0f, metres}, 0.05f);
    Input::feed().ReleaseKey(KeyCode::W);
    // Lets one frame pass with the key up, so the next measurement starts from rest.
    Frames(1);

    controller->SetLook(90.0f, 0.0f); // now facing +x
    VirtualInput::SetAxis("Vertical", 1.0f);
    ExpectNear(WalkedOver(50), {metres, 0.0f, 0.0f}, 0.05f);
    VirtualInput::SetAxis("Vertical", 0.0f);

    GamepadState pad;
    pad.connected = true;
    pad.leftStick = {-1.0f, 0.0f}; // strafe left: -z when facing +x
    Gamepad::Report(pad);
    // With the player facing +x its right side is -z, so the stick pushed fully left moves it
    // towards +z, at the same speed as the key and the virtual axis.
    ExpectNear(WalkedOver(50), {0.0f, 0.0f, metres}, 0.05f);
    pad.leftStick = {0.1f, 0.1f}; // inside the dead zone
    Gamepad::Report(pad);
    ExpectNear(WalkedOver(20), {}, 1e-4f);
}

TEST_F(FirstPerson, DraggingTheRightHalfAndTheRightStickLook)
{
    // The screen is 1280 wide, so the right half starts at x = 640. This drag runs 100 pixels from
    // 900 to 1000, while the one below stays left of 640 and must leave the yaw as it was.
    Drag({900.0f, 300.0f}, {1000.0f, 300.0f});
    EXPECT_NEAR(controller->yaw(), 100.0f * controller->dragDegreesPerPixel, 1e-3f);
    ExpectNear(player.transform().forward(), Quaternion::Euler(0.0f, controller->yaw(), 0.0f) * Vector3::forward(), 1e-4f);

    Drag({300.0f, 300.0f}, {600.0f, 300.0f}); // the left half is the stick's
    EXPECT_NEAR(controller->yaw(), 100.0f * controller->dragDegreesPerPixel, 1e-3f);

    Drag({900.0f, 300.0f}, {900.0f, 1000.0f}); // far up: looks up to the limit
    EXPECT_FLOAT_EQ(controller->pitch(), controller->minPitch);
    // A negative pitch looks up, so the head's forward vector rises by the sine of the negated
    // limit. The factor turns degrees into radians.
    EXPECT_NEAR(head.transform().forward().y, std::sin(-controller->minPitch * 0.01745329f), 1e-3f);

    GamepadState pad;
    pad.connected = true;
    pad.rightStick = {0.0f, -1.0f}; // pulled back: looks down
    Gamepad::Report(pad);
    Frames(25);
    // 25 frames of 0.02 s are half a second at full deflection, counted from the upper limit where
    // the drag left the pitch. The tolerance is one degree.
    EXPECT_NEAR(controller->pitch(), controller->minPitch + controller->stickDegreesPerSecond * 0.5f, 1.0f);
}

TEST_F(FirstPerson, ACoveredScreenTakesNoMovementLookOrButtons)
{
    ScreenCover::Raise(this, "full-screen ad");
    Input::feed().PressKey(KeyCode::UpArrow);
    VirtualInput::SetAxis("Horizontal", 1.0f);
    GamepadState pad;
    pad.connected = true;
    pad.leftStick = {1.0f, 0.0f};
    pad.rightStick = {1.0f, 0.0f};
    pad.south = true;
    Gamepad::Report(pad);
    Frames(1);
    EXPECT_FALSE(VirtualInput::GetButton(Gamepad::kInteractButton));
    ExpectNear(WalkedOver(20), {}, 1e-4f);
    Drag({900.0f, 300.0f}, {1000.0f, 300.0f});
    EXPECT_EQ(controller->yaw(), 0.0f);
    EXPECT_EQ(controller->pitch(), 0.0f);
    // Covering the screen blocks input but must not disturb how the body rests on the floor.
    EXPECT_NEAR(player.transform().position().y, 0.0f, 0.05f) << "still stands on the floor";

    // The ad closes: what is still held works again, a button must be pressed anew.
    ScreenCover::Lower(this);
    // Nothing is reported anew after the cover goes, so this movement can come only from input
    // that was held all along. The south button was held as well, yet the interact button has to
    // stay up.
    EXPECT_GT(WalkedOver(10).magnitude(), 0.1f);
    EXPECT_FALSE(VirtualInput::GetButton(Gamepad::kInteractButton));
}

TEST_F(FirstPerson, TheSouthButtonIsInteractForOneDownFrame)
{
    GamepadState pad;
    pad.connected = true;
    pad.south = true;
    Gamepad::Report(pad);
    Frames(1);
    EXPECT_TRUE(VirtualInput::GetButtonDown(Gamepad::kInteractButton));
    // Reporting the same held state again must not count as a second press.
    Gamepad::Report(pad);
    Frames(1);
    EXPECT_FALSE(VirtualInput::GetButtonDown(Gamepad::kInteractButton));
    EXPECT_TRUE(VirtualInput::GetButton(Gamepad::kInteractButton));
    // The south flag stays true in this report, so the release has to follow from the lost
    // connection alone.
    pad.connected = false; // unplugged while held: let go
    Gamepad::Report(pad);
    Frames(1);
    EXPECT_TRUE(VirtualInput::GetButtonUp(Gamepad::kInteractButton));
}

TEST_F(FirstPerson, MovementAndLookSwitchOffSeparately)
{
    controller->SetMovementEnabled(false);
    Input::feed().PressKey(KeyCode::W);
    ExpectNear(WalkedOver(20), {}, 1e-4f);
    Drag({900.0f, 300.0f}, {1000.0f, 300.0f});
    EXPECT_GT(controller->yaw(), 1.0f);

    controller->SetMovementEnabled(true);
    controller->SetLookEnabled(false);
    const float yaw = controller->yaw();
    Drag({900.0f, 300.0f}, {1000.0f, 300.0f});
    EXPECT_EQ(controller->yaw(), yaw);
    // W has been down since the start of the test, so walking resumes without a new press. The yaw
    // has changed by now, hence the check on length rather than on one axis.
    EXPECT_GT(WalkedOver(10).magnitude(), 0.1f);
}

TEST_F(FirstPerson, FootstepsFollowTheDistanceWalkedAndTheSoundSwitch)
{
    Input::feed().PressKey(KeyCode::W);
    const Vector3 walked = WalkedOver(100); // 4.4 m
    EXPECT_GT(walked.magnitude(), 4.0f);
    // One step falls due for each full stepLength, and the cast drops the unfinished remainder.
    EXPECT_EQ(footsteps, static_cast<int>(walked.magnitude() / controller->stepLength));

    footsteps = 0;
    // Called through the MovementSoundSwitch interface to show that the controller can be muted by
    // code that knows nothing else about it.
    static_cast<MovementSoundSwitch*>(controller)->SetMovementSoundsEnabled(false);
    Frames(100);
    EXPECT_EQ(footsteps, 0);
    controller->SetMovementSoundsEnabled(true);
    Input::feed().ReleaseKey(KeyCode::W);
    Frames(100);
    EXPECT_LE(footsteps, 1) << "standing still takes no steps";
}

TEST_F(FirstPerson, WithoutACharacterControllerItSaysWhatIsMissing)
{
    // The capture has to exist before the component is added, because the message is expected by
    // the time AddComponent returns. The two frames at the end check that the incomplete
    // controller can still be stepped.
    LogCapture log;
    GameObject& ghost = Object("Ghost", {0.0f, 0.0f, 0.0f});
    ghost.AddComponent<FirstPersonController>();
    EXPECT_TRUE(log.contains("needs a CharacterController"));
    Frames(2);
}

} // namespace
} // namespace bd
