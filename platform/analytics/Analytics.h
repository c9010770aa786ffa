#pragma once

#include "platform/analytics/AnalyticsSdk.h"

namespace bd {

// The process-wide analytics SDK. Until the app installs one (the NDJSON file sink in
// the user's data folder) events are dropped. Install does not take ownership; the
// installed SDK must outlive its use, Install(nullptr) goes back to dropping. Main
// thread only.
class Analytics {
public:
    static AnalyticsSdk& sdk();
    static void Install(AnalyticsSdk* sdk);
};

} // namespace bd
