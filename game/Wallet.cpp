#include "game/Wallet.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "base/PrefKeys.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

// Amounts are summed exactly in billionths of a dollar before they are rounded to cents;
// a float's shortest decimal never needs more places at the sizes money comes in. From
// 2^24 dollars on a float holds only whole dollars, which are counted in cents directly.
using Nanos = std::int64_t;
constexpr Nanos kNanosPerCent = 10'000'000;
constexpr float kWholeDollarsFrom = 16777216.0f;
constexpr Cents kHeldAt = Cents{1} << 62;

bool InNanos(float dollars) { return std::fabs(dollars) < kWholeDollarsFrom; }

// Only for amounts InNanos.
Nanos NanosOf(float dollars)
{
    char digits[64];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, dollars, std::chars_format::fixed);
    if (written.ec != std::errc{}) {
        return 0;
    }
    Nanos whole = 0;
    Nanos fraction = 0;
    int places = 0;
    bool point = false;
    bool negative = false;
    for (const char* c = digits; c != written.ptr; ++c) {
        if (*c == '-') {
            negative = true;
        } else if (*c == '.') {
            point = true;
        } else if (!point) {
            whole = whole * 10 + (*c - '0');
        } else if (places < 9) {
            fraction = fraction * 10 + (*c - '0');
            ++places;
        }
    }
    for (; places < 9; ++places) {
        fraction *= 10;
    }
    const Nanos magnitude = whole * 1'000'000'000 + fraction;
    return negative ? -magnitude : magnitude;
}

Cents CentsOfNanos(Nanos amount)
{
    Cents cents = amount / kNanosPerCent;
    const Nanos rest = amount % kNanosPerCent; // has the sign of `amount`
    const Nanos twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > kNanosPerCent || (twice == kNanosPerCent && cents % 2 != 0)) {
        cents += rest < 0 ? -1 : 1;
    }
    return cents;
}

Cents Held(Cents cents) { return cents > kHeldAt ? kHeldAt : (cents < -kHeldAt ? -kHeldAt : cents); }

float StoredCash() { return PlayerPrefs::GetFloat(PrefKeys::Cash); }

} // namespace

Cents CentsOf(float dollars)
{
    if (std::isnan(dollars)) {
        return 0;
    }
    if (InNanos(dollars)) {
        return CentsOfNanos(NanosOf(dollars));
    }
    if (std::fabs(dollars) >= 4.0e16f) { // beyond 2^62 cents, and every infinity
        return dollars < 0.0f ? -kHeldAt : kHeldAt;
    }
    return static_cast<Cents>(dollars) * 100;
}

float Wallet::StoredForm(Cents total)
{
    constexpr Cents kExactInFloat = Cents{1} << 24;
    if (total > -kExactInFloat && total < kExactInFloat) {
        // A whole number a float holds exactly, divided once: the float the store has always held.
        return static_cast<float>(total) / 100.0f + 0.0f;
    }
    return static_cast<float>(static_cast<double>(total) / 100.0);
}

Cents Wallet::Balance() { return CentsOf(StoredCash()); }

Cents Wallet::Add(Cents amount) { return Save(Held(Balance() + Held(amount))); }

Cents Wallet::AddDollars(float amount)
{
    const float stored = StoredCash();
    if (InNanos(stored) && InNanos(amount)) {
        return Save(CentsOfNanos(NanosOf(stored) + NanosOf(amount)));
    }
    return Add(CentsOf(amount));
}

GameEvent<Cents>& Wallet::Changed()
{
    static auto* const changed = new GameEvent<Cents>;
    return *changed;
}

Cents Wallet::Save(Cents total)
{
    PlayerPrefs::SetFloat(PrefKeys::Cash, StoredForm(total));
    Changed().Raise(total);
    return total;
}

} // namespace bd
