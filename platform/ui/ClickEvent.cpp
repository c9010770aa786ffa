/*
 * Adds, removes and calls click listeners. Removal only empties an entry; Compact erases the
 * emptied ones once no Invoke is running, so the indexes of a running loop stay valid.
 */
#include "platform/ui/ClickEvent.h"

#include <algorithm>

namespace bd {

ListenerHandle ClickEvent::AddListener(std::function<void()> listener)
{
    // An empty function takes no id and gets the invalid handle 0.
    if (!listener) {
        return {};
    }
    const unsigned id = nextId_++;
    entries_.push_back(Entry{id, std::make_shared<const std::function<void()>>(std::move(listener))});
    return ListenerHandle{id};
}

bool ClickEvent::RemoveListener(ListenerHandle handle)
{
    for (Entry& e : entries_) {
        if (e.id == handle.id && e.run) {
            e.run = nullptr;
            Compact();
            return true;
        }
    }
    return false;
}

void ClickEvent::RemoveAllListeners()
{
    for (Entry& e : entries_) {
        e.run = nullptr;
    }
    Compact();
}

void ClickEvent::Invoke()
{
    ++invoking_;
    // Listeners added during the loop land past this count, so they wait. Indexing, unlike
    // iterators, survives the reallocation their push_back may cause.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].run) {
            // Held: the listener may remove itself, which would destroy the callable it runs in.
            const std::shared_ptr<const std::function<void()>> run = entries_[i].run;
            (*run)();
        }
    }
    --invoking_;
    Compact();
}

int ClickEvent::listenerCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return bool(e.run); }));
}

void ClickEvent::Compact()
{
    if (invoking_ == 0) {
        std::erase_if(entries_, [](const Entry& e) { return !e.run; });
    }
}

} // namespace bd
