#pragma once
#include <span>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace bd {

// One saved key, the type the game reads it as and the values it may hold. A key that
// reads 0 is left alone: 0 is what a key never written reads.
struct SavedValueRange {
    enum class Type { Int, Float };
    std::string_view key;
    Type type;
    double min;
    double max;
    double reset; // the value a saved one that cannot be read as `type` becomes
};

// The start-up pass over what an earlier run (or a hand-edited file) saved: a value out of
// its range, or not finite, is brought to the nearest end of it; a value saved as the other
// type is read as this one when it converts exactly, else set to `reset`. Each change is
// written back and said in one warning naming the key, what it held and what it holds
// now. The app runs it once, right after the preference store opens.
void BringSavedValuesIntoRange(PreferenceStore& store, std::span<const SavedValueRange> ranges);

} // namespace bd
