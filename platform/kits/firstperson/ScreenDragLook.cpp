/*
 * Turns touches and mouse movement into per-frame look distances. Read first follows the finger it
 * already holds, then looks for a new one if it has none, and last adds the right-button drag,
 * which needs no touch. The finger id and last mouse position carry over between calls.
 */
#include "platform/kits/firstperson/ScreenDragLook.h"

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"

namespace bd {

namespace {
constexpr int kRightMouseButton = 1;
} // namespace

ScreenDragLook::Delta ScreenDragLook::Read()
{
    Delta result;
    Vector2 delta{};
    if (fingerId_ >= 0) {
        bool found = false;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& touch = Input::GetTouch(i);
            if (touch.fingerId != fingerId_) {
                continue;
            }
            found = true;
            if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
                // Letting go here lets the search below take a new finger in the same frame.
                fingerId_ = -1;
            } else {
                delta += touch.deltaPosition;
            }
        }
        if (!found) {
            fingerId_ = -1;
        }
    }
    if (fingerId_ < 0) {
        const float half = static_cast<float>(Screen::width()) * 0.5f;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& touch = Input::GetTouch(i);
            if (touch.phase != TouchPhase::Began) {
                continue;
            }
            const bool mouse = Input::touchFromMouse(i);
            const bool free = mouse ? !EventSystem::IsScreenPointOverUIForMouse(touch.position)
                                    : touch.position.x >= half && !EventSystem::IsScreenPointOverUI(touch.position);
            // A finger claimed now adds no movement until the next Read, since delta was summed
            // above.
            if (free) {
                fingerId_ = touch.fingerId;
                fingerIsMouse_ = mouse;
                break;
            }
        }
    }
    (fingerIsMouse_ ? result.mouse : result.touch) = delta;
    const Vector2 mouse = Input::mousePosition();
    if (Input::GetMouseButton(kRightMouseButton)) {
        // The first frame of a drag only records the position; otherwise the view would jump by
        // the distance from an old one.
        if (mouseDragging_) {
            result.mouse += mouse - lastMouse_;
        }
        mouseDragging_ = true;
    } else {
        mouseDragging_ = false;
    }
    lastMouse_ = mouse;
    return result;
}

void ScreenDragLook::Reset()
{
    fingerId_ = -1;
    mouseDragging_ = false;
}

} // namespace bd
