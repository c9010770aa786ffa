#pragma once
#include "platform/engine/Scene.h"

namespace bd {

class Button;
class GameplayController;

// The shop day's screens, wired to its controller as a designer would: the HUD (cash,
// day, today's quota, the settings button, the watch-ad-for-cash button and the floating
// walking stick), the daily
// objective popup, the cash offer with its three result popups, the end-of-day screen
// with its double-cash, home and next-day buttons, and the "Ad in 5" countdown.
// Returns the HUD's settings button for the settings popup to open.
Button& AddShopDayScreens(Scene& scene, GameplayController& day);

} // namespace bd
