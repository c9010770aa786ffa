/*
 * Keeps the player's sound, vibration and mouse settings in PlayerPrefs and applies them to the
 * sound sources, the player controller and the popup's buttons. Start wires the buttons, then
 * loads the stored settings or writes the first defaults. Each toggle handler flips the stored
 * value first and then applies the result. Opening the panel takes the screen through
 * GameManager::ForUI and stops game time; closing it or going home must undo both.
 */
#include "frontend/SettingPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/PrefKeys.h"
#include "base/SceneTable.h"
#include "frontend/GameManager.h"
#include "frontend/Loading.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/Haptics.h"
#include "platform/kits/MovementSoundSwitch.h"
#include "platform/kits/Tween.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "services/ServiceCalls.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

// Skips a button the scene lacks. The listener keeps a plain pointer to the popup, so the popup
// must live as long as the button can be clicked.
void Wire(Button* button, SettingPopup* popup, void (SettingPopup::*handler)())
{
    if (button != nullptr) {
        button->onClick.AddListener([popup, handler] { (popup->*handler)(); });
    }
}

// The two buttons are the faces of one toggle: the one matching the state is active and the other
// is hidden.
void ShowFace(Button* on, Button* off, bool isOn)
{
    if (on != nullptr) {
        on->gameObject().SetActive(isOn);
    }
    if (off != nullptr) {
        off->gameObject().SetActive(!isOn);
    }
}

void SetVolume(AudioSource* source, bool audible)
{
    if (source != nullptr) {
        source->setVolume(audible ? 1.0f : 0.0f);
    }
}

bool IsOn(std::string_view key) { return PlayerPrefs::GetInt(key) == PrefKeys::kFlagOn; }

// Switches a stored on/off setting over and returns its new state.
bool FlipSetting(std::string_view key)
{
    // Anything other than kFlagOn counts as off, so flipping a damaged value turns the setting on.
    const bool on = !IsOn(key);
    PlayerPrefs::SetInt(key, on ? PrefKeys::kFlagOn : 0);
    return on;
}

// The background music as the "Volume" setting wants it: in the shop its ambience
// replaces the main music.
void SetMusicAudible(bool audible)
{
    SoundManager* sound = SoundManager::instance;
    if (sound == nullptr) {
        return;
    }
    if (audible) {
        if (sound->isInsideShop) {
            SetVolume(sound->BGSourceMain, false);
            SetVolume(sound->BGSourceShop, true);
        } else {
            SetVolume(sound->BGSourceMain, true);
        }
    } else {
        SetVolume(sound->BGSourceMain, false);
        // Outside the shop, BGSourceShop is left alone whether music goes on or off.
        if (sound->isInsideShop) {
            SetVolume(sound->BGSourceShop, false);
        }
    }
}

} // namespace

void SettingPopup::Start()
{
    // Both faces call the same handler, because it flips the stored value instead of setting the
    // one its button stands for.
    Wire(MusicButtonOn, this, &SettingPopup::MusicBtn);
    Wire(MusicButtonOff, this, &SettingPopup::MusicBtn);
    Wire(VolumeButtonOn, this, &SettingPopup::VolumeBtn);
    Wire(VolumeButtonOff, this, &SettingPopup::VolumeBtn);
    Wire(VibrationButtonOn, this, &SettingPopup::VibrationBtn);
    Wire(VibrationButtonOff, this, &SettingPopup::VibrationBtn);
    Wire(InvertYButtonOn, this, &SettingPopup::InvertYBtn);
    Wire(InvertYButtonOff, this, &SettingPopup::InvertYBtn);
    if (MouseSlowerButton != nullptr) {
        MouseSlowerButton->onClick.AddListener([this] { MouseSpeedBtn(-1); });
    }
    if (MouseFasterButton != nullptr) {
        MouseFasterButton->onClick.AddListener([this] { MouseSpeedBtn(1); });
    }
    Wire(HomeButton, this, &SettingPopup::HomeBtn);
    Wire(SettingOpenButton, this, &SettingPopup::settingPanelOpen);
    Wire(SettingCloseButton, this, &SettingPopup::settingPanelClose);

    if (IsOn(PrefKeys::SettingsSetUpDone)) {
        ApplyStoredSettings();
    } else {
        // First start of the game: everything on; the toggle faces stay as the scene set them.
        PlayerPrefs::SetInt(PrefKeys::SettingsSetUpDone, PrefKeys::kFlagOn);
        PlayerPrefs::SetInt(PrefKeys::SoundEffects, PrefKeys::kFlagOn);
        PlayerPrefs::SetInt(PrefKeys::BackgroundMusic, PrefKeys::kFlagOn);
        PlayerPrefs::SetInt(PrefKeys::Vibration, PrefKeys::kFlagOn);
        if (SoundManager* sound = SoundManager::instance) {
            SetVolume(sound->effectSource, true);
            SetVolume(sound->loopSource, true);
            SetVolume(sound->BGSourceMain, true);
        }
    }
    // Needed on both paths: the defaults above include no mouse speed, and StoredMouseSpeed fills
    // one in.
    ApplyMouseSettings();
    GameManager::Instance().ForUI = false;
}

float SettingPopup::StoredMouseSpeed()
{
    const float stored = PlayerPrefs::GetFloat(PrefKeys::MouseSensitivity);
    // The negated test also catches NaN, which fails every comparison and would pass through
    // std::clamp unchanged.
    if (!(stored > 0.0f)) {
        return 1.0f; // never set (or a damaged value): a new player's speed
    }
    return std::clamp(stored, FirstPersonController::kMinMouseSensitivity, FirstPersonController::kMaxMouseSensitivity);
}

// Rereads the store and brings the controller, the toggle face, the label and the step buttons
// into line with it, so callers must write the new value before calling.
void SettingPopup::ApplyMouseSettings()
{
    const float speed = StoredMouseSpeed();
    const bool invert = IsOn(PrefKeys::InvertMouseY);
    if (mouseLook != nullptr) {
        mouseLook->mouseSensitivity = speed;
        mouseLook->invertMouseY = invert;
    }
    ShowFace(InvertYButtonOn, InvertYButtonOff, invert);
    if (MouseSpeedText != nullptr) {
        char label[16];
        // %g drops trailing zeros, so 1.0 reads "1x" and 1.5 reads "1.5x".
        std::snprintf(label, sizeof label, "%gx", static_cast<double>(speed));
        MouseSpeedText->text = label;
    }
    const float slowest = kMouseSpeeds[0];
    const float fastest = kMouseSpeeds[std::size(kMouseSpeeds) - 1];
    if (MouseSlowerButton != nullptr) {
        // Comparing with the first and last entries relies on kMouseSpeeds being in rising order.
        MouseSlowerButton->interactable = speed > slowest;
    }
    if (MouseFasterButton != nullptr) {
        MouseFasterButton->interactable = speed < fastest;
    }
}

void SettingPopup::InvertYBtn()
{
    services::PlayButtonClick();
    FlipSetting(PrefKeys::InvertMouseY);
    ApplyMouseSettings();
}

void SettingPopup::MouseSpeedBtn(int step)
{
    services::PlayButtonClick();
    const float speed = StoredMouseSpeed();
    // The nearest step to the stored speed, then one along.
    std::size_t at = 0;
    // The stored speed may lie between steps. With steps 0.5, 1 and 1.5, say, a stored 1.2 is
    // nearest to 1, and a step of +1 then gives 1.5. On a tie the earlier entry stays.
    for (std::size_t i = 0; i < std::size(kMouseSpeeds); ++i) {
        if (std::fabs(kMouseSpeeds[i] - speed) < std::fabs(kMouseSpeeds[at] - speed)) {
            at = i;
        }
    }
    // The index becomes an int before the step is added; an unsigned 0 plus -1 would wrap round to
    // a huge number instead of clamping to 0.
    const int next = std::clamp(static_cast<int>(at) + step, 0, static_cast<int>(std::size(kMouseSpeeds)) - 1);
    PlayerPrefs::SetFloat(PrefKeys::MouseSensitivity, kMouseSpeeds[next]);
    ApplyMouseSettings();
}

void SettingPopup::ApplyStoredSettings()
{
    const bool effects = IsOn(PrefKeys::SoundEffects);
    SetEffectsAudible(effects);
    ShowFace(MusicButtonOn, MusicButtonOff, effects);

    const bool music = IsOn(PrefKeys::BackgroundMusic);
    SetMusicAudible(music);
    ShowFace(VolumeButtonOn, VolumeButtonOff, music);

    ShowFace(VibrationButtonOn, VibrationButtonOff, IsOn(PrefKeys::Vibration));
}

// One setting covers three things: single effects, the looping sound and the character's movement
// sounds.
void SettingPopup::SetEffectsAudible(bool audible)
{
    if (SoundManager* sound = SoundManager::instance) {
        SetVolume(sound->effectSource, audible);
        SetVolume(sound->loopSource, audible);
    }
    if (myCharacter != nullptr) {
        myCharacter->SetMovementSoundsEnabled(audible);
    }
}

void SettingPopup::settingPanelOpen()
{
    GameManager& game = GameManager::Instance();
    // On the way home the scene is about to go: opening now would freeze the next one.
    if (game.ForUI || leavingHome_) {
        return;
    }
    if (SettingPanelPopup != nullptr) {
        SettingPanelPopup->SetActive(true);
    }
    services::PlayButtonClick();
    if (SoundManager* sound = SoundManager::instance) {
        // Only muted, so closing the panel can bring it back by volume alone.
        SetVolume(sound->loopSource, false); // the tool's buzz pauses with the game
    }
    game.ForUI = true;
    if (AdsManager* ads = services::Ads()) {
        ads->ShowMREC();
    }
    Time::SetTimeScale(0.0f);
}

void SettingPopup::settingPanelClose()
{
    services::PlayButtonClick();
    if (SoundManager* sound = SoundManager::instance) {
        // Read from the store again, since MusicBtn may have flipped the setting while the panel
        // was open.
        SetVolume(sound->loopSource, IsOn(PrefKeys::SoundEffects));
    }
    GameManager::Instance().ForUI = false;
    if (AdsManager* ads = services::Ads()) {
        ads->HideMREC();
    }
    if (SettingPanelPopup != nullptr) {
        SettingPanelPopup->SetActive(false);
    }
    Time::SetTimeScale(1.0f);
}

// The names mislead: this button switches the sound effects, while VolumeBtn switches the
// background music.
void SettingPopup::MusicBtn()
{
    services::PlayButtonClick();
    const bool on = FlipSetting(PrefKeys::SoundEffects);
    SetEffectsAudible(on);
    ShowFace(MusicButtonOn, MusicButtonOff, on);
}

void SettingPopup::VolumeBtn()
{
    services::PlayButtonClick();
    const bool on = FlipSetting(PrefKeys::BackgroundMusic);
    SetMusicAudible(on);
    ShowFace(VolumeButtonOn, VolumeButtonOff, on);
}

void SettingPopup::VibrationBtn()
{
    services::PlayButtonClick();
    const bool on = FlipSetting(PrefKeys::Vibration);
    if (on) {
        Haptics::Play(HapticPattern::Selection); // a sample of what was switched on
    }
    ShowFace(VibrationButtonOn, VibrationButtonOff, on);
}

void SettingPopup::HomeBtn()
{
    services::PlayButtonClick();
    // Must come before the coroutine: WaitForSeconds counts game time, so at scale 0 the wait
    // would never end.
    Time::SetTimeScale(1.0f);
    GameManager::Instance().ForUI = false;
    // ForUI has just been released, so during the wait this flag alone keeps settingPanelOpen from
    // stopping time again.
    leavingHome_ = true;
    StartCoroutine(waitingforSound());
}

Routine SettingPopup::waitingforSound()
{
    // Lets the click be heard before the scene goes.
    co_await WaitForSeconds{kHomeDelaySeconds};
    GameManager::Instance().ForUI = false;
    Tween::CancelAll();
    // Going home counts as a loading pass too, so it can be the one that brings an ad.
    Loading::LoadingScene(SceneTable::MainMenu.buildIndex);
}

} // namespace bd
