/*
 * Saves one set of values per case into a memory store, runs BringSavedValuesIntoRange over it,
 * and checks what Day and Cash read afterwards and which warning was logged. The cases cover
 * values in range, out of range, missing, and saved as the other type. A second pass over the same
 * store must log nothing, so a correction has to be stored, not just reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "base/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SavedValueRanges.h"

namespace bd {
namespace {

using Type = SavedValueRange::Type;

const SavedValueRange kRanges[] = {
    {"Day", Type::Int, 1, 1073741822, 1},
    {"Cash", Type::Float, 0, 1e9, 0},
};

struct SavedCase {
    const char* name;
    std::function<void(PreferenceStore&)> save;
    // An unwritten Day stays 0 with no warning, although its range starts at 1: a missing key is
    // not corrected.
    int day;      // what "Day" reads as an int afterwards
    float cash;   // what "Cash" reads as a float afterwards
    // Matched as a substring right after "Preferences: ", so a case may give only the start of the
    // warning, as NegativeCash does.
    const char* line; // the one warning, or "" for none
};

const float kInf = std::numeric_limits<float>::infinity();

// A value of the wrong type is kept only if it converts exactly. Cash saved as 250 becomes 250.0,
// but 123456789 has no exact float (the nearest is 123456792), so it is reset to 0. Day saved as
// 3.0 becomes 3, while 2.5 is reset to 1. A converted value is still range-checked: -40 converts,
// then ends at 0, with both facts in one warning.
const SavedCase kCases[] = {
    {"InRange", [](PreferenceStore& s) { s.SetInt(PrefKeys::Day, 4); s.SetFloat(PrefKeys::Cash, 12.5f); }, 4, 12.5f, ""},
    {"NeverWritten", [](PreferenceStore&) {}, 0, 0.0f, ""},
    {"DayOverflowsItsQuota", [](PreferenceStore& s) { s.SetInt(PrefKeys::Day, 2147483647); }, 1073741822, 0.0f,
     "\"Day\" was 2147483647, out of its range 1 to 1073741822; set it to 1073741822"},
    {"NegativeDay", [](PreferenceStore& s) { s.SetInt(PrefKeys::Day, -5); }, 1, 0.0f,
     "\"Day\" was -5, out of its range 1 to 1073741822; set it to 1"},
    {"MinusInfiniteCash", [](PreferenceStore& s) { s.SetFloat(PrefKeys::Cash, -kInf); }, 0, 0.0f,
     "\"Cash\" was -inf, out of its range 0 to 1000000000; set it to 0"},
    {"NegativeCash", [](PreferenceStore& s) { s.SetFloat(PrefKeys::Cash, -1.0f); }, 0, 0.0f, "\"Cash\" was -1,"},
    {"HugeCash", [](PreferenceStore& s) { s.SetFloat(PrefKeys::Cash, 1e38f); }, 0, 1e9f,
     "\"Cash\" was 9.99999968e+37, out of its range 0 to 1000000000; set it to 1000000000"},
    {"CashSavedWhole", [](PreferenceStore& s) { s.SetInt(PrefKeys::Cash, 250); }, 0, 250.0f,
     "\"Cash\" was saved as a whole number (250); read it as a number"},
    {"CashSavedWholeTooBigForAFloat", [](PreferenceStore& s) { s.SetInt(PrefKeys::Cash, 123456789); }, 0, 0.0f,
     "\"Cash\" was saved as a whole number (123456789), which is not a number this key holds exactly; reset it to 0"},
    {"CashSavedWholeAndNegative", [](PreferenceStore& s) { s.SetInt(PrefKeys::Cash, -40); }, 0, 0.0f,
     "\"Cash\" was saved as a whole number (-40); read it as a number, and it was -40, out of its range"},
    {"DaySavedAsAFloat", [](PreferenceStore& s) { s.SetFloat(PrefKeys::Day, 3.0f); }, 3, 0.0f,
     "\"Day\" was saved as a number with a fraction (3); read it as a whole number"},
    {"DaySavedWithAFraction", [](PreferenceStore& s) { s.SetFloat(PrefKeys::Day, 2.5f); }, 1, 0.0f,
     "\"Day\" was saved as a number with a fraction (2.5), which is not a whole number; reset it to 1"},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const SavedCase& c, std::ostream* out) { *out << c.name; }

class SavedValues : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedValues, AreBroughtIntoRangeWithOneLineEach)
{
    const SavedCase& c = GetParam();
    MemoryPreferenceStore store;
    c.save(store);

    LogCapture capture;
    BringSavedValuesIntoRange(store, kRanges);

    EXPECT_EQ(store.GetInt(PrefKeys::Day), c.day);
    EXPECT_EQ(store.GetFloat(PrefKeys::Cash), c.cash);
    if (std::string(c.line).empty()) {
        // The message is evaluated only when the check fails, and then there is at least one line
        // to index.
        EXPECT_TRUE(capture.lines().empty()) << capture.lines()[0].text;
    } else {
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.contains(std::string("Preferences: ") + c.line)) << capture.lines()[0].text;
    }
    LogCapture again;
    BringSavedValuesIntoRange(store, kRanges);
    EXPECT_TRUE(again.lines().empty()) << "a value once brought into range stays there";
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedValues, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
