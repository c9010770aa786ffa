#pragma once
#include "platform/engine/Scene.h"

namespace bd {

// The shop's keyboard and controller shortcuts for the buttons on screen: Escape (and
// the controller's start button) closes the top popup or, with none open, opens the
// settings; Enter and Space press the guide's NEXT / GOT IT; at the register Enter is OK
// and the card terminal types from the digit keys, "." and Backspace. Built last, once
// every button of the shop exists.
void AddShopKeys(Scene& scene);

} // namespace bd
