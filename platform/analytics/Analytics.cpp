/*
 * Hands out the installed analytics SDK, or a fallback that discards events, so callers of sdk()
 * need no null check.
 */
#include "platform/analytics/Analytics.h"

namespace bd {
namespace {

class DroppingAnalytics final : public AnalyticsSdk {
public:
    void Initialize() override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    void DesignEvent(std::string_view) override {}
    void ProgressionEvent(ProgressionStatus, std::string_view, std::string_view) override {}
    void AdEvent(AdAction, AdType, std::string_view, std::string_view) override {}

private:
    bool initialized_ = false;
};

AnalyticsSdk* installed = nullptr;

} // namespace

AnalyticsSdk& Analytics::sdk()
{
    static DroppingAnalytics dropping;
    // Chosen afresh on each call; a reference kept from before an Install still points at the
    // earlier SDK.
    return installed != nullptr ? *installed : dropping;
}

void Analytics::Install(AnalyticsSdk* sdk)
{
    installed = sdk;
}

} // namespace bd
