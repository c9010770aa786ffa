/*
 * Checks that a click event calls its listeners in the order they were added, that a handle
 * removes one listener and works once, and that listeners may change the list during a click.
 * Listeners append to a string, so one comparison covers both order and count.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ClickEvent.h"

namespace bd {
namespace {

TEST(ClickEvent, ListenersRunInOrderAndGoByHandle)
{
    ClickEvent click;
    std::string log;
    const ListenerHandle a = click.AddListener([&] { log += "a"; });
    click.AddListener([&] { log += "b"; });
    click.Invoke();
    EXPECT_TRUE(click.RemoveListener(a));
    EXPECT_FALSE(click.RemoveListener(a));
    EXPECT_FALSE(click.RemoveListener(ListenerHandle{}));
    click.Invoke();
    click.RemoveAllListeners();
    click.Invoke();
    // The first click gives "ab", the second adds "b" once a is gone, and the third finds no
    // listeners.
    EXPECT_EQ("abb", log);
    EXPECT_EQ(0, click.listenerCount());
}

TEST(ClickEvent, ListenersMayChangeTheListWhileItRuns)
{
    ClickEvent click;
    std::string log;
    // Declared before the lambdas, which capture them by reference and read them at click time,
    // after AddListener has filled them in.
    ListenerHandle once;
    ListenerHandle later;
    once = click.AddListener([&] {
        log += "once ";
        click.RemoveListener(once); // removes itself while running
        click.AddListener([&] { log += "added "; });
    });
    click.AddListener([&] {
        log += "second ";
        click.RemoveListener(later); // a listener not yet reached this click
    });
    later = click.AddListener([&] { log += "never "; });
    click.Invoke();
    click.Invoke();
    // The listener added during the first click waits for the second. "second" then removes a
    // handle that is already gone, which must do no harm.
    EXPECT_EQ("once second second added ", log);
    EXPECT_EQ(2, click.listenerCount());
}

} // namespace
} // namespace bd
