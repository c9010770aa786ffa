/*
 * Holds a clip's samples, either handed over at construction or rendered by the first samples()
 * call. A lazy clip publishes its ready flag after the samples are stored, and from then on
 * readers go straight to them. Length queries use the stored or planned count and render only when
 * neither exists.
 */
#include "platform/audio/AudioClip.h"

#include <stdexcept>

namespace bd {

namespace {
void CheckClip(const std::string& name, int frequency)
{
    if (name.empty()) {
        throw std::invalid_argument("AudioClip: the name is empty; give every clip the name callers look it up by");
    }
    if (frequency <= 0) {
        throw std::invalid_argument("AudioClip '" + name + "': frequency " + std::to_string(frequency) +
                                    " is not a positive sample rate (use 48000)");
    }
}
} // namespace

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), samples_(std::move(samples))
{
    // Checks the member, because the parameter has already been moved from.
    CheckClip(name_, frequency_);
}

AudioClip::AudioClip(std::string name, int frequency, Render render, std::optional<std::size_t> plannedSampleCount)
    : name_(std::move(name)), frequency_(frequency), lazy_(std::make_shared<Lazy>())
{
    CheckClip(name_, frequency_);
    if (!render) {
        throw std::invalid_argument("AudioClip '" + name_ + "': no render function; pass the samples instead");
    }
    lazy_->render = std::move(render);
    lazy_->plannedCount = plannedSampleCount;
}

std::span<const float> AudioClip::samples() const
{
    if (lazy_ == nullptr) {
        return samples_;
    }
    if (!ready()) {
        // Callers arriving together wait for one render. If the render or the length check throws,
        // the once flag stays unset and the next call tries again.
        std::call_once(lazy_->once, [this] {
            std::vector<float> rendered = lazy_->render();
            // A different length is refused because playback may already have been timed, looped
            // or ended by the planned one.
            if (lazy_->plannedCount && rendered.size() != *lazy_->plannedCount) {
                throw std::logic_error("AudioClip '" + name_ + "': rendered " + std::to_string(rendered.size()) +
                                       " samples, not the " + std::to_string(*lazy_->plannedCount) +
                                       " planned; make the planned length follow the render");
            }
            lazy_->samples = std::move(rendered);
            // Stored last, with release order, so a thread that sees ready() true also sees the
            // complete vector.
            lazy_->ready.store(true, std::memory_order_release);
        });
    }
    return lazy_->samples;
}

std::size_t AudioClip::sampleCount() const
{
    if (const std::optional<std::size_t> known = knownSampleCount()) {
        return *known;
    }
    return samples().size();
}

std::optional<std::size_t> AudioClip::knownSampleCount() const
{
    if (ready()) {
        return lazy_ == nullptr ? samples_.size() : lazy_->samples.size();
    }
    return lazy_->plannedCount;
}

} // namespace bd
