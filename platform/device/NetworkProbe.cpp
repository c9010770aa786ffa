/*
 * Reads the machine's interface list once per probe and reduces it to a single answer, keeping
 * nothing between calls. Each entry is tested by its flags, then by its address, and the name
 * prefix decides its kind only after both tests pass. A null result of any name lookup is replaced
 * by an empty string, which matches no carrier prefix.
 */
#include "platform/device/NetworkProbe.h"

#include <cstdint>
#include <string_view>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace bd {
namespace {

bool isRoutable(const sockaddr* address)
{
    if (address == nullptr) {
        return false;
    }
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const std::uint32_t host = ntohl(v4->sin_addr.s_addr);
        const bool linkLocal = (host & 0xffff0000u) == 0xa9fe0000u; // 169.254/16
        return host != 0 && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) &&
               !IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr);
    }
    return false;
}

bool isCarrierInterface(std::string_view name)
{
    return name.starts_with("wwan") || name.starts_with("rmnet") || name.starts_with("ppp");
}

} // namespace

std::string_view NetworkReachabilityName(NetworkReachability reachability)
{
    switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "?";
}

NetworkReachability NetworkProbe::ProbeMachine()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        return NetworkReachability::NotReachable;
    }
    NetworkReachability best = NetworkReachability::NotReachable;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        const bool usable = (flags & IFF_UP) != 0 && (flags & IFF_RUNNING) != 0 && (flags & IFF_LOOPBACK) == 0;
        if (!usable || !isRoutable(entry->ifa_addr)) {
            continue;
        }
        // A carrier match is only provisional, so the walk goes on: rmnet0 followed by wlan0 ends
        // as local area network. The break in the other branch keeps a later carrier entry from
        // overwriting that answer.
        if (isCarrierInterface(entry->ifa_name != nullptr ? entry->ifa_name : "")) {
            best = NetworkReachability::ReachableViaCarrierDataNetwork;
        } else {
            best = NetworkReachability::ReachableViaLocalAreaNetwork;
            break;
        }
    }
    // Both ways out of the loop pass here, and the entries and their names must not be read after
    // this call.
    freeifaddrs(interfaces);
    return best;
}

} // namespace bd
