#pragma once
#include <span>
#include <string_view>

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/SoundBank.h"

namespace bd {

// The game's sound design: one recipe per named clip (the effects as layered voices,
// the tool loops, the music and the shop's room sound as render functions), all
// synthesised in code by the engine's kit. The bank is built from this table once, on
// first use, and lives for the whole run; the sound set-up, tests and the WAV dump
// read the same table.
struct GameSounds {
    static constexpr std::string_view MainMusic = "MainMusic";
    static constexpr std::string_view ShopAmbience = "ShopAmbience";

    static std::span<const ClipRecipe> Recipes();
    // Built on first use (thread-safe) and kept until exit.
    static const SoundBank& Bank();
};

} // namespace bd
