/*
 * Checks a joystick that appears where a touch begins inside its area, turns the thumb's distance
 * from that point into axis values and hides again when the touch ends. Each touch is followed by
 * one engine step, and the axes are read back through the shared VirtualInput, which TearDown
 * resets.
 */
#include <gtest/gtest.h>

#include "platform/input/VirtualInput.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/UITestSupport.h"

namespace bd {
namespace {

constexpr std::int64_t kThumb = 3;

// A floating stick over the left half of a 1280 x 720 screen, 200 units across.
class FloatingStick : public ::testing::Test {
protected:
    void SetUp() override
    {
        Canvas::SetScreenSize(1280, 720);
        Input::Install(engine);
        Canvas& canvas = ui::MakeCanvas(engine.activeScene(), "Controls");
        ui::RectPlacement leftHalf;
        leftHalf.anchorMin = {0.0f, 0.0f};
        leftHalf.anchorMax = {0.5f, 1.0f};
        // The anchors already stretch the area over x 0..640 and y 0..720; a size of zero adds
        // nothing to that.
        leftHalf.size = {0.0f, 0.0f};
        stick = &ui::MakeFloatingJoystick(canvas, "Joystick", leftHalf, 200.0f);
        engine.Step(test::kFrame);
    }
    void TearDown() override { VirtualInput::Reset(); }
    void Touch(TouchPhase phase, Vector2 at)
    {
        Input::feed().Touch(kThumb, phase, at);
        engine.Step(test::kFrame);
    }

    Engine engine;
    OnScreenJoystick* stick = nullptr;
};

TEST_F(FloatingStick, AppearsUnderTheThumbAndSteersFromThere)
{
    EXPECT_FALSE(stick->base->gameObject().activeSelf());
    Touch(TouchPhase::Began, {400.0f, 250.0f});
    ASSERT_TRUE(stick->base->gameObject().activeSelf());
    EXPECT_EQ(stick->base->GetWorldRect().center(), Vector2(400.0f, 250.0f));
    EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.0f);

    Touch(TouchPhase::Moved, {450.0f, 350.0f}); // half right, fully up (100 units is a full axis)
    // The thumb moved (50, 100), which is (0.5, 1) in axis units. Its length of 1.118 is over 1,
    // so both parts are divided by it: 0.5 / 1.118 = 0.4472 and 1 / 1.118 = 0.8944.
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.4472f, 1e-3f);
    EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 0.8944f, 1e-3f);

    Touch(TouchPhase::Ended, {450.0f, 350.0f});
    EXPECT_FALSE(stick->base->gameObject().activeSelf());
    EXPECT_EQ(VirtualInput::GetStickAxis("Vertical"), 0.0f);

    // The right half is not the stick's.
    Touch(TouchPhase::Began, {900.0f, 250.0f});
    // x = 900 is past the area's right edge at 640.
    EXPECT_FALSE(stick->base->gameObject().activeSelf());
    Touch(TouchPhase::Ended, {900.0f, 250.0f});
}

} // namespace
} // namespace bd
