#pragma once
#include <string_view>

namespace bd {

// The game's analytics facade: each operation turns one kind of report into exactly
// one call to the analytics SDK, its texts joined by plain concatenation (no spaces,
// no escaping, case kept: "Gameplay" and "GamePlay" are different categories).
// Class-wide and stateless; called by the shop, working area, register and menus.
class G_Analytics {
public:
    G_Analytics() = delete;

    static void initialize();

    // Design events.
    static void LogScreen(std::string_view screenName);
    static void LogEvent(std::string_view eventCategory, std::string_view eventName);

    // Progression events, first level "GamePlay".
    static void LogLevelStart(int levelNo);
    static void LogLevelComplete(int levelNo);
    static void LogLevelFail(int levelNo);
    static void LogStyleStartEvent(std::string_view style);
    static void LogStyleEndEvent(std::string_view style);

    // Ad events: `scene` fills the network-name field, the rest the placement.
    static void LogOpenAppEvent(std::string_view scene);
    static void LogIntersitialEvent(std::string_view scene);
    static void rewardedAdShow(std::string_view scene, std::string_view adName);
    static void rewardedVideoFailed(std::string_view scene, std::string_view adName);
    static void rewardGivenToUser(std::string_view scene, std::string_view adName);

    // Tells the service that play has ended.
    static void GameOver();
};

} // namespace bd
