#pragma once

#include <cstdint>
#include <string>

namespace bd {

// How the game writes a cash amount for the player: plain digits (never an exponent, no
// separators, no currency sign), a decimal point only when the amount has cents, and no
// trailing zeros ("0", "12.5", "10000000", "1234567.9"). The main menu's cash, the shop's
// HUD counter and the end-of-day screen all go through here so they never disagree.
std::string FormatCash(float amount);

// The end-of-day screen's form: FormatCash followed directly by "$" ("60$", "12.5$").
std::string FormatCashWithDollar(float amount);

// The same forms for an amount kept in whole cents, exact at any size.
std::string FormatCents(std::int64_t cents);
std::string FormatCentsWithDollar(std::int64_t cents);

} // namespace bd
