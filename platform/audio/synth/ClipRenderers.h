#pragma once
#include <vector>

#include "platform/audio/synth/NoiseGenerator.h"

namespace bd::synth {

// The clips that are more than a list of voices. Each returns raw samples at
// `rate`; SynthesizeClip levels them. Loops come back exactly one period long.

std::vector<float> RenderTrimmerLoop(int rate, NoiseGenerator& noise);
std::vector<float> RenderRazorLoop(int rate, NoiseGenerator& noise);
std::vector<float> RenderBrushLoop(int rate, NoiseGenerator& noise);
std::vector<float> RenderShowerLoop(int rate, NoiseGenerator& noise);
std::vector<float> RenderMainMusic(int rate, NoiseGenerator& noise);
std::vector<float> RenderShopAmbience(int rate, NoiseGenerator& noise);

} // namespace bd::synth
