/*
 * Stores each event twice: as a struct in its kind's list and as text in one shared log, which
 * alone keeps the order across kinds. Initialize is counted and logged but gates nothing.
 */
#include "platform/analytics/RecordingAnalytics.h"

namespace bd {

void RecordingAnalytics::Initialize()
{
    ++initializeCount_;
    log_.emplace_back("initialise");
}

void RecordingAnalytics::DesignEvent(std::string_view eventId)
{
    design_.push_back(DesignEventRecord{std::string(eventId)});
    log_.push_back("design " + std::string(eventId));
}

void RecordingAnalytics::ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2)
{
    progression_.push_back(ProgressionEventRecord{status, std::string(level1), std::string(level2)});
    // Joined by single spaces without quoting, so an empty level2 leaves a trailing space:
    // "progression Start GamePlay ".
    log_.push_back("progression " + std::string(ProgressionStatusName(status)) + " " + std::string(level1) + " " +
                   std::string(level2));
}

void RecordingAnalytics::AdEvent(AdAction action, AdType type, std::string_view networkName,
                                 std::string_view placement)
{
    ad_.push_back(AdEventRecord{action, type, std::string(networkName), std::string(placement)});
    log_.push_back("ad " + std::string(AdActionName(action)) + " " + std::string(AdTypeName(type)) + " " +
                   std::string(networkName) + " " + std::string(placement));
}

void RecordingAnalytics::Clear()
{
    // Zeroing the count also turns isInitialized() false again.
    initializeCount_ = 0;
    design_.clear();
    progression_.clear();
    ad_.clear();
    log_.clear();
}

} // namespace bd
