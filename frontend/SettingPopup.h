#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace bd {

class Button;
class FirstPersonController;
class GameObject;
class MovementSoundSwitch;
class Text;

// The settings panel of the menu and of the shop: on/off toggles for sound effects
// ("Music"), background music ("Volume") and vibration, the mouse look's speed and
// invert-Y (a desktop player's), a home button and its open and close buttons. At every scene start it applies the stored settings to the scene's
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
    Button* InvertYButtonOn = nullptr;
    Button* InvertYButtonOff = nullptr;
    Button* MouseSlowerButton = nullptr;
    Button* MouseFasterButton = nullptr;
    Text* MouseSpeedText = nullptr;
    FirstPersonController* mouseLook = nullptr; // optional: the shop's player

    // The speeds the two buttons step through; 1 is a new player's.
    static constexpr float kMouseSpeeds[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
    static float StoredMouseSpeed();

    void Start() override;

    void MusicBtn();
    void VolumeBtn();
    void VibrationBtn();
    void InvertYBtn();
    void MouseSpeedBtn(int step);
    void HomeBtn();
    void settingPanelOpen();
    void settingPanelClose();

private:
    Routine waitingforSound();
    void ApplyStoredSettings();
    void SetEffectsAudible(bool audible);
    void ApplyMouseSettings();

    bool leavingHome_ = false; // Home was pressed: the scene goes after the click's sound
};

} // namespace bd
