/*
 * Hands out the installed ads SDK, or a simulated network built on first use.
 */
#include "platform/ads/Ads.h"

#include "platform/device/Device.h"

namespace bd {
namespace {

AdsSdk* installed = nullptr;

} // namespace

SimulatedAdNetwork& Ads::simulatedNetwork()
{
    // The lambda runs once, so the reachability function is set before any caller sees the
    // network.
    static SimulatedAdNetwork& network = []() -> SimulatedAdNetwork& {
        static SimulatedAdNetwork made;
        made.setReachability([] { return Device::isOnline(); });
        return made;
    }();
    return network;
}

AdsSdk& Ads::sdk()
{
    return installed != nullptr ? *installed : simulatedNetwork();
}

void Ads::Install(AdsSdk* sdk)
{
    installed = sdk;
}

} // namespace bd
