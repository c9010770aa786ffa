/*
 * Converts dollar floats to whole cents, prints cents the way the register shows them and checks
 * amounts typed for a card. The float versions round with WholeCents and hand over to the cent
 * versions, so a price is shown and compared by the same cent count.
 */
#include "game/register/RegisterAmounts.h"

#include <cmath>
#include <cstdio>

namespace bd {

float RoundToCents(float amount)
{
    const float cents = std::nearbyint(amount * 100.0f);
    // Adding zero turns the negative zero that a tiny amount such as -0.001 rounds to into plain
    // zero.
    return cents / 100.0f + 0.0f;
}

long long WholeCents(float amount) { return std::llrint(std::nearbyint(amount * 100.0f)); }

std::string FormatRegisterAmount(float amount) { return FormatRegisterCents(WholeCents(amount)); }

std::string FormatRegisterCents(std::int64_t cents)
{
    // Negating as unsigned keeps the most negative value from overflowing.
    const unsigned long long magnitude =
        cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%02llu$", cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

bool CardAmountMatches(std::string_view typed, float due) { return CardCentsMatch(typed, WholeCents(due)); }

bool CardCentsMatch(std::string_view typed, std::int64_t dueCents)
{
    long long whole = 0;
    long long fraction = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (const char key : typed) {
        if (key == '.') {
            if (point) {
                return false;
            }
            point = true;
        } else if (key >= '0' && key <= '9') {
            // The keypad takes five keys, so these never come near overflowing.
            if (!point) {
                if (++wholeDigits > 12) {
                    return false;
                }
                whole = whole * 10 + (key - '0');
            } else {
                if (++fractionDigits > 2) {
                    return false;
                }
                fraction = fraction * 10 + (key - '0');
            }
        } else {
            return false;
        }
    }
    // Input without a digit, such as a lone ".", does not match even a due amount of 0.
    if (wholeDigits + fractionDigits == 0) {
        return false;
    }
    // A single decimal means tenths: "25.5" gives 25 and 5, the 5 becomes 50, and the total is
    // 2550.
    if (fractionDigits == 1) {
        fraction *= 10;
    }
    return whole * 100 + fraction == dueCents;
}

} // namespace bd
