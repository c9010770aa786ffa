#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace bd {

class Subscription;

// What a Subscription needs of the event it belongs to: to leave it, and to tell it where
// the subscription now lives after a move, so an event that goes first (one owned by a
// component torn down before its listeners) can end every subscription it still has.
class EventSource {
protected:
    friend class Subscription;
    virtual void Remove(unsigned id) = 0;
    virtual void Moved(unsigned id, Subscription* to) = 0;
    static void Detach(Subscription& subscription);
    ~EventSource() = default;
};

// Holds one listener on one event and ends the listening when destroyed or reset; movable,
// not copyable. Listeners keep theirs as members, one vector for all the events they hear.
class Subscription {
public:
    Subscription() = default;
    Subscription(EventSource* event, unsigned id) : event_(event), id_(id)
    {
        if (event_ != nullptr) {
            event_->Moved(id_, this);
        }
    }
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            event_ = std::exchange(other.event_, nullptr);
            id_ = std::exchange(other.id_, 0u);
            if (event_ != nullptr) {
                event_->Moved(id_, this);
            }
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset()
    {
        if (event_ != nullptr) {
            event_->Remove(id_);
            event_ = nullptr;
        }
    }
    bool active() const { return event_ != nullptr; }

private:
    friend class EventSource;
    EventSource* event_ = nullptr;
    unsigned id_ = 0;
};

inline void EventSource::Detach(Subscription& subscription) { subscription.event_ = nullptr; }

// One kind of moment the game announces (a customer paid, the day ended). Listeners are
// called in the order they were added; each is held by a Subscription that its listener
// keeps, so a component that goes away stops listening on its own. Raising allocates
// nothing; a listener may drop its own or another's subscription meanwhile.
template <typename... Args>
class GameEvent final : public EventSource {
    struct Entry {
        unsigned id;
        std::function<void(Args...)> run;
        Subscription* owner = nullptr; // where the subscription holding this entry lives
    };

public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;
    // Subscriptions that outlive their event end here, so their own end later touches nothing.
    ~GameEvent()
    {
        for (Entry& entry : entries_) {
            if (entry.id != 0 && entry.owner != nullptr) {
                Detach(*entry.owner);
            }
        }
    }

    [[nodiscard]] Subscription Listen(std::function<void(Args...)> listener)
    {
        const unsigned id = nextId_++;
        entries_.push_back({id, std::move(listener), nullptr});
        return {this, id};
    }

    // Calls every listener; returns how many there were.
    int Raise(Args... args)
    {
        ++raising_;
        int heard = 0;
        // By index and up to today's count: listeners added meanwhile hear the next one.
        for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
            if (entries_[i].id != 0) {
                entries_[i].run(args...);
                ++heard;
            }
        }
        if (--raising_ == 0 && dropped_) {
            std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
            dropped_ = false;
        }
        return heard;
    }

    int listenerCount() const
    {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
    }

private:
    void Moved(unsigned id, Subscription* to) override
    {
        auto entry = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (entry != entries_.end()) {
            entry->owner = to;
        }
    }

    void Remove(unsigned id) override
    {
        auto entry = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (entry == entries_.end()) {
            return;
        }
        if (raising_ > 0) {
            entry->id = 0; // the running Raise skips it and tidies up after
            dropped_ = true;
        } else {
            entries_.erase(entry);
        }
    }

    std::vector<Entry> entries_;
    unsigned nextId_ = 1;
    int raising_ = 0;
    bool dropped_ = false;
};

} // namespace bd
