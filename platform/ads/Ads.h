#pragma once

#include "platform/ads/AdsSdk.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace bd {

// The process-wide ads SDK. Until something else is installed it is the simulated
// network, which the command line tunes and the window draws. Install does not take
// ownership: the installed SDK must outlive its use; Install(nullptr) goes back to the
// simulated network. Main thread only.
class Ads {
public:
    static AdsSdk& sdk();
    static void Install(AdsSdk* sdk);
    static SimulatedAdNetwork& simulatedNetwork();
};

} // namespace bd
