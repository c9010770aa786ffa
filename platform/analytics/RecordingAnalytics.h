#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSdk.h"

namespace bd {

struct DesignEventRecord {
    std::string eventId;
    bool operator==(const DesignEventRecord&) const = default;
};

struct ProgressionEventRecord {
    ProgressionStatus status = ProgressionStatus::Start;
    std::string level1;
    std::string level2;
    bool operator==(const ProgressionEventRecord&) const = default;
};

struct AdEventRecord {
    AdAction action = AdAction::Show;
    AdType type = AdType::RewardedVideo;
    std::string networkName;
    std::string placement;
    bool operator==(const AdEventRecord&) const = default;
};

// Keeps every call for a test to assert on: per kind as plain structs, and all of
// them in order as one text per call ("initialise", "design GamePlay:Cash",
// "progression Start GamePlay Day_1", "ad Show RewardedVideo MainMenu Cash").
// Records events whether or not Initialize ran; the log shows which came first.
class RecordingAnalytics final : public AnalyticsSdk {
public:
    void Initialize() override;
    bool isInitialized() const override { return initializeCount_ > 0; }
    void DesignEvent(std::string_view eventId) override;
    void ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2) override;
    void AdEvent(AdAction action, AdType type, std::string_view networkName, std::string_view placement) override;

    int initializeCount() const { return initializeCount_; }
    const std::vector<DesignEventRecord>& designEvents() const { return design_; }
    const std::vector<ProgressionEventRecord>& progressionEvents() const { return progression_; }
    const std::vector<AdEventRecord>& adEvents() const { return ad_; }
    const std::vector<std::string>& log() const { return log_; }
    void Clear();

private:
    int initializeCount_ = 0;
    std::vector<DesignEventRecord> design_;
    std::vector<ProgressionEventRecord> progression_;
    std::vector<AdEventRecord> ad_;
    std::vector<std::string> log_;
};

} // namespace bd
