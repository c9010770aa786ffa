/*
 * Loads the day's settings from JSON into a DayTuning, checking each number against its range as
 * it is read. Each table's field names are checked before its own values are read, so a misspelt
 * field is reported as unknown rather than as missing.
 */
#include "scenes/day/DayTuningTable.h"

#include "platform/content/ContentFile.h"
#include "platform/content/ContentTable.h"

namespace bd {
namespace {

constexpr const char* kDayFile = "day.json";
// No wait between customers is longer than ten minutes.
constexpr float kLongestWait = 600.0f;

} // namespace

DayTuning LoadDayTuning()
{
    const ContentFile file = ContentFile::Load(kDayFile);
    const ContentTable& root = file.root();
    root.RejectUnknownFields({"customersPerDay", "firstCustomerSeconds", "nextCustomerSeconds", "completeAtPercent",
                              "lostPiecesShare", "priceCap"});
    DayTuning tuning;
    tuning.customersPerDay = root.GetIntIn("customersPerDay", 1, 100);
    tuning.firstCustomerSeconds = root.GetFloatIn("firstCustomerSeconds", 0.0f, kLongestWait);
    const ContentTable next = root.GetTable("nextCustomerSeconds");
    next.RejectUnknownFields({"min", "max"});
    tuning.nextCustomerMinSeconds = next.GetFloatIn("min", 0.0f, kLongestWait);
    tuning.nextCustomerMaxSeconds = next.GetFloatIn("max", 0.0f, kLongestWait);
    // The range checks look at each bound alone: min 30 with max 20 passes both and is caught only
    // here. Equal bounds pass.
    if (tuning.nextCustomerMaxSeconds < tuning.nextCustomerMinSeconds) {
        next.Fail("max", "must not be below min");
    }
    tuning.grooming.completeAt = root.GetFloatIn("completeAtPercent", 1.0f, 100.0f);
    tuning.grooming.lostPieceShare = root.GetFloatIn("lostPiecesShare", 0.0f, 1.0f);
    tuning.priceCap = root.GetFloatIn("priceCap", 1.0f, 10000.0f);
    return tuning;
}

} // namespace bd
