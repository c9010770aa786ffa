#pragma once
#include <future>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipRecipe.h"

namespace bd {

// Owns a set of clips made from a recipe table. Each clip is synthesised on first use
// of its samples, or all of them at once on worker threads when a sound device is
// about to play them (RenderInBackground), so a run nobody hears never pays for its
// music. Clips never move or change afterwards, so callers keep plain
// `const AudioClip*` for as long as the bank lives; the game's bank
// (GameSounds::Bank) lives for the whole run, which outlasts every source and the
// mixer. The recipes, and the voices they point to, must outlive the bank.
class SoundBank {
public:
    // Checks every recipe; throws if one cannot be synthesised or two share a name.
    explicit SoundBank(std::span<const ClipRecipe> recipes);
    // Waits for a background render still under way.
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // nullptr when no clip has that name.
    const AudioClip* Find(std::string_view name) const;
    // Throws std::out_of_range naming the clip and listing the known ones.
    const AudioClip& Get(std::string_view name) const;

    std::span<const AudioClip> clips() const { return clips_; }

    // Starts synthesising every clip not yet made, side by side, and returns at once;
    // a later call does nothing. The mixer plays a clip once it is ready.
    void RenderInBackground() const;
    // Synthesises every clip not yet made, side by side, and returns when all are.
    void RenderAll() const;

private:
    std::vector<AudioClip> clips_;
    // Making clips changes no clip as callers see it, so a const bank may do it.
    mutable std::mutex renderMutex_;
    mutable std::vector<std::future<void>> rendering_;
};

} // namespace bd
