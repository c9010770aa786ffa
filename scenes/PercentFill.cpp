#include "scenes/PercentFill.h"

#include <algorithm>
#include <charconv>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

void PercentFill::LateUpdate()
{
    if (source == nullptr || bar == nullptr || source->text == shown_) {
        return;
    }
    shown_ = source->text; // "100%" at most: kept in the string's own buffer, no allocation
    int percent = 0;
    const char* begin = shown_.data();
    const auto [end, error] = std::from_chars(begin, begin + shown_.size(), percent);
    if (error == std::errc{} && end != begin) {
        bar->setFillAmount(static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f);
    }
}

} // namespace bd
