#pragma once

#include "game/GameEvent.h"

namespace bd {

struct Style;

// The moments of a shop day that more than one part of the game cares about. The part
// where a moment happens raises it (the customer, the working area, the register, the
// door, the day controller); the tutorial, the HUD, the sounds and the analytics listen,
// each through Subscriptions it keeps, so none of them is called by name. One set for the
// program, reached through Get(); it is never destroyed, so a subscription may end at
// any time, even at exit.
struct DayEvents {
    static DayEvents& Get();

    // The player walked in through the shop's door.
    GameEvent<> doorReached;
    // The player's view came onto a waiting customer (true) or left it (false).
    GameEvent<bool> customerTargeted;
    // The player picked a waiting customer, with or without a free seat.
    GameEvent<> customerSelected;
    // The player sat down at a taken chair and the grooming began, on the seated
    // customer's style (null when the chair's model has none).
    GameEvent<const Style*> workStarted;
    // The style's reference view was closed.
    GameEvent<> referenceClosed;
    // The groomed customer left the chair: completed (true) or skipped by an ad (false),
    // with the style as workStarted had it.
    GameEvent<bool, const Style*> workDone;
    // The player stepped up to the register.
    GameEvent<> registerEntered;
    // The front customer's card or cash was tapped.
    GameEvent<> paymentTapped;
    // The front customer's payment went through and they leave.
    GameEvent<> customerPaid;
    // The day's quota was met: the end-of-day screen opens.
    GameEvent<> dayEnded;
};

} // namespace bd
