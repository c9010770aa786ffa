#pragma once
#include <vector>

#include "platform/audio/synth/NoiseGenerator.h"

namespace bd::clips {

// The game's clips that are more than a list of voices: the tool loops, the music and
// the shop's room sound. Each returns raw samples at `rate`; SynthesizeClip levels
// them. Loops come back exactly one period long. Rows of GameSounds' recipe table.

std::vector<float> RenderTrimmerLoop(int rate, synth::NoiseGenerator& noise);
std::vector<float> RenderRazorLoop(int rate, synth::NoiseGenerator& noise);
std::vector<float> RenderBrushLoop(int rate, synth::NoiseGenerator& noise);
std::vector<float> RenderShowerLoop(int rate, synth::NoiseGenerator& noise);
std::vector<float> RenderMainMusic(int rate, synth::NoiseGenerator& noise);
std::vector<float> RenderShopAmbience(int rate, synth::NoiseGenerator& noise);

} // namespace bd::clips
