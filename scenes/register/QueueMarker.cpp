/*
 * Reads the register's queue each frame and places two marks from it: a pill with the number
 * waiting and a bubble over the first in line. Which view is on decides both the pill's place and
 * the camera that projects the bubble, with the register's view going before the walking one.
 * Hiding is done through the groups' alpha, so the objects stay active.
 */
#include "scenes/register/QueueMarker.h"

#include <string>

#include "game/customers/AICharacterControl.h"
#include "game/register/CashRegisterHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace bd {
namespace {

// Shown, and not faded out by any of its groups (the close-up and the register each keep one).
bool Showing(const GameObject& object)
{
    if (!object.activeInHierarchy()) {
        return false;
    }
    for (const auto& component : object.components()) {
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group != nullptr && group->alpha <= 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace

void QueueMarker::LateUpdate()
{
    if (reg == nullptr) {
        return;
    }
    const bool atRegister = reg->inCashRegister;
    // With no HUD set, the walking view counts as on.
    const bool walking = walkingHud == nullptr || Showing(*walkingHud);
    const std::size_t waiting = reg->CharactersInRegister.size();
    const bool shown = (atRegister || walking) && waiting > 0;
    SetAlpha(pill, shown ? 1.0f : 0.0f);
    if (pillRect != nullptr) {
        pillRect->anchoredPosition = atRegister ? registerAt : walkingAt;
    }
    // The stored count starts at the largest size_t, so the first frame writes the text even for
    // an empty queue.
    if (count != nullptr && waiting != shownCount_) {
        shownCount_ = waiting;
        count->text = std::to_string(waiting); // a few digits: no heap
    }
    // The bubble over the one to pay next, through the view that is on.
    const Camera* camera = nullptr;
    if (atRegister && reg->CashCamera != nullptr) {
        camera = reg->CashCamera->GetComponent<Camera>();
    } else if (walking) {
        camera = Camera::main();
    }
    const AICharacterControl* next = waiting > 0 ? reg->CharactersInRegister.front() : nullptr;
    bool over = false;
    if (shown && next != nullptr && camera != nullptr && marker != nullptr && next->gameObject().activeInHierarchy()) {
        const Vector3 head = next->transform().position() + Vector3{0.0f, headHeight, 0.0f};
        const Vector3 screen = camera->WorldToScreenPoint(head);
        const float unitScale = marker->ComputeFrame().unitScale;
        // A positive z means the head is in front of the camera. Dividing by the scale turns
        // pixels into canvas units: 960 pixels at a scale of 1.5 become 640.
        if (screen.z > 0.0f && unitScale > 0.0f) {
            over = true;
            marker->anchoredPosition = Vector2{screen.x / unitScale, screen.y / unitScale};
        }
    }
    SetAlpha(markerFade, over ? 1.0f : 0.0f);
}

} // namespace bd
