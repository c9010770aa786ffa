#pragma once

#include "platform/device/NetworkReachability.h"

namespace bd {

// Asks the machine whether any network could carry traffic: an interface that is up
// and running, not loopback, with a routable IPv4 or IPv6 address (link-local ones do
// not count). Mobile-data interfaces (wwan*, rmnet*, ppp*) answer carrier data; any
// other one wins as local area network. Costs one getifaddrs call; Device caches it.
class NetworkProbe {
public:
    static NetworkReachability ProbeMachine();
};

} // namespace bd
