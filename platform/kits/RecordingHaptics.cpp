/*
 * Counts a pattern's plays since the last Clear by scanning the record.
 */
#include "platform/kits/RecordingHaptics.h"

#include <algorithm>

namespace bd {

int RecordingHaptics::count(HapticPattern pattern) const
{
    return static_cast<int>(std::count(played_.begin(), played_.end(), pattern));
}

} // namespace bd
