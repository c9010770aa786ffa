#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Button;
class GameObject;
class MovementSoundSwitch;

// The settings panel of the menu and of the shop: on/off toggles for sound effects
// ("Music"), background music ("Volume") and vibration, a home button and its open and
// close buttons. At every scene start it applies the stored settings to the scene's
// SoundManager sources (and writes them as on the very first time); while open it
// freezes the game (time scale 0) and shows the MREC. The scene builder sets the fields.
class SettingPopup final : public Component {
public:
    static constexpr float kHomeDelaySeconds = 0.25f;

    GameObject* SettingPanelPopup = nullptr;
    Button* SettingOpenButton = nullptr; // optional
    Button* SettingCloseButton = nullptr;
    Button* HomeButton = nullptr;
    Button* MusicButtonOn = nullptr;
    Button* MusicButtonOff = nullptr;
    Button* VolumeButtonOn = nullptr;
    Button* VolumeButtonOff = nullptr;
    Button* VibrationButtonOn = nullptr;
    Button* VibrationButtonOff = nullptr;
    MovementSoundSwitch* myCharacter = nullptr; // optional

    void Start() override;

    void MusicBtn();
    void VolumeBtn();
    void VibrationBtn();
    void HomeBtn();
    void settingPanelOpen();
    void settingPanelClose();

private:
    Routine waitingforSound();
    void ApplyStoredSettings();
    void SetEffectsAudible(bool audible);

    bool leavingHome_ = false; // Home was pressed: the scene goes after the click's sound
};

} // namespace bd
