#include "platform/audio/SoundBank.h"

#include "platform/audio/SynthClips.h"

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
        CheckRecipe(recipes[i]);
    }
    clips_.reserve(recipes.size());
    for (const ClipRecipe& recipe : recipes) {
        clips_.emplace_back(std::string(recipe.name), kSynthSampleRate,
                            [recipe] { return SynthesizeSamples(recipe, kSynthSampleRate); },
                            PlannedSampleCount(recipe, kSynthSampleRate));
    }
}

SoundBank::~SoundBank()
{
    std::lock_guard lock(renderMutex_);
    for (std::future<void>& clip : rendering_) {
        clip.wait();
    }
}

void SoundBank::RenderInBackground() const
{
    std::lock_guard lock(renderMutex_);
    if (!rendering_.empty()) {
        return;
    }
    // Clips are independent and each seeds its own noise, so they are synthesised
    // side by side with the same result as one after another. A clip whose render
    // fails stays silent here; the same failure is thrown to whoever asks for its
    // samples on the main thread.
    rendering_.reserve(clips_.size());
    for (const AudioClip& clip : clips_) {
        rendering_.push_back(std::async(std::launch::async, [&clip] {
            try {
                (void)clip.samples();
            } catch (...) {
            }
        }));
    }
}

void SoundBank::RenderAll() const
{
    RenderInBackground();
    std::lock_guard lock(renderMutex_);
    for (std::future<void>& clip : rendering_) {
        clip.wait();
    }
    for (const AudioClip& clip : clips_) {
        (void)clip.samples(); // throws a render's failure here, on the caller's thread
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
    throw std::out_of_range("SoundBank: no clip named '" + std::string(name) + "' (known: " + std::string(known) + ")");
}

} // namespace bd
