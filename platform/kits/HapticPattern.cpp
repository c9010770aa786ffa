/*
 * Gives each vibration pattern a fixed text name.
 */
#include "platform/kits/HapticPattern.h"

namespace bd {

std::string_view HapticPatternName(HapticPattern pattern)
{
    // Without a default case, compilers that check enum switches can warn about a pattern that has
    // no name.
    switch (pattern) {
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Selection:
        return "Selection";
    }
    return "Unknown";
}

} // namespace bd
