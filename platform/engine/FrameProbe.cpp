/*
 * Sums callback times over a frame in a fixed hash table. BeginFrame empties it, and Add then
 * finds or creates the entry for its what, type and hookName.
 */
#include "platform/engine/FrameProbe.h"

#include <cstdint>
#include <functional>

namespace bd {

FrameProbe::FrameProbe() { index_.fill(-1); }

void FrameProbe::BeginFrame()
{
    index_.fill(-1);
    usedCount_ = 0;
    objectsCreated = 0;
}

void FrameProbe::Add(const char* what, const std::type_info* type, const char* hookName, double seconds)
{
    // Keys compare by address, not by text, so equal strings at different addresses count as
    // separate kinds.
    const std::size_t hash = std::hash<const void*>{}(what) * 31u ^ std::hash<const void*>{}(type) * 17u ^
                             std::hash<const void*>{}(hookName);
    // The mask works as a modulo because the size, 2048, is a power of two: a probe past slot 2047
    // wraps to 0.
    const std::size_t mask = index_.size() - 1;
    for (std::size_t probe = 0; probe < index_.size(); ++probe) {
        int& slot = index_[(hash + probe) & mask];
        if (slot < 0) {
            if (usedCount_ == used_.size()) {
                return; // full: a frame with over a thousand kinds of callback loses the rest
            }
            slot = static_cast<int>(usedCount_);
            used_[usedCount_++] = Entry{what, type, hookName, seconds, 1};
            return;
        }
        Entry& entry = used_[static_cast<std::size_t>(slot)];
        if (entry.what == what && entry.type == type && entry.hookName == hookName) {
            entry.seconds += seconds;
            ++entry.calls;
            return;
        }
    }
}

} // namespace bd
