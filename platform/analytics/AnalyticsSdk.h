#pragma once
#include <string_view>

#include "platform/analytics/AnalyticsEventTypes.h"

namespace bd {

// The analytics service as the game's analytics facade sees it: start-up and three
// kinds of fire-and-forget event. Nothing comes back. Events sent before Initialize
// are the implementation's business (the file sink keeps them until it starts).
// Implemented by the NDJSON file sink and the test recorder; main thread only.
class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;

    virtual void Initialize() = 0;
    virtual bool isInitialized() const = 0;
    virtual void DesignEvent(std::string_view eventId) = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2) = 0;
    virtual void AdEvent(AdAction action, AdType type, std::string_view networkName, std::string_view placement) = 0;
    // Play has ended. The game never sends it today; sinks that need no goodbye keep the
    // default.
    virtual void EndSession() {}
};

} // namespace bd
