/*
 * Builds the event set on first use, with the report listeners attached before any caller gets it.
 */
#include "game/day/DayEvents.h"

#include "game/day/DayReports.h"

namespace bd {

DayEvents& DayEvents::Get()
{
    static DayEvents* const events = [] {
        auto* made = new DayEvents;
        ListenForDayReports(*made);
        return made;
    }();
    return *events;
}

} // namespace bd
