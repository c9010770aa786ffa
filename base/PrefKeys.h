#pragma once

#include <string_view>

namespace bd {

// Every key the game keeps in the preference store (PlayerPrefs). Each constant is named
// for what it means; its text is the key saved games already hold, so it never changes.
// Keys are case-sensitive and a key never written reads 0, which is the "not yet / off"
// state of every flag here.
// Flags are ints and readers test one exact value; anything else means "no".
struct PrefKeys {
    // float: the player's total cash in dollars, rounded to whole cents; only the Wallet writes it.
    static constexpr std::string_view Cash = "Cash";
    // int: the working day to be played, 1-based; 1 after the first menu start, +1 after each regular day.
    static constexpr std::string_view Day = "Day";
    // int: 1 = the first-day tutorial is over (finished or skipped); otherwise today is the tutorial day.
    static constexpr std::string_view Tutorial = "Tutorial";
    // int: 1 = the first-run progress set-up ("Day" = 1) has been done.
    static constexpr std::string_view ProgressSetUpDone = "IsFirst";
    // int: 1 = the first-run set-up of the sound, music and vibration settings has been done.
    static constexpr std::string_view SettingsSetUpDone = "IsFirstTime";
    // int: 1 = sound effects on (effect and loop sources, player movement, tool sounds); not the music.
    static constexpr std::string_view SoundEffects = "Music";
    // int: 1 = background music on.
    static constexpr std::string_view BackgroundMusic = "Volume";
    // int: 1 = haptic feedback on.
    static constexpr std::string_view Vibration = "Vibration";
    // float: the mouse look's speed, a factor on drags (0.25 to 4); never written (0) means 1.
    static constexpr std::string_view MouseSensitivity = "MouseSensitivity";
    // int: 1 = dragging the mouse up looks down.
    static constexpr std::string_view InvertMouseY = "InvertMouseY";
    // int: 1 = the shop has shown a desktop player its keys once.
    static constexpr std::string_view KeysHintShown = "KeysHintShown";
    // int: 100 = the player accepted the privacy-policy consent panel (never shown again); 0 = not yet.
    static constexpr std::string_view PolicyConsent = "PolicyOff";
    // int: set to 1 each time the consent panel starts; nothing reads it.
    static constexpr std::string_view ConsentSet = "ConsentSet";

    // Per-item unlock keys are not listed here: each buyable tool variant uses the
    // `lockingString` set on its unlock button as its key (int, 1 = bought, else locked).
    static constexpr int kFlagOn = 1;
    static constexpr int kPolicyAccepted = 100;
};

} // namespace bd
