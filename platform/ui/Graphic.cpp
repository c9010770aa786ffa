/*
 * Finds the RectTransform by a component lookup at the call, storing nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace bd {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

} // namespace bd
