/*
 * Derives the text from the bar's current fill in LateUpdate, after that frame's Update calls have
 * moved it.
 */
#include "scenes/frontend/FillPercentLabel.h"

#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

void FillPercentLabel::LateUpdate()
{
    if (bar == nullptr || label == nullptr) {
        return;
    }
    // The cast truncates, so the addend lifts products just under a whole number: 41.9995 gives
    // 42, not 41.
    const int percent = static_cast<int>(bar->fillAmount() * 100.0f + 1e-3f);
    if (percent != shown_) {
        shown_ = percent;
        label->text = std::to_string(percent) + "%";
    }
}

} // namespace bd
