#pragma once
#include "platform/engine/Component.h"
#include "platform/math/Color.h"

namespace bd {

class RectTransform;

// Something drawn on a canvas: the base of Image and Text. It owns its colour and
// whether it takes part in hit-testing; a raycast target on top of a button hides the
// button from the pointer (that is how a popup blocks the menu behind it). The GL
// backend draws it over the rect of the RectTransform on the same object.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

} // namespace bd
