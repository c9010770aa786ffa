/*
 * Keeps one entry per holder address, with the newest holder at the back.
 */
#include "platform/input/ScreenCover.h"

#include <algorithm>

namespace bd {

void ScreenCover::Raise(const void* holder, std::string_view what)
{
    for (Holder& h : holders_) {
        if (h.holder == holder) {
            // A repeated raise changes the text but not the holder's place.
            h.what = what;
            return;
        }
    }
    // Only the view is stored, so its text must stay alive until Lower.
    holders_.push_back(Holder{holder, what});
}

void ScreenCover::Lower(const void* holder)
{
    std::erase_if(holders_, [holder](const Holder& h) { return h.holder == holder; });
}

} // namespace bd
