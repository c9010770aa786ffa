/*
 * Turns the day's events into analytics calls and sound effects. One call attaches a listener per
 * event, and the subscriptions go into a vector that is never freed, so they stay attached. The
 * listeners share no other state: each works from the event's arguments alone.
 */
#include "game/day/DayReports.h"

#include <string_view>
#include <vector>

#include "game/day/DayEvents.h"
#include "game/customers/Style.h"
#include "game/day/DayEvents.h"
#include "services/G_Analytics.h"
#include "services/SoundManager.h"

namespace bd {
namespace {

// The register's reports keep the spelling they have always had.
constexpr std::string_view kCategory = "Gameplay";

// Takes a member pointer rather than a clip, so the manager and its clip are looked up when the
// event fires; with no manager at that moment, nothing plays.
void Play(const AudioClip* SoundManager::*clip)
{
    if (SoundManager* sound = SoundManager::instance) {
        sound->PlayEffect(sound->*clip);
    }
}

} // namespace

void ListenForDayReports(DayEvents& events)
{
    // Held for the program's life, as the events are.
    static auto* const listening = new std::vector<Subscription>;
    listening->push_back(events.workStarted.Listen([](const Style* style) {
        if (style != nullptr) {
            G_Analytics::LogStyleStartEvent(style->styleName);
        }
    }));
    // A skipped visit reports the reward and still logs the style's end, so the two reports are
    // not alternatives.
    listening->push_back(events.workDone.Listen([](bool completed, const Style* style) {
        if (!completed) {
            G_Analytics::rewardGivenToUser(SkipAdReport::scene, SkipAdReport::placement);
        }
        if (style != nullptr) {
            G_Analytics::LogStyleEndEvent(style->styleName);
        }
    }));
    listening->push_back(events.registerEntered.Listen([] { G_Analytics::LogEvent(kCategory, "CashRegister_Enter"); }));
    listening->push_back(events.customerPaid.Listen([] {
        Play(&SoundManager::TapOnOk);
        G_Analytics::LogEvent(kCategory, "CashRegister_CharacterCompleted");
    }));
    listening->push_back(events.dayEnded.Listen([] { Play(&SoundManager::CompleteSound); }));
}

} // namespace bd
