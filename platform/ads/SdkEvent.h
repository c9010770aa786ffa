#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace bd {

// Identifies one subscription to an SdkEvent; 0 means "none". Ids are unique across
// all events, so a handle given to the wrong event removes nothing.
struct SdkEventHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SdkEventHandle&) const = default;
};

namespace detail {
inline std::uint64_t lastSdkEventHandleId = 0;
}

// A list of callbacks that an outside SDK runs when something happens (an ad loaded, a
// reward arrived). Subscribers keep the handle from Add and pass it to Remove before
// they go away. Handlers may add or remove handlers (themselves included) while the
// event runs: removed ones do not run any more, added ones run from the next Invoke.
// Main thread only.
template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    SdkEventHandle Add(Handler handler)
    {
        if (!handler) {
            return {};
        }
        const SdkEventHandle handle{++detail::lastSdkEventHandleId};
        entries_.push_back(Entry{handle, std::move(handler), true});
        return handle;
    }

    // False when the handle was not (or no longer) subscribed here.
    bool Remove(SdkEventHandle handle)
    {
        for (Entry& entry : entries_) {
            if (entry.live && entry.handle == handle) {
                entry.live = false;
                CompactIfIdle();
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args)
    {
        ++invokeDepth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Index, not iterator: a handler may Add. The deque keeps running entries in
            // place, and a removed entry keeps its callable until compaction, so a
            // handler can remove itself.
            if (entries_[i].live) {
                entries_[i].handler(args...);
            }
        }
        --invokeDepth_;
        CompactIfIdle();
    }

    std::size_t size() const
    {
        std::size_t live = 0;
        for (const Entry& entry : entries_) {
            live += entry.live ? 1 : 0;
        }
        return live;
    }
    bool empty() const { return size() == 0; }

    void Clear()
    {
        for (Entry& entry : entries_) {
            entry.live = false;
        }
        CompactIfIdle();
    }

private:
    struct Entry {
        SdkEventHandle handle;
        Handler handler;
        bool live;
    };

    void CompactIfIdle()
    {
        if (invokeDepth_ == 0) {
            std::erase_if(entries_, [](const Entry& entry) { return !entry.live; });
        }
    }

    std::deque<Entry> entries_;
    int invokeDepth_ = 0;
};

} // namespace bd
