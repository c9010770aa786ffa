#pragma once
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace bd {

// Turns a clip recipe into a clip: renders its voices or calls its render function,
// then cleans and levels the samples the same way for every clip. SoundBank calls it
// for each recipe of a table; the game's own table lives with the game (GameSounds).

inline constexpr int kSynthSampleRate = 48000;
// Every clip's peak stays at or below this (-1.5 dBFS), a margin under -1 dBFS.
inline constexpr float kPeakCeiling = 0.8414f;

// Renders, cleans (DC, edge fades for one-shots) and levels one clip.
AudioClip SynthesizeClip(const ClipRecipe& recipe, int rate = kSynthSampleRate);

} // namespace bd
