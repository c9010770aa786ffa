#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bd {

// A list of listeners to one kind of change, called in the order they were added. The
// owner raises it; views and other game objects of the same scene listen, so a listener
// never outlives what it listens to and none is ever removed. Raising allocates nothing.
template <typename... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Raise(Args... args) const
    {
        // By index: a listener may add another, which then hears the next change.
        for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) {
            listeners_[i](args...);
        }
    }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

private:
    std::vector<Listener> listeners_;
};

} // namespace bd
