#include "platform/audio/SoundBank.h"

#include "platform/audio/SynthClips.h"

#include <future>
#include <stdexcept>
#include <string>

namespace bd {

SoundBank::SoundBank(std::span<const ClipRecipe> recipes)
{
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (recipes[i].name == recipes[j].name) {
                throw std::invalid_argument("SoundBank: two clip recipes are named '" + std::string(recipes[i].name) +
                                            "'; rename one, callers look clips up by name");
            }
        }
    }
    // Clips are independent and each seeds its own noise, so they are synthesised
    // side by side (start-up waits for the longest, the music) with the same result
    // as one after another.
    std::vector<std::future<AudioClip>> pending;
    pending.reserve(recipes.size());
    for (const ClipRecipe& recipe : recipes) {
        pending.push_back(std::async(std::launch::async, [&recipe] { return SynthesizeClip(recipe); }));
    }
    clips_.reserve(recipes.size());
    for (std::future<AudioClip>& clip : pending) {
        clips_.push_back(clip.get());
    }
}

const AudioClip* SoundBank::Find(std::string_view name) const
{
    for (const AudioClip& clip : clips_) {
        if (clip.name() == name) {
            return &clip;
        }
    }
    return nullptr;
}

const AudioClip& SoundBank::Get(std::string_view name) const
{
    if (const AudioClip* clip = Find(name)) {
        return *clip;
    }
    std::string known;
    for (const AudioClip& clip : clips_) {
        known += (known.empty() ? "" : ", ") + clip.name();
    }
    throw std::out_of_range("SoundBank: no clip named '" + std::string(name) + "' (known: " + known + ")");
}

} // namespace bd
