#include "game/GameEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace bd {
namespace {

TEST(GameEvent, ListenersHearInOrderUntilTheirSubscriptionEnds)
{
    GameEvent<int> paid;
    std::vector<int> heard;
    Subscription first = paid.Listen([&heard](int cents) { heard.push_back(cents); });
    std::optional<Subscription> second = paid.Listen([&heard](int cents) { heard.push_back(-cents); });
    EXPECT_EQ(paid.Raise(5), 2);
    second.reset(); // its holder went away
    EXPECT_EQ(paid.Raise(7), 1);
    Subscription moved = std::move(first);
    EXPECT_EQ(paid.Raise(9), 1) << "a moved subscription keeps listening";
    moved.reset();
    EXPECT_EQ(paid.Raise(11), 0);
    EXPECT_EQ(heard, (std::vector<int>{5, -5, 7, 9}));
}

TEST(GameEvent, AListenerMayEndSubscriptionsAndAddListenersWhileItIsRaised)
{
    GameEvent<> ended;
    std::vector<char> heard;
    Subscription b;
    Subscription late;
    Subscription a = ended.Listen([&] {
        heard.push_back('a');
        b.reset(); // another's, not yet called
        late = ended.Listen([&heard] { heard.push_back('l'); });
    });
    b = ended.Listen([&heard] { heard.push_back('b'); });
    Subscription self;
    self = ended.Listen([&] {
        heard.push_back('s');
        self.reset(); // its own
    });
    ended.Raise();
    EXPECT_EQ(heard, (std::vector<char>{'a', 's'})) << "the dropped one is skipped, the added one waits";
    heard.clear();
    a.reset();
    ended.Raise();
    EXPECT_EQ(heard, (std::vector<char>{'l'}));
    EXPECT_EQ(ended.listenerCount(), 1);
}

// An event owned by a component can go before its listeners do (a scene torn down in
// any order): the subscriptions it leaves, moved about in their holders' vectors or
// not, end quietly afterwards. Under the address sanitizer this read freed memory.
TEST(GameEvent, SubscriptionsThatOutliveTheirEventEndQuietly)
{
    std::vector<Subscription> kept;
    Subscription single;
    {
        auto cut = std::make_unique<GameEvent<int>>();
        single = cut->Listen([](int) {});
        for (int i = 0; i < 20; ++i) {
            kept.push_back(cut->Listen([](int) {})); // the vector moves them as it grows
        }
        EXPECT_EQ(cut->listenerCount(), 21);
    }
    EXPECT_FALSE(single.active());
    for (const Subscription& subscription : kept) {
        EXPECT_FALSE(subscription.active());
    }
    single.reset();
    kept.clear();
}

} // namespace
} // namespace bd
