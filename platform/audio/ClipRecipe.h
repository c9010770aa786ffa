#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/synth/NoiseGenerator.h"
#include "platform/audio/synth/SynthVoice.h"

namespace bd {

enum class ClipKind : std::uint8_t {
    Effect,   // one-shot, faded in and out
    Loop,     // a tool's working sound, repeats without a seam
    Music,    // the background music, repeats without a seam
    Ambience, // the shop's room sound, repeats without a seam
};

inline bool IsLooping(ClipKind kind) { return kind != ClipKind::Effect; }

// How one named clip is synthesised: either a list of voices (most effects) or a
// render function (loops, music, ambience), then brought to `loudnessDb` (see
// synth::LoudnessDb) under the common peak ceiling. Rows of a SoundBank's table (the
// game's is GameSounds).
struct ClipRecipe {
    using RenderFunction = std::vector<float> (*)(int rate, synth::NoiseGenerator& noise);

    std::string_view name;
    ClipKind kind = ClipKind::Effect;
    float loudnessDb = -20.0f;
    std::span<const synth::SynthVoice> voices = {};
    RenderFunction render = nullptr;
};

} // namespace bd
