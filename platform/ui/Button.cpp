/*
 * Decides whether a button may be used, which tint it shows and what a scripted click does. The
 * tint and Press() both rest on IsInteractable(), while disabling or destroying the button makes
 * the event systems let go of it.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace bd {

bool Button::IsInteractable() const
{
    if (!interactable) {
        return false;
    }
    // Starts at the button's own object, so a CanvasGroup beside it counts too.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
        if (const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
            group != nullptr && group->enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

Color Button::currentTint() const
{
    if (!IsInteractable()) {
        return disabledColor;
    }
    return isPressed() ? pressedColor : normalColor;
}

bool Button::Press()
{
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return false;
    }
    if (EventSystem* events = EventSystem::current) {
        events->SetSelectedGameObject(&gameObject());
    }
    onClick.Invoke();
    return true;
}

void Button::OnDisable() { EventSystem::ForgetButton(*this, false); }

void Button::OnDestroy() { EventSystem::ForgetButton(*this, true); }

} // namespace bd
