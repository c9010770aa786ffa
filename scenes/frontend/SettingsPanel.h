#pragma once
#include "frontend/SettingPopup.h"
#include "platform/engine/Scene.h"

namespace bd {

class Button;

// Places the settings popup, as the menu and the shop carry it: its own canvas at
// `sortingOrder`, the "SettingPopup" object with the component, and the hidden
// "SettingPanelPopup" with the three toggles (on faces showing), the close button and
// the home button. `openButton` (may be null) is the screen's own settings button.
SettingPopup& AddSettingsPanel(Scene& scene, Button* openButton, int sortingOrder = 10);

} // namespace bd
