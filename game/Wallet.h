#pragma once

#include <cstdint>

#include "game/GameEvent.h"

namespace bd {

// An amount of the game's currency in whole cents. 64 bits hold any total a player can
// earn; a float stops telling cents apart above 167,772.16.
using Cents = std::int64_t;

// The cents a float amount of dollars stands for: the shortest decimal that reads back as
// that float (167772.16f is 167772.16, not the float's exact 167772.15625), times 100, to
// the nearest whole number with halves to the even one. Not-a-number is 0; amounts beyond
// any real total are held at +-2^62 cents.
Cents CentsOf(float dollars);

// The player's cash, the game's one currency, kept in whole cents. It is the only writer
// of the stored "Cash" key, which keeps its format (a float of dollars and cents, rounded
// to cents) so stores written by earlier builds load unchanged. It keeps no copy: the store
// is read at each call, as every persistent value is. The shop day, the main menu and the
// tool-variant purchases call it; the HUD's CashLabel hears each new total.
class Wallet {
public:
    // The stored total, in whole cents.
    static Cents Balance();
    // Adds `amount` (a purchase is negative), stores the new total and returns it. Adding 0
    // still writes the total back, rounded: that is how a start tidies an unrounded store.
    static Cents Add(Cents amount);
    // Adds an amount given in dollars. The stored total plus the amount is rounded as one
    // sum, so a store holding a fraction of a cent rounds once, not twice.
    static Cents AddDollars(float amount);
    static bool CanAfford(Cents price) { return Balance() >= price; }

    // Raised with the new total each time one is stored, 0 added included. Never
    // destroyed, so a subscription may end at any time, even at exit.
    static GameEvent<Cents>& Changed();

    // The float the store holds for a total: the nearest float to the cents in dollars.
    static float StoredForm(Cents total);

private:
    static Cents Save(Cents total);
};

} // namespace bd
