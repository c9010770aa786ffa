/*
 * Keeps the living recorders as a stack threaded through the objects themselves: one file-level
 * pointer holds the top, and each recorder remembers the one beneath it. Construction pushes and
 * destruction unlinks. Record appends to the top alone, so an outer recorder misses whatever is
 * played while an inner one lives.
 */
#include "platform/audio/AudioRecorder.h"

#include <algorithm>
#include <utility>

namespace bd {

namespace {
AudioRecorder* newest = nullptr;
} // namespace

std::string_view AudioPlayKindName(AudioPlayKind kind)
{
    switch (kind) {
    case AudioPlayKind::OneShot:
        return "OneShot";
    case AudioPlayKind::Once:
        return "Once";
    case AudioPlayKind::Loop:
        return "Loop";
    }
    return "?";
}

AudioRecorder::AudioRecorder() : previous_(newest) { newest = this; }

AudioRecorder::~AudioRecorder()
{
    // Recorders are scoped, so the one going away is normally the newest; if not,
    // unlink it from the middle of the chain.
    if (newest == this) {
        newest = previous_;
        return;
    }
    for (AudioRecorder* r = newest; r != nullptr; r = r->previous_) {
        if (r->previous_ == this) {
            r->previous_ = previous_;
            return;
        }
    }
}

bool AudioRecorder::listening() { return newest != nullptr; }

void AudioRecorder::Record(AudioPlayRecord record)
{
    if (newest != nullptr) {
        newest->records_.push_back(std::move(record));
    }
}

std::size_t AudioRecorder::count(std::string_view clip) const
{
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [clip](const AudioPlayRecord& r) { return r.clip == clip; }));
}

const AudioPlayRecord* AudioRecorder::last(std::string_view clip) const
{
    // Records are appended in play order, so the first match from the back is the latest. The
    // result points into the vector: a later Record or clear can invalidate it.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
        if (it->clip == clip) {
            return &*it;
        }
    }
    return nullptr;
}

} // namespace bd
