#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace bd {

// The register's arithmetic on amounts of cash. Amounts are floats kept in whole cents:
// every comparison at the counter is between two amounts rounded the same way, so it is
// a comparison of their cent counts.

// x times 100 in single precision, to the nearest whole number (halves to even), over 100.
float RoundToCents(float amount);
// The whole cents of an amount, after that rounding.
long long WholeCents(float amount);
// The register's form: two decimals and "$" ("12.50$", "0.00$").
std::string FormatRegisterAmount(float amount);
std::string FormatRegisterCents(std::int64_t cents);
// Whether the keys typed on the card terminal ("25", "25.", "25.0", "25.00") are the
// amount due: digits with at most one "." and at most two decimals after it, worth the
// same whole cents. The terminal shows the due amount with two decimals, so that form
// counts as much as the shortest one.
bool CardAmountMatches(std::string_view typed, float due);
bool CardCentsMatch(std::string_view typed, std::int64_t dueCents);

} // namespace bd
