#pragma once
#include <optional>
#include <string_view>

#include "platform/device/NetworkReachability.h"
#include "platform/device/RecordingUrlOpener.h"
#include "platform/device/UrlOpener.h"

namespace bd {

// Whether the screen may dim and lock while the game runs.
enum class SleepTimeout {
    SystemSetting,
    NeverSleep,
};

// The phone-like services around the game: network reachability, opening a link,
// quitting and keeping the screen awake. Game code calls it; the main loop reads the
// quit request and the window reads the sleep timeout. URLs go to the installed
// opener, by default a recorder, so tests and headless runs never start a browser; the
// windowed player installs a SystemUrlOpener. Main thread only.
class Device {
public:
    // The simulated offline switch wins, then a fixed answer, then the machine's own
    // state (probed at most once per second of real time).
    static NetworkReachability internetReachability();
    static bool isOnline() { return internetReachability() != NetworkReachability::NotReachable; }
    // --offline, the script player and the offline key.
    static void SetSimulatedOffline(bool offline);
    static bool simulatedOffline();
    // Pins the answer without probing the machine (tests, reproducible headless runs);
    // nullopt goes back to probing.
    static void SetFixedReachability(std::optional<NetworkReachability> reachability);

    // Opens http, https and market links through the opener; anything else is refused
    // with a log line. False when refused or the opener failed.
    static bool OpenURL(std::string_view url);
    // Not owned; nullptr goes back to the built-in recorder.
    static void SetUrlOpener(UrlOpener* opener);
    static RecordingUrlOpener& urlRecorder();

    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();

    static void SetSleepTimeout(SleepTimeout timeout);
    static SleepTimeout sleepTimeout();
};

} // namespace bd
