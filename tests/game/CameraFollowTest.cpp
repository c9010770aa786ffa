/*
 * Steers an orbiting camera with fed touches and controller reports, steps the engine by fixed
 * frames, and reads the resulting yaw (currentX), pitch (currentY) and position. Input changes the
 * two angles, limits hold them in range, and the position follows on a sphere around the target.
 * Screen, touch and controller state is static, so the fixture sets it up before each test and
 * resets the controller again afterwards.
 */
#include <gtest/gtest.h>

#include "base/UiNames.h"
#include "game/grooming/CameraFollow.h"
#include "platform/math/Mathf.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/kits/firstperson/Gamepad.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIFactory.h"
#include "tests/support/VectorExpect.h"

namespace bd {
namespace {
using test::ExpectNear;

constexpr float kFrame = 0.02f;

// A close-up camera orbiting a head point at (1, 2, 3) on a 1280 x 720 screen.
class Orbit : public ::testing::Test {
protected:
    Orbit()
    {
        Screen::SetSize(1280, 720);
        Input::Install(engine);
        Gamepad::Reset();
        head.transform().setPosition({1.0f, 2.0f, 3.0f});
        follow = camera.AddComponent<CameraFollow>();
        // Has to come after the head is placed: the call puts the camera in its orbit at once, and
        // the first test reads the position without stepping.
        follow->SetTargetToFollow(&head.transform());
    }
    ~Orbit() override { Gamepad::Reset(); }

    GameObject& Object(const char* name) { return engine.activeScene().CreateGameObject(name); }

    // One finger down, moved by `delta` over one frame, lifted.
    void Drag(Vector2 delta, Vector2 from = {200.0f, 200.0f}, std::int64_t finger = 1)
    {
        // Press and movement get a frame each, so the whole delta arrives as one frame's movement;
        // lifting at the same point adds nothing. At 5 x 0.02 s a pixel is worth 0.1 degree.
        Input::feed().Touch(finger, TouchPhase::Began, from);
        engine.Step(kFrame);
        Input::feed().Touch(finger, TouchPhase::Moved, from + delta);
        engine.Step(kFrame);
        Input::feed().Touch(finger, TouchPhase::Ended, from + delta);
        engine.Step(kFrame);
        engine.Step(kFrame);
    }

    // Declared first because members are built in order and the two objects below are created in
    // this engine's scene.
    Engine engine{Engine::Settings{kFrame, 5, 1}};
    GameObject& head = Object("Head");
    GameObject& camera = Object("SeatCamera");
    CameraFollow* follow = nullptr;
};

TEST_F(Orbit, SitsOnItsSphereBehindTheTargetAndLooksAtIt)
{
    // Yaw and pitch 0 at distance 10 give z = 3 - 10 = -7, with x and y those of the head.
    ExpectNear(camera.transform().position(), {1.0f, 2.0f, -7.0f}, 1e-4f);
    follow->currentX = 90.0f;
    follow->currentY = 30.0f;
    // Needed after writing the angles by hand, as no frame runs here to move the camera.
    follow->UpdateCameraPosition();
    // yaw 90, pitch 30: 10 x (-sin 90 cos 30, sin 30, -cos 90 cos 30)
    ExpectNear(camera.transform().position(), {1.0f - 8.660254f, 7.0f, 3.0f}, 1e-3f);
    ExpectNear(camera.transform().forward(), (head.transform().position() - camera.transform().position()).normalized(),
               1e-4f);
}

TEST_F(Orbit, OneFingerTurnsItByDegreesPerPixelPerSecond)
{
    Drag({100.0f, 0.0f});
    EXPECT_NEAR(follow->currentX, 10.0f, 1e-4f) << "100 px x 5 x 0.02 s";
    EXPECT_NEAR(follow->currentY, 0.0f, 1e-6f);
    EXPECT_FALSE(follow->isRotating) << "no finger left";
    Drag({0.0f, 50.0f});
    EXPECT_NEAR(follow->currentY, -5.0f, 1e-4f) << "dragging up lowers the camera";
}

TEST_F(Orbit, PitchStopsAtItsLimits)
{
    Drag({0.0f, 5000.0f});
    EXPECT_FLOAT_EQ(follow->currentY, -60.0f);
    EXPECT_LT(camera.transform().position().y, head.transform().position().y) << "below the head, looking up";
    // The first drag asks for -500 degrees and is cut to -60, and this one adds 500. Reaching 60
    // shows the excess was thrown away; had it been kept, the sum would be 0.
    Drag({0.0f, -5000.0f});
    EXPECT_FLOAT_EQ(follow->currentY, 60.0f);
}

TEST_F(Orbit, TwoFingersAHeldToolOrAUiSelectionLeaveItStill)
{
    const Vector3 before = camera.transform().position();
    Input::feed().Touch(1, TouchPhase::Began, {600.0f, 300.0f});
    Input::feed().Touch(2, TouchPhase::Began, {700.0f, 300.0f});
    engine.Step(kFrame);
    // The fingers go from 100 to about 224 pixels apart and both move 100 to the right, so a pinch
    // zoom or a one-finger turn would show.
    Input::feed().Touch(1, TouchPhase::Moved, {700.0f, 400.0f});
    Input::feed().Touch(2, TouchPhase::Moved, {800.0f, 200.0f});
    engine.Step(kFrame);
    // Both lift in the same frame, so there is no frame in which a single finger could turn the
    // camera.
    Input::feed().Touch(1, TouchPhase::Ended, {700.0f, 400.0f});
    Input::feed().Touch(2, TouchPhase::Ended, {800.0f, 200.0f});
    engine.Step(kFrame);
    ExpectNear(camera.transform().position(), before, 1e-6f);
    EXPECT_FLOAT_EQ(follow->distance, 10.0f) << "no pinch zoom";

    follow->stopWorking = true;
    Drag({100.0f, 0.0f});
    EXPECT_FLOAT_EQ(follow->currentX, 0.0f) << "a held tool owns the finger";
    follow->stopWorking = false;

    Canvas::SetScreenSize(1280, 720);
    Canvas& canvas = ui::MakeCanvas(engine.activeScene(), UiNames::SeatCanvas, 0);
    ui::MakeButton(canvas, UiNames::CompleteBtn, "COMPLETE", ui::RectPlacement::Center({300, 100}), Color::white());
    engine.Step(kFrame);
    // Starts and ends on the centred button: 640 + 100 = 740, and the button reaches from 490 to
    // 790.
    Drag({100.0f, 0.0f}, {640.0f, 360.0f});
    EXPECT_FLOAT_EQ(follow->currentX, 0.0f) << "a press on a button selects it";
    ASSERT_NE(EventSystem::current->currentSelectedGameObject(), nullptr);
    Drag({100.0f, 0.0f}); // touching outside the UI lets go of the selection
    EXPECT_NEAR(follow->currentX, 10.0f, 1e-4f);
}

TEST_F(Orbit, TheControllersRightStickOrbitsWhenNoFingerIsDown)
{
    GamepadState pad;
    pad.connected = true;
    pad.rightStick = {1.0f, 0.0f};
    Gamepad::Report(pad);
    engine.Step(kFrame);
    EXPECT_NEAR(follow->currentX, follow->stickDegreesPerSecond * kFrame, 1e-4f);
    pad.rightStick = {0.05f, 0.0f}; // inside the dead zone
    Gamepad::Report(pad);
    const float yaw = follow->currentX;
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(follow->currentX, yaw);
}

// The close-up's way: each new target is met from the front, whatever the last one
// left, and neither a finger nor the stick takes the yaw further round than the range.
TEST_F(Orbit, ANewTargetIsFacedAndTheYawStaysWithinItsRangeOfTheFront)
{
    // Set before the target, since turning to its front happens inside SetTargetToFollow.
    follow->faceTargetOnFollow = true;
    follow->homePitch = 12.0f;
    follow->yawRange = 100.0f;
    GameObject& customer = Object("Customer");
    customer.transform().setPosition({-2.0f, 1.0f, 0.0f});
    customer.transform().setRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f)); // facing +x
    follow->currentX = 37.0f;
    follow->currentY = -40.0f;
    follow->SetTargetToFollow(&customer.transform());
    const Vector3 out = (camera.transform().position() - customer.transform().position()).normalized();
    // The pitch of 12 degrees alone lowers this to cos 12 = 0.978, hence 0.97 and not 1.
    EXPECT_GT(Vector3::Dot(out, customer.transform().forward()), 0.97f) << "in front of the face";
    EXPECT_FLOAT_EQ(follow->currentY, 12.0f);

    Drag({5000.0f, 0.0f});
    EXPECT_NEAR(Mathf::DeltaAngle(follow->frontYaw, follow->currentX), 100.0f, 1e-3f);
    Drag({-20000.0f, 0.0f});
    EXPECT_NEAR(Mathf::DeltaAngle(follow->frontYaw, follow->currentX), -100.0f, 1e-3f);
    const Vector3 side = (camera.transform().position() - customer.transform().position()).normalized();
    // 100 degrees from the front at pitch 12 gives cos 100 x cos 12 = -0.17; straight behind would
    // be near -0.98.
    EXPECT_GT(Vector3::Dot(side, customer.transform().forward()), -0.2f) << "never round behind the back";

    GamepadState pad;
    pad.connected = true;
    pad.rightStick = {-1.0f, 0.0f};
    Gamepad::Report(pad);
    for (int frame = 0; frame < 100; ++frame) {
        engine.Step(kFrame);
    }
    EXPECT_NEAR(Mathf::DeltaAngle(follow->frontYaw, follow->currentX), -100.0f, 1e-3f) << "the stick stops there too";
}

// From high above the range opens, so the back of the head is reached over the top;
// coming down again the view swings back to the side it may be on.
TEST_F(Orbit, TheYawRangeOpensAsTheViewRisesOverTheHead)
{
    follow->faceTargetOnFollow = true;
    follow->yawRange = 100.0f;
    follow->yawOpensFromPitch = 35.0f;
    follow->yawOpenAtPitch = 60.0f;
    // Must not lie below yawOpenAtPitch, or the view could not climb to where the yaw is fully
    // open.
    follow->maxYRotation = 70.0f;
    follow->SetTargetToFollow(&head.transform());
    Drag({0.0f, -5000.0f}); // up to the highest pitch
    ASSERT_FLOAT_EQ(follow->currentY, 70.0f);
    Drag({1700.0f, 0.0f}); // 170 degrees round
    EXPECT_NEAR(Mathf::DeltaAngle(follow->frontYaw, follow->currentX), 170.0f, 1e-3f) << "over the top, all the way round";
    // This drag has no sideways part, so the yaw limit has to be applied again when just the pitch
    // changes: 170 comes back to 100.
    Drag({0.0f, 5000.0f}); // down to eye height and below
    EXPECT_NEAR(Mathf::DeltaAngle(follow->frontYaw, follow->currentX), 100.0f, 1e-3f) << "back to the side at eye height";
}

TEST_F(Orbit, EnablingWithoutATargetLogsAndLeavesTheCameraWhereItIs)
{
    GameObject& reference = Object("ReferenceCamera");
    reference.transform().setPosition({5.0f, 5.0f, 5.0f});
    auto* other = reference.AddComponent<CameraFollow>();
    EXPECT_EQ(CameraFollow::instance, follow) << "the first one stays the instance";
    other->isRefereneceCamera = true;
    other->stopWorking = true;
    // Off and on again runs the enabling step afresh; the capture starts in between, so it holds
    // just what enabling logs.
    other->setEnabled(false);
    LogCapture log;
    other->setEnabled(true);
    EXPECT_TRUE(log.contains("Target not set for CameraFollow."));
    EXPECT_TRUE(other->stopWorking) << "kept as it was";
    ExpectNear(reference.transform().position(), {5.0f, 5.0f, 5.0f}, 1e-6f);

    other->setEnabled(false);
    // Written to the field directly, so the placing has to come from enabling. At yaw 180 that
    // gives z = 3 - 10 x cos 180 = 13.
    other->target = &head.transform();
    other->currentX = 180.0f;
    other->setEnabled(true);
    EXPECT_FALSE(other->stopWorking);
    // a reference camera is placed at once
    ExpectNear(reference.transform().position(), {1.0f, 2.0f, 13.0f}, 1e-3f);
}

} // namespace
} // namespace bd
