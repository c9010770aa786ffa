#pragma once

namespace bd {

struct DayEvents;

// The analytics and sounds that follow from the day's events alone: the register's
// "CashRegister_Enter" and "CashRegister_CharacterCompleted" reports, the tap that closes
// a payment and the day's completion sound. DayEvents installs it once when it is made,
// so its listeners hear every moment of the program, before any scene's listener.
void ListenForDayReports(DayEvents& events);

} // namespace bd
