/*
 * Builds the texts of analytics events and hands them to the object returned by Analytics::sdk().
 * Level and style reports are progression events under kLevel1 and differ in status and in the
 * text of the second level; ad reports differ in action, ad type and placement. Nothing is
 * remembered between calls, so the order of start and end reports is up to the caller.
 */
#include "services/G_Analytics.h"

#include <string>

#include "platform/analytics/Analytics.h"

namespace bd {
namespace {

constexpr std::string_view kLevel1 = "GamePlay";

// Copies by size, so the views need no terminating null and may be empty; reserving the sum first
// lets both appends fit without growing.
std::string Join(std::string_view first, std::string_view second)
{
    std::string text;
    text.reserve(first.size() + second.size());
    text.append(first).append(second);
    return text;
}

// Start, complete and fail reports of one level share this text: level 3 is "Day_3" in each.
std::string Day(int levelNo) { return "Day_" + std::to_string(levelNo); }

} // namespace

void G_Analytics::initialize() { Analytics::sdk().Initialize(); }

void G_Analytics::LogScreen(std::string_view screenName)
{
    Analytics::sdk().DesignEvent(Join("screenName:", screenName));
}

void G_Analytics::LogEvent(std::string_view eventCategory, std::string_view eventName)
{
    // The inner join adds the separator, so "Shop" and "Open" give "Shop:Open". Its temporary
    // string lives until the whole statement ends, which keeps the outer join's view valid.
    Analytics::sdk().DesignEvent(Join(Join(eventCategory, ":"), eventName));
}

void G_Analytics::LogLevelStart(int levelNo)
{
    Analytics::sdk().ProgressionEvent(ProgressionStatus::Start, kLevel1, Day(levelNo));
}

void G_Analytics::LogLevelComplete(int levelNo)
{
    Analytics::sdk().ProgressionEvent(ProgressionStatus::Complete, kLevel1, Day(levelNo));
}

void G_Analytics::LogLevelFail(int levelNo)
{
    Analytics::sdk().ProgressionEvent(ProgressionStatus::Fail, kLevel1, Day(levelNo));
}

void G_Analytics::LogStyleStartEvent(std::string_view style)
{
    Analytics::sdk().ProgressionEvent(ProgressionStatus::Start, kLevel1, Join("Style_Started_", style));
}

void G_Analytics::LogStyleEndEvent(std::string_view style)
{
    Analytics::sdk().ProgressionEvent(ProgressionStatus::Complete, kLevel1, Join("Style_Ended_", style));
}

void G_Analytics::LogOpenAppEvent(std::string_view scene)
{
    // Uses the same action and ad type as LogIntersitialEvent; just the placement text tells the
    // two apart.
    Analytics::sdk().AdEvent(AdAction::Show, AdType::Interstitial, scene, "OpenApp_AdShown");
}

void G_Analytics::LogIntersitialEvent(std::string_view scene)
{
    Analytics::sdk().AdEvent(AdAction::Show, AdType::Interstitial, scene, "AdShown");
}

void G_Analytics::rewardedAdShow(std::string_view scene, std::string_view adName)
{
    Analytics::sdk().AdEvent(AdAction::Show, AdType::RewardedVideo, scene, adName);
}

void G_Analytics::rewardedVideoFailed(std::string_view scene, std::string_view adName)
{
    Analytics::sdk().AdEvent(AdAction::FailedShow, AdType::RewardedVideo, scene, adName);
}

void G_Analytics::rewardGivenToUser(std::string_view scene, std::string_view adName)
{
    Analytics::sdk().AdEvent(AdAction::RewardReceived, AdType::RewardedVideo, scene, adName);
}

void G_Analytics::GameOver() { Analytics::sdk().EndSession(); }

} // namespace bd
