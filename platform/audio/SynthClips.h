#pragma once
#include <span>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace bd {

// The game's clips as data: one recipe per named clip, all synthesised in code.
// SoundBank builds them once; tests and the WAV dump read the same table.

inline constexpr int kSynthSampleRate = 48000;
// Every clip's peak stays at or below this (-1.5 dBFS), a margin under -1 dBFS.
inline constexpr float kPeakCeiling = 0.8414f;

std::span<const ClipRecipe> SynthClipRecipes();

// Renders, cleans (DC, edge fades for one-shots) and levels one clip.
AudioClip SynthesizeClip(const ClipRecipe& recipe, int rate = kSynthSampleRate);

} // namespace bd
