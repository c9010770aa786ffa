#pragma once
#include <string_view>

namespace bd {

// The fields of the analytics service's progression and ad events. Their names are
// the texts written to the event log ("Start", "RewardedVideo", ...).
enum class ProgressionStatus { Start, Complete, Fail };
enum class AdAction { Show, FailedShow, RewardReceived };
enum class AdType { RewardedVideo, Interstitial };

std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view AdActionName(AdAction action);
std::string_view AdTypeName(AdType type);

} // namespace bd
