#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace bd {

// Turns a clip recipe into a clip: renders its voices or calls its render function,
// then cleans and levels the samples the same way for every clip. SoundBank calls it
// for each recipe of a table; the game's own table lives with the game (GameSounds).

inline constexpr int kSynthSampleRate = 48000;
// The longest clip of voices: 10 s is 1.9 MB of samples. A longer one (an hour's hold is
// 835 MB, 2^62 s does not fit a sample count) is refused by CheckRecipe.
inline constexpr float kMaxVoiceClipSeconds = 10.0f;
// Every clip's peak stays at or below this (-1.5 dBFS), a margin under -1 dBFS.
inline constexpr float kPeakCeiling = 0.8414f;

// Renders, cleans (DC, edge fades for one-shots) and levels one clip.
AudioClip SynthesizeClip(const ClipRecipe& recipe, int rate = kSynthSampleRate);
// The same samples, for a clip rendered on first use.
std::vector<float> SynthesizeSamples(const ClipRecipe& recipe, int rate = kSynthSampleRate);
// Throws std::invalid_argument naming the recipe when it cannot be synthesised
// (voices and a render function, or neither; a voice out of range; voices that end
// after kMaxVoiceClipSeconds).
void CheckRecipe(const ClipRecipe& recipe);
// A clip of voices is as long as its longest voice: known before rendering. A render
// function's length is only known once it ran.
std::optional<std::size_t> PlannedSampleCount(const ClipRecipe& recipe, int rate = kSynthSampleRate);

} // namespace bd
