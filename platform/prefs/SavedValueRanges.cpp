/*
 * Goes through a list of key ranges and repairs what the store holds for each: it finds the value
 * under either type, converts or resets one of the wrong type, clamps it to the range, then writes
 * and warns once if something changed. Values travel as double, which holds every int and float
 * exactly, so no comparison is skewed by rounding.
 */
#include "platform/prefs/SavedValueRanges.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"

namespace bd {
namespace {

// Every int from -2^24 to 2^24 is a float exactly; beyond, some are not.
constexpr double kFloatExactInts = 16777216.0;

std::string Number(double value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string Range(const SavedValueRange& range)
{
    return Number(range.min) + " to " + Number(range.max);
}

// The saved value as a double and whether the store holds it as the range's own type.
// A key of the other type reads 0 as this one, so a 0 there sends us to the other.
struct Found {
    double value = 0.0;
    bool ownType = true;
};

Found Read(PreferenceStore& store, const SavedValueRange& range)
{
    const bool wantsInt = range.type == SavedValueRange::Type::Int;
    const double own = wantsInt ? static_cast<double>(store.GetInt(range.key)) : static_cast<double>(store.GetFloat(range.key));
    if (own != 0.0) {
        return {own, true};
    }
    const double other = wantsInt ? static_cast<double>(store.GetFloat(range.key)) : static_cast<double>(store.GetInt(range.key));
    // When both types read 0 the key counts as its own type, and the caller skips it.
    return {other, other == 0.0};
}

bool ConvertsExactly(double value, SavedValueRange::Type type)
{
    if (type == SavedValueRange::Type::Int) {
        // The bounds keep the later cast to int defined: 3.0 passes, while 2.5, 3e9 and infinity
        // do not.
        return std::isfinite(value) && value == std::trunc(value) &&
               value >= static_cast<double>(std::numeric_limits<int>::min()) &&
               value <= static_cast<double>(std::numeric_limits<int>::max());
    }
    // As a float, 16777217 would become 16777216.
    return std::fabs(value) <= kFloatExactInts; // an int saved where a float belongs
}

void Store(PreferenceStore& store, const SavedValueRange& range, double value)
{
    if (range.type == SavedValueRange::Type::Int) {
        store.SetInt(range.key, static_cast<int>(value));
    } else {
        store.SetFloat(range.key, static_cast<float>(value));
    }
}

} // namespace

void BringSavedValuesIntoRange(PreferenceStore& store, std::span<const SavedValueRange> ranges)
{
    for (const SavedValueRange& range : ranges) {
        const Found found = Read(store, range);
        if (found.value == 0.0) {
            continue;
        }
        const std::string name = "Preferences: " + Quoted(range.key);
        const bool wantsInt = range.type == SavedValueRange::Type::Int;
        double value = found.value;
        std::string what;
        if (!found.ownType) {
            const std::string saved = std::string(wantsInt ? "a number with a fraction" : "a whole number") + " (" +
                                      Number(found.value) + ")";
            if (!ConvertsExactly(found.value, range.type)) {
                // The reset value is stored without a range check, so the table must give one that
                // lies within min and max.
                Store(store, range, range.reset);
                Debug::LogWarning(name + " was saved as " + saved + ", which is not a " +
                                  (wantsInt ? "whole number" : "number this key holds exactly") + "; reset it to " +
                                  Number(range.reset));
                continue;
            }
            what = " was saved as " + saved + "; read it as " + (wantsInt ? "a whole number" : "a number");
        }
        // Both tests are negated so that a NaN, which fails every comparison, also ends up at min.
        if (!(value >= range.min)) {
            value = range.min; // below the range, or -inf
        } else if (!(value <= range.max)) {
            value = range.max;
        }
        if (value != found.value) {
            what += (what.empty() ? " was " : ", and it was ") + Number(found.value) + ", out of its range " +
                    Range(range) + "; set it to " + Number(value);
        }
        // A converted value is written even when it is in range, so that the key changes type. A
        // float 12.0 under an int key of 0 to 10 becomes 12, then 10, with one write.
        if (!what.empty()) {
            Store(store, range, value);
            Debug::LogWarning(name + what);
        }
    }
}

} // namespace bd
