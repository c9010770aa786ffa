#pragma once
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "services/SoundManager.h"

namespace bd {

// What a scene builder places for the game's sound, as a designer would in an editor.
//
// Every source starts at volume 0: a sound is heard only once its preference says so
// ("Music" for effects and the tool loop, "Volume" for the music and the shop
// ambience), and the settings popup of the menu and of the shop is what applies
// them (on the very first start it writes them as on and switches the effect, loop
// and main music sources on). On a scene without a settings popup the effects stay
// silent and the music follows "Volume" (EnsureBackgroundMusic re-applies it).

// The "SoundManager" object with its children "EffectSource" (one-shots), "LoopSource"
// (looping tool sound) and, in the shop, "BgSoundShop" (the looping shop ambience,
// playing from the start), and every clip field set from the shared SoundBank.
// BGSourceMain is found when it wakes (AddBackgroundMusic). Outside the shop
// BGSourceShop stays null. Works inside and outside a scene load.
SoundManager& AddSoundManager(Scene& scene, bool insideShop);

// The "BgSoundMain" object: a BgSoundController and a looping MainMusic source that
// plays from the start. The first one survives every later load; later copies remove
// themselves. Works inside and outside a scene load.
GameObject& AddBackgroundMusic(Scene& scene);

} // namespace bd
