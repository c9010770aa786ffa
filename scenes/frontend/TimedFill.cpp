/*
 * Adds each frame's share of the duration to the bar's current fill, stopping at full.
 */
#include "scenes/frontend/TimedFill.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace bd {

void TimedFill::Update()
{
    // A zero or negative duration leaves the bar untouched and avoids dividing by zero.
    if (bar != nullptr && seconds > 0.0f) {
        bar->setFillAmount(std::min(1.0f, bar->fillAmount() + Time::deltaTime() / seconds));
    }
}

} // namespace bd
