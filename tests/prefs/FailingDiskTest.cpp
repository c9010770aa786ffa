#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "base/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "tests/support/FaultyDisk.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::FaultyDisk;
using test::TempFolder;
using Value = std::variant<int, float>;
using Values = std::map<std::string, Value>;

constexpr std::chrono::milliseconds kShortWait{50};

struct Write {
    std::string key;
    Value value;
};

// A player on day 3 with a tool bought and the settings set up.
const std::vector<Write> kEarlierProgress = {
    {std::string(PrefKeys::Cash), 120.5f},        {std::string(PrefKeys::Day), 3},
    {std::string(PrefKeys::Tutorial), 1},         {std::string(PrefKeys::ProgressSetUpDone), 1},
    {std::string(PrefKeys::SettingsSetUpDone), 1}, {std::string(PrefKeys::SoundEffects), 1},
    {std::string(PrefKeys::BackgroundMusic), 1},  {std::string(PrefKeys::Vibration), 1},
    {std::string(PrefKeys::PolicyConsent), 100},  {"Scissors_Gold", 1},
};

// What day 3 writes, in order: the consent panel, music off and on in the settings, a tool
// bought, the day's takings, the next day.
const std::vector<Write> kPlayedDay = {
    {std::string(PrefKeys::ConsentSet), 1},      {std::string(PrefKeys::BackgroundMusic), 0},
    {std::string(PrefKeys::BackgroundMusic), 1}, {std::string(PrefKeys::Cash), 70.5f},
    {"Clipper_Red", 1},                          {std::string(PrefKeys::Vibration), 0},
    {std::string(PrefKeys::Cash), 94.25f},       {std::string(PrefKeys::Cash), 131.0f},
    {std::string(PrefKeys::Day), 4},             {std::string(PrefKeys::Tutorial), 1},
};

void Apply(PreferenceStore& store, const Write& write)
{
    if (std::holds_alternative<int>(write.value)) {
        store.SetInt(write.key, std::get<int>(write.value));
    } else {
        store.SetFloat(write.key, std::get<float>(write.value));
    }
}

Value Read(PreferenceStore& store, const std::string& key, const Value& like)
{
    return std::holds_alternative<int>(like) ? Value(store.GetInt(key)) : Value(store.GetFloat(key));
}

// The store's state after the earlier progress and the first `k` writes of the day; a key
// not yet written reads 0.
Values StateAfter(std::size_t k)
{
    Values state;
    for (const Write& write : kPlayedDay) {
        state[write.key] = std::holds_alternative<int>(write.value) ? Value(0) : Value(0.0f);
    }
    for (const Write& write : kEarlierProgress) {
        state[write.key] = write.value;
    }
    for (std::size_t i = 0; i < k; ++i) {
        state[kPlayedDay[i].key] = kPlayedDay[i].value;
    }
    return state;
}

Values ReadAll(PreferenceStore& store)
{
    Values found;
    for (const auto& [key, like] : StateAfter(kPlayedDay.size())) {
        found[key] = Read(store, key, like);
    }
    return found;
}

struct SweepCounts {
    int runs = 0;
    int savingStopped = 0;   // runs that logged that saving stopped (or could not start)
    int lostValues = 0;      // runs after which the healthy disk held no committed state
    int wrongInRun = 0;      // runs where a value read back was not the one just set
    int chattyRuns = 0;      // runs with more than one error line, or a failure left unsaid
    int setAside = 0;        // runs that moved the player's file away
};

// Plays the day once with `fault` armed at `n`, then reopens on a healthy disk.
void PlayDay(FaultyDisk& disk, FaultyDisk::Fault fault, int n, SweepCounts& counts)
{
    TempFolder folder;
    const fs::path file = folder / "prefs.db";
    {
        LogCapture quiet;
        auto store = OpenPreferenceStore(file, kShortWait);
        for (const Write& write : kEarlierProgress) {
            Apply(*store, write);
        }
    }
    ++counts.runs;
    std::size_t appliedBeforeFailure = kPlayedDay.size();
    int errors = 0;
    {
        LogCapture log;
        disk.Arm(fault, n);
        {
            auto store = OpenPreferenceStore(file, kShortWait);
            if (disk.failures() > 0) {
                appliedBeforeFailure = 0; // failed while opening
            }
            for (std::size_t i = 0; i < kPlayedDay.size(); ++i) {
                const int failuresBefore = disk.failures();
                Apply(*store, kPlayedDay[i]);
                if (disk.failures() > failuresBefore && appliedBeforeFailure == kPlayedDay.size()) {
                    appliedBeforeFailure = i;
                }
                if (Read(*store, kPlayedDay[i].key, kPlayedDay[i].value) != kPlayedDay[i].value) {
                    ++counts.wrongInRun;
                    ADD_FAILURE() << "fault at " << n << ": \"" << kPlayedDay[i].key << "\" did not read back";
                }
            }
        }
        disk.Heal();
        errors = log.count(LogLevel::Error);
        if (log.contains("stopped working") || log.contains("in memory")) {
            ++counts.savingStopped;
        }
        if (errors > 1) {
            ++counts.chattyRuns;
            for (const LogLine& line : log.lines()) {
                ADD_FAILURE() << "fault at " << n << ": " << line.text;
            }
        }
    }

    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos || name.find(".unreadable-") != std::string::npos) {
            ++counts.setAside;
            ADD_FAILURE() << "fault at " << n << " moved the file aside: " << name;
        }
    }
    LogCapture quiet;
    auto healthy = OpenPreferenceStore(file, kShortWait);
    const Values found = ReadAll(*healthy);
    // Every write is its own transaction: the file holds the state after some whole number
    // of the day's writes, at least all of those made before the first failure.
    bool committed = false;
    for (std::size_t k = appliedBeforeFailure == kPlayedDay.size() ? kPlayedDay.size() : 0;
         k <= kPlayedDay.size() && !committed; ++k) {
        committed = found == StateAfter(k);
    }
    if (!committed) {
        ++counts.lostValues;
        std::string seen;
        for (const auto& [key, value] : found) {
            seen += " " + key + "=" +
                    (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value))
                                                        : std::to_string(std::get<float>(value)));
        }
        ADD_FAILURE() << "fault at " << n << " (first failure before write " << appliedBeforeFailure
                      << "): the next run does not see a committed state:" << seen;
    }
    if (found != StateAfter(kPlayedDay.size()) && errors == 0) {
        ++counts.chattyRuns;
        ADD_FAILURE() << "fault at " << n << ": the day's values were not all saved, and nothing said so";
    }
}

struct SweepCase {
    const char* name;
    FaultyDisk::Fault fault;
};

class FailingDisk : public ::testing::TestWithParam<SweepCase> {};

// Every disk operation of a played day fails in turn; the player never loses what was saved.
TEST_P(FailingDisk, EveryFailingOperationOfADayKeepsTheSavedValues)
{
    FaultyDisk disk;
    // A healthy day first, to count what it asks of the disk.
    int total = 0;
    {
        TempFolder folder;
        LogCapture quiet;
        {
            auto store = OpenPreferenceStore(folder / "prefs.db", kShortWait);
            for (const Write& write : kEarlierProgress) {
                Apply(*store, write);
            }
        }
        disk.Arm(GetParam().fault, 1 << 30);
        {
            auto store = OpenPreferenceStore(folder / "prefs.db", kShortWait);
            for (const Write& write : kPlayedDay) {
                Apply(*store, write);
            }
        }
        total = GetParam().fault == FaultyDisk::Fault::FullFromNthWrite ? disk.writes() : disk.operations();
        disk.Heal();
    }
    ASSERT_GT(total, static_cast<int>(kPlayedDay.size()));

    SweepCounts counts;
    for (int n = 1; n <= total + 1; ++n) {
        PlayDay(disk, GetParam().fault, n, counts);
    }
    std::printf("[ sweep    ] %s: %d runs over %d disk operations, saving stopped in %d, lost values %d, "
                "wrong values in the run %d, runs not saying exactly once %d, files set aside %d\n",
                GetParam().name, counts.runs, total, counts.savingStopped, counts.lostValues, counts.wrongInRun,
                counts.chattyRuns, counts.setAside);
    EXPECT_EQ(counts.lostValues, 0);
    EXPECT_EQ(counts.wrongInRun, 0);
    EXPECT_EQ(counts.chattyRuns, 0);
    EXPECT_EQ(counts.setAside, 0);
    EXPECT_GT(counts.savingStopped, 0) << "the sweep never reached a failure";
}

INSTANTIATE_TEST_SUITE_P(Sweeps, FailingDisk,
                         ::testing::Values(SweepCase{"DiskFillsUp", FaultyDisk::Fault::FullFromNthWrite},
                                           SweepCase{"OneOperationFails", FaultyDisk::Fault::NthOperationOnce}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bd
