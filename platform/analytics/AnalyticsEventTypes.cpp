/*
 * Maps the event enums to fixed texts; these are string literals, so the returned views stay valid
 * for the whole run.
 */
#include "platform/analytics/AnalyticsEventTypes.h"

namespace bd {

std::string_view ProgressionStatusName(ProgressionStatus status)
{
    switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enum, such as a cast integer, since each enumerator
    // returns above.
    return "?";
}

std::string_view AdActionName(AdAction action)
{
    switch (action) {
    case AdAction::Show: return "Show";
    case AdAction::FailedShow: return "FailedShow";
    case AdAction::RewardReceived: return "RewardReceived";
    }
    return "?";
}

std::string_view AdTypeName(AdType type)
{
    switch (type) {
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Interstitial: return "Interstitial";
    }
    return "?";
}

} // namespace bd
