#include "platform/ads/Ads.h"

namespace bd {
namespace {

AdsSdk* installed = nullptr;

} // namespace

SimulatedAdNetwork& Ads::simulatedNetwork()
{
    static SimulatedAdNetwork network;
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
