#pragma once

namespace bd {

struct DayEvents;

// The analytics and sounds that follow from the day's events alone: a style's start and
// end at the chair, the skip video's reward, the register's "CashRegister_Enter" and
// "CashRegister_CharacterCompleted" reports, the tap that closes a payment and the day's
// completion sound. DayEvents installs it once when it is made,
// so its listeners hear every moment of the program, before any scene's listener.
void ListenForDayReports(DayEvents& events);

// The rewarded video that skips the customer in the chair, as the ad reports name it.
// Its reward is reported from work done (a skip is the video's reward), its showing and
// failing where they happen.
struct SkipAdReport {
    static constexpr const char* scene = "GamePlay";
    static constexpr const char* placement = "SkipCharacter";
};

} // namespace bd
