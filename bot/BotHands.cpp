#include "bot/BotHands.h"

#include "platform/input/Input.h"
#include "platform/input/VirtualInput.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/ui/Canvas.h"

namespace bd {
namespace {

// Where the look finger goes down, as fractions of the screen: the right half, below the
// HUD's cash and ad buttons and clear of every other control.
constexpr Vector2 kLookHome{0.72f, 0.45f};
// The finger is put back home before it strays past these fractions of the screen.
constexpr float kLookMinX = 0.56f;
constexpr float kLookMaxX = 0.97f;
constexpr float kLookMinY = 0.12f;
constexpr float kLookMaxY = 0.70f;

} // namespace

void BotHands::Tap(Vector2 screenPoint)
{
    LiftLookFinger();
    LiftToolFinger();
    InputFeed& feed = Input::feed();
    feed.MoveMouse(screenPoint);
    feed.MouseButton(0, true);
    feed.MouseButton(0, false);
}

void BotHands::Stick(Vector2 axes)
{
    VirtualInput::SetAxis(FirstPersonController::kHorizontalAxis, axes.x);
    VirtualInput::SetAxis(FirstPersonController::kVerticalAxis, axes.y);
}

void BotHands::DragLook(Vector2 pixels)
{
    const Vector2 screen = Canvas::screenSize();
    const Vector2 next = lookAt_ + pixels;
    const bool strays = next.x < screen.x * kLookMinX || next.x > screen.x * kLookMaxX ||
                        next.y < screen.y * kLookMinY || next.y > screen.y * kLookMaxY;
    if (lookDown_ && strays) {
        LiftLookFinger(); // this frame's turn is lost; the next frame starts from home
        return;
    }
    if (!lookDown_) {
        lookAt_ = {screen.x * kLookHome.x, screen.y * kLookHome.y};
        Input::feed().Touch(kLookFinger, TouchPhase::Began, lookAt_);
        lookDown_ = true;
        return;
    }
    lookAt_ = next;
    Input::feed().Touch(kLookFinger, TouchPhase::Moved, lookAt_);
}

void BotHands::LiftLookFinger()
{
    if (lookDown_) {
        Input::feed().Touch(kLookFinger, TouchPhase::Ended, lookAt_);
        lookDown_ = false;
    }
}

void BotHands::ToolFingerTo(Vector2 screenPoint)
{
    Input::feed().Touch(kToolFinger, toolDown_ ? TouchPhase::Moved : TouchPhase::Began, screenPoint);
    toolDown_ = true;
    toolAt_ = screenPoint;
}

void BotHands::LiftToolFinger()
{
    if (toolDown_) {
        Input::feed().Touch(kToolFinger, TouchPhase::Ended, toolAt_);
        toolDown_ = false;
    }
}

void BotHands::PressButton(std::string_view name)
{
    VirtualInput::SetButtonDown(name);
    VirtualInput::SetButtonUp(name);
}

void BotHands::LetGo()
{
    Stick({});
    LiftLookFinger();
    LiftToolFinger();
}

} // namespace bd
