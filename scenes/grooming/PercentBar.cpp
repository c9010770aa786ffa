/*
 * Drops the percentage's fraction before filling the bar, so 99.9 shows as 0.99.
 */
#include "scenes/grooming/PercentBar.h"

#include <algorithm>

#include "platform/ui/Image.h"

namespace bd {

void PercentBar::Show(float percentage) const
{
    bar_->setFillAmount(std::clamp(static_cast<float>(static_cast<int>(percentage)), 0.0f, 100.0f) / 100.0f);
}

} // namespace bd
