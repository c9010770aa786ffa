/*
 * Fits a camera's viewport to a UI frame every late update and points it at a target, turning the
 * camera off while anything it needs is missing or hidden.
 */
#include "scenes/grooming/ReferenceInset.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace bd {

void ReferenceInset::LateUpdate()
{
    if (camera == nullptr) {
        return;
    }
    const bool shown = frame != nullptr && aim != nullptr && closeUp != nullptr && closeUp->activeInHierarchy() &&
                       frame->gameObject().activeInHierarchy() && (controls == nullptr || controls->alpha > 0.5f) &&
                       Screen::width() > 0 && Screen::height() > 0;
    camera->setEnabled(shown);
    if (!shown) {
        return;
    }
    const Rect box = frame->ComputeFrame().screenRect();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    // The viewport is in fractions of the screen: a 480 pixel wide box on a 1920 pixel screen
    // becomes 0.25.
    camera->rect = {box.xMin() / width, box.yMin() / height, box.width / width, box.height / height};
    const Vector3 centre = aim->position();
    // With yaw at 180 the backward offset turns round to the target's +z side in world space.
    transform().setPosition(centre + Quaternion::Euler(pitch, yaw, 0.0f) * Vector3{0.0f, 0.0f, -1.0f} * distance);
    transform().LookAt(centre, Vector3::up());
}

} // namespace bd
