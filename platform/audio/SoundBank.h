#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace bd {

// Owns a set of clips, synthesised once from a recipe table when it is built (about
// the cost of a frame or two). Clips never move or change afterwards, so callers keep
// plain `const AudioClip*` for as long as the bank lives; the game's bank
// (GameSounds::Bank) lives for the whole run, which outlasts every source and the mixer.
class SoundBank {
public:
    // Synthesises every recipe; throws if two recipes share a name.
    explicit SoundBank(std::span<const ClipRecipe> recipes);
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // nullptr when no clip has that name.
    const AudioClip* Find(std::string_view name) const;
    // Throws std::out_of_range naming the clip and listing the known ones.
    const AudioClip& Get(std::string_view name) const;

    std::span<const AudioClip> clips() const { return clips_; }

private:
    std::vector<AudioClip> clips_;
};

} // namespace bd
