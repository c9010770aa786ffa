#pragma once
#include <span>
#include <string_view>

#include "platform/audio/ClipRecipe.h"
#include "platform/audio/SoundBank.h"

namespace bd {

class ContentFile;

// The game's sound design: one recipe per named clip, read from content/sounds.json
// (the effects as layered voices, the tool loops, the music and the shop's room sound
// by the name of their render function in services/clips), all synthesised by the
// engine's kit. The bank is built from the table once, on first use, and lives for the
// whole run; the sound set-up, the start-up content check, tests and the WAV dump read
// the same table.
struct GameSounds {
    static constexpr std::string_view kFileName = "sounds.json";
    static constexpr std::string_view MainMusic = "MainMusic";
    static constexpr std::string_view ShopAmbience = "ShopAmbience";
    // Every clip the game's code asks the bank for by name (the sound set-up, the shop's
    // footsteps and tool loops): a table without one of them is refused at the start.
    static constexpr std::string_view kRequiredClips[] = {
        "buttonClick", "NormalTap",   "CustomerTap", "CompleteSound", "DoorOpenSound", "DoorCloseSound",
        "cashButtonSound", "wrongButtonSound", "CashAdded", "TapOnOk", "LetsPlay", "Footstep",
        "TrimmerLoop", "RazorLoop",   "BrushLoop",   "ShowerLoop",    MainMusic,       ShopAmbience,
    };

    // content/sounds.json, read on first use. Throws ContentError naming the file and
    // the field when the table is malformed.
    static std::span<const ClipRecipe> Recipes();
    // Built on first use (thread-safe) and kept until exit.
    static const SoundBank& Bank();
    // Reads a sound table and throws ContentError as Recipes() would; keeps nothing.
    static void Check(const ContentFile& file);
};

} // namespace bd
