/*
 * Screens a float before a store writes it: NaN is logged and refused, while other values,
 * infinities included, pass without a log line.
 */
#include "platform/prefs/NotANumberGuard.h"

#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace bd {

bool RefuseNotANumber(std::string_view key, float value)
{
    if (!std::isnan(value)) {
        return false;
    }
    std::string message = "Preferences: refused to store NaN under \"";
    message.append(key);
    message += "\"; the key keeps its previous value (look for a division by zero in its writer)";
    Debug::LogWarning(message);
    return true;
}

} // namespace bd
