#pragma once
#include <string_view>

namespace bd {

// How the device reaches the internet, if at all.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

std::string_view NetworkReachabilityName(NetworkReachability reachability);

} // namespace bd
