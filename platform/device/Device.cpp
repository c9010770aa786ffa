/*
 * Keeps the device settings in one process-wide state object that the static methods read and
 * write without locking. Reachability is settled by the first source that has an answer, and the
 * machine probe comes last with its result cached. Links pass the scheme filter before they reach
 * an opener, and a quit is merely recorded as a flag until something reads or clears it.
 */
#include "platform/device/Device.h"

#include <chrono>
#include <string>

#include "platform/device/NetworkProbe.h"
#include "platform/device/UrlSchemeFilter.h"
#include "platform/engine/Log.h"

namespace bd {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr auto kProbeInterval = std::chrono::seconds(1);

struct DeviceState {
    bool simulatedOffline = false;
    std::optional<NetworkReachability> fixedReachability;
    NetworkReachability probed = NetworkReachability::NotReachable;
    // Empty until the first probe, which forces that probe and keeps the initial `probed` value
    // from being returned as an answer.
    std::optional<SteadyClock::time_point> probedAt;
    UrlOpener* opener = nullptr;
    bool quitRequested = false;
    SleepTimeout sleepTimeout = SleepTimeout::SystemSetting;
};

DeviceState& state()
{
    static DeviceState device;
    return device;
}

// Keeps a refused URL readable in one log line whatever it holds.
std::string Printable(std::string_view url)
{
    constexpr std::size_t kMaxShown = 200;
    std::string shown;
    for (char c : url.substr(0, kMaxShown)) {
        // Without the unsigned conversion, bytes from 0x80 up could be negative where char is
        // signed, and the test below would replace them with '?'.
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    if (url.size() > kMaxShown) {
        shown += "...";
    }
    return shown;
}

} // namespace

NetworkReachability Device::internetReachability()
{
    DeviceState& device = state();
    if (device.simulatedOffline) {
        return NetworkReachability::NotReachable;
    }
    if (device.fixedReachability) {
        return *device.fixedReachability;
    }
    const SteadyClock::time_point now = SteadyClock::now();
    // With a probe at 10.0 s, a call at 10.9 s reuses its result and one at 11.0 s probes again.
    // The steady clock keeps this interval unaffected by changes to the system time.
    if (!device.probedAt || now - *device.probedAt >= kProbeInterval) {
        device.probed = NetworkProbe::ProbeMachine();
        device.probedAt = now;
    }
    return device.probed;
}

void Device::SetSimulatedOffline(bool offline) { state().simulatedOffline = offline; }
bool Device::simulatedOffline() { return state().simulatedOffline; }

void Device::SetFixedReachability(std::optional<NetworkReachability> reachability)
{
    state().fixedReachability = reachability;
}

bool Device::OpenURL(std::string_view url)
{
    if (!UrlSchemeFilter::Allows(url)) {
        Debug::LogWarning("Device: not opening \"" + Printable(url) +
                          "\": only http://, https:// and market:// links without spaces or control characters are opened");
        return false;
    }
    UrlOpener* opener = state().opener;
    // With no opener installed the link goes to the recorder; either way the caller gets that
    // opener's own result.
    return opener != nullptr ? opener->Open(std::string(url)) : urlRecorder().Open(std::string(url));
}

void Device::SetUrlOpener(UrlOpener* opener) { state().opener = opener; }

RecordingUrlOpener& Device::urlRecorder()
{
    static RecordingUrlOpener recorder;
    return recorder;
}

// The request stays set until ClearQuitRequest, however often it is read.
void Device::Quit() { state().quitRequested = true; }
bool Device::quitRequested() { return state().quitRequested; }
void Device::ClearQuitRequest() { state().quitRequested = false; }

void Device::SetSleepTimeout(SleepTimeout timeout) { state().sleepTimeout = timeout; }
SleepTimeout Device::sleepTimeout() { return state().sleepTimeout; }

} // namespace bd
