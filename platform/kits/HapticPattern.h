#pragma once
#include <string_view>

namespace bd {

// The named vibrations the game asks for; each backend decides how each one feels.
enum class HapticPattern {
    LightImpact, // a hair or beard piece removed or painted
    Success,     // a style reaches 90 %, the day ends
    Warning,     // a wrong amount at the cash register
    Selection,   // settings buttons
};

std::string_view HapticPatternName(HapticPattern pattern);

} // namespace bd
