#pragma once
#include <string_view>

namespace bd {

// The five kinds of ad unit. The first three cover the screen when shown; banners and
// medium rectangles are views placed at an anchor.
enum class AdFormat {
    AppOpen,
    Interstitial,
    Rewarded,
    Banner,
    Mrec,
};

inline constexpr int kAdFormatCount = 5;

// Lower-case name used in logs and recorded calls: "app-open", "interstitial",
// "rewarded", "banner", "mrec".
std::string_view AdFormatName(AdFormat format);

inline bool IsFullscreen(AdFormat format)
{
    return format == AdFormat::AppOpen || format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

} // namespace bd
