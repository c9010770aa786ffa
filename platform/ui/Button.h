#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/ClickEvent.h"

namespace bd {

class Graphic;

// A clickable element: the EventSystem clicks it when a pointer goes down and up on it,
// and scripts and tests click it with Press(). It is hit through any raycast-target
// graphic on its object or below it (its label, its image). The tints tell the renderer
// how to colour its target graphic: normal, pressed while a pointer holds it, disabled
// when it or a CanvasGroup above it is not interactable.
class Button : public Component {
public:
    bool interactable = true;
    ClickEvent onClick;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The graphic the tints apply to; the factory points it at the button's image.
    Graphic* targetGraphic = nullptr;

    // Its own flag, and every enabled CanvasGroup above it allows interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressCount_ > 0; }
    Color currentTint() const;

    // What a full click does: selects the button and calls the listeners. Does nothing
    // and returns false when the button is inactive, disabled or not interactable.
    bool Press();

    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class EventSystem;
    int pressCount_ = 0; // pointers holding it down
};

} // namespace bd
