/*
 * Turns an ad format into a fixed name; a value outside the five enumerators falls through to "?".
 */
#include "platform/ads/AdFormat.h"

namespace bd {

std::string_view AdFormatName(AdFormat format)
{
    switch (format) {
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::Mrec: return "mrec";
    }
    return "?";
}

} // namespace bd
