/*
 * Drives an on-screen stick and button with simulated touches and checks what game code would read
 * back through VirtualInput. The fixture builds both controls on one canvas, and its touch helper
 * feeds an event and then steps the engine, so the tests see state as it stands after a frame.
 * Separate finger ids let stick and button be pressed together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/input/VirtualInput.h"
#include "tests/support/UITestSupport.h"

namespace bd {
namespace {

constexpr std::int64_t kStickFinger = 11;
constexpr std::int64_t kButtonFinger = 12;
constexpr Vector2 kStickCentre{140, 140};
// The right edge sits at 1280 - 40 = 1240, so the centre of the 160-wide button is x = 1240 - 80 =
// 1160, and y = 40 + 80 = 120.
constexpr Vector2 kInteractPoint{1160, 120};

// The shop's controls: a 200x200 stick in the lower left (centre 140,140; a full axis
// 100 units out) and an "Interact" button in the lower right.
class OnScreenControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        // At this size the canvas factor is 1, so touch points in pixels match placement units.
        Canvas::SetScreenSize(1280, 720);
        Input::Install(engine);
        Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Controls");
        stick = &ui::MakeJoystick(canvas, "Joystick", ui::RectPlacement::At(TextAnchor::LowerLeft, {200, 200}, {40, 40}));
        interact = &ui::MakeOnScreenButton(canvas, "InteractBtn", "Interact", "USE",
                                           ui::RectPlacement::At(TextAnchor::LowerRight, {160, 160}, {-40, 40}),
                                           Color::white());
        engine.Step(test::kFrame);
    }
    // Each call costs one frame, so events from two fingers land in successive frames.
    void Touch(std::int64_t finger, TouchPhase phase, Vector2 at)
    {
        Input::feed().Touch(finger, phase, at);
        engine.Step(test::kFrame);
    }

    Engine engine;
    OnScreenJoystick* stick = nullptr;
    OnScreenButton* interact = nullptr;
};

TEST_F(OnScreenControls, TheStickWritesBothAxesWithinTheUnitCircle)
{
    struct Case {
        Vector2 finger;
        float horizontal;
        float vertical;
    };
    const float diagonal = std::sqrt(0.5f);
    // Expected values are the offset from the centre divided by 100, cut to length 1. For {640,
    // 640} the offset is (500, 500), so each axis reads 0.7071, not 1.
    const Case cases[] = {
        {{190, 140}, 0.5f, 0.0f},
        {{140, 90}, 0.0f, -0.5f},
        {{140, 700}, 0.0f, 1.0f},               // beyond the rim: clamped
        {{640, 640}, diagonal, diagonal},       // far off the stick it still follows
    };
    Touch(kStickFinger, TouchPhase::Began, kStickCentre);
    EXPECT_FLOAT_EQ(0.0f, VirtualInput::GetAxis("Horizontal"));
    for (const Case& c : cases) {
        Touch(kStickFinger, TouchPhase::Moved, c.finger);
        EXPECT_NEAR(c.horizontal, VirtualInput::GetAxis("Horizontal"), 1e-5f) << c.finger.x << "," << c.finger.y;
        EXPECT_NEAR(c.vertical, VirtualInput::GetAxis("Vertical"), 1e-5f) << c.finger.x << "," << c.finger.y;
    }
    // The finger is still at the last case, yet the knob stops on the rim, about 70.7 units along
    // each axis.
    EXPECT_NEAR(100.0f * diagonal, stick->knob->anchoredPosition.x, 1e-3f);

    Touch(kStickFinger, TouchPhase::Ended, {640, 640});
    EXPECT_EQ(0.0f, VirtualInput::GetStickAxis("Horizontal"));
    EXPECT_EQ(Vector2(0, 0), stick->knob->anchoredPosition);
}

TEST_F(OnScreenControls, InteractIsHeldWhileAnotherFingerSteers)
{
    Touch(kStickFinger, TouchPhase::Began, kStickCentre);
    Touch(kStickFinger, TouchPhase::Moved, {140, 240});
    Touch(kButtonFinger, TouchPhase::Began, kInteractPoint); // pressed in this frame's Update
    EXPECT_TRUE(interact->isHeld());
    // The press becomes visible to readers one step after the button takes it, hence D first. Down
    // is tested before held, so a frame where both are true counts as D.
    std::string seen;
    for (int i = 0; i < 3; ++i) {
        engine.Step(test::kFrame);
        seen += VirtualInput::GetButtonDown("Interact") ? "D" : (VirtualInput::GetButton("Interact") ? "H" : ".");
    }
    EXPECT_EQ("DHH", seen);
    EXPECT_FLOAT_EQ(1.0f, VirtualInput::GetAxis("Vertical"));

    Touch(kButtonFinger, TouchPhase::Ended, kInteractPoint);
    // The release needs the same extra step before GetButtonUp reports it.
    engine.Step(test::kFrame);
    EXPECT_TRUE(VirtualInput::GetButtonUp("Interact"));
    EXPECT_FLOAT_EQ(1.0f, VirtualInput::GetAxis("Vertical")); // the stick finger is still down
}

TEST_F(OnScreenControls, SwitchingTheControlsOffMidPressReleasesThem)
{
    Touch(kStickFinger, TouchPhase::Began, kStickCentre);
    Touch(kStickFinger, TouchPhase::Moved, {240, 140});
    Touch(kButtonFinger, TouchPhase::Began, kInteractPoint);
    engine.Step(test::kFrame);
    // These must hold first, or the zero readings below would prove nothing.
    ASSERT_TRUE(VirtualInput::GetButton("Interact"));
    ASSERT_FLOAT_EQ(1.0f, VirtualInput::GetAxis("Horizontal"));

    stick->gameObject().SetActive(false); // the grooming view hides the first-person controls
    interact->gameObject().SetActive(false);
    // Neither finger has been lifted, so the release can only come from the deactivation.
    engine.Step(test::kFrame);
    EXPECT_FALSE(VirtualInput::GetButton("Interact"));
    EXPECT_FLOAT_EQ(0.0f, VirtualInput::GetAxis("Horizontal"));
    Touch(kStickFinger, TouchPhase::Moved, {140, 240}); // the finger goes on moving: nothing listens
    EXPECT_FLOAT_EQ(0.0f, VirtualInput::GetAxis("Vertical"));
}

} // namespace
} // namespace bd
