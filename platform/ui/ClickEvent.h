#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace bd {

// Identifies one added listener, for removing it again.
struct ListenerHandle {
    unsigned id = 0;
    bool valid() const { return id != 0; }
};

// The listeners of a button's click, called in the order added. Listeners may add or
// remove listeners (themselves included) while it runs: removed ones are not called
// again, added ones wait for the next click.
class ClickEvent {
public:
    ListenerHandle AddListener(std::function<void()> listener);
    // False when the handle is unknown (already removed).
    bool RemoveListener(ListenerHandle handle);
    void RemoveAllListeners();
    void Invoke();
    int listenerCount() const;

private:
    struct Entry {
        unsigned id;
        // Shared so a click can hold on to the listener it runs without copying it.
        std::shared_ptr<const std::function<void()>> run;
    };
    void Compact();

    std::vector<Entry> entries_;
    unsigned nextId_ = 1;
    int invoking_ = 0;
};

} // namespace bd
