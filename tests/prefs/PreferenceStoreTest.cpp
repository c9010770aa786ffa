/*
 * Holds the memory store and the SQLite store to one set of rules, then tests what only the file
 * store has: values that outlive the object, and counts of file reads and writes. Each rule test
 * gets a fresh store from its StoreKind's factory, with the SQLite file placed in the fixture's
 * temporary folder. The later tests open a second store on the same path to tell what reached the
 * file from what is only held in memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd {
namespace {

using test::TempFolder;

// A failed open is recorded with its detail but does not stop the test, so the caller still gets
// whatever pointer the result holds. The move is needed because a member of a local is not moved
// implicitly on return.
std::unique_ptr<SqlitePreferenceStore> OpenSqlite(const std::filesystem::path& file)
{
    SqlitePreferenceStore::OpenResult result = SqlitePreferenceStore::Open(file);
    EXPECT_EQ(result.problem, PreferenceFileProblem::None) << result.detail;
    return std::move(result.store);
}

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const TempFolder&)> make;
};

const StoreKind kStoreKinds[] = {
    {"Memory", [](const TempFolder&) { return std::make_unique<MemoryPreferenceStore>(); }},
    {"Sqlite", [](const TempFolder& folder) { return OpenSqlite(folder / "prefs.db"); }},
};

// The rules every store must keep alike, so tests on the memory store mean what they say
// about the file store.
class StoreRules : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        store = GetParam().make(folder);
        // A fatal failure in SetUp keeps the test body from running, so the bodies use the store
        // without a null check.
        ASSERT_NE(store, nullptr);
    }
    // Declared before the store and so destroyed after it: the database is closed while its folder
    // object still exists.
    TempFolder folder;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(StoreRules, UnwrittenKeysReadZero)
{
    for (const char* key : {"Cash", "Day", "Tutorial", "", "never-written"}) {
        EXPECT_EQ(store->GetInt(key), 0) << key;
        EXPECT_EQ(store->GetFloat(key), 0.0f) << key;
    }
}

TEST_P(StoreRules, KeysAreCaseSensitive)
{
    store->SetInt(PrefKeys::Cash, 7);
    store->SetInt("cash", 8);
    EXPECT_EQ(store->GetInt(PrefKeys::Cash), 7);
    EXPECT_EQ(store->GetInt("cash"), 8);
    // Neither spelling was written, so a store that folded case or trimmed spaces would answer 7
    // or 8 here.
    EXPECT_EQ(store->GetInt("CASH"), 0);
    EXPECT_EQ(store->GetInt("Cash "), 0);
}

TEST_P(StoreRules, AKeyHoldsOneTypeAndReadsZeroAsTheOther)
{
    store->SetInt(PrefKeys::Day, 5);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 5);
    EXPECT_EQ(store->GetFloat(PrefKeys::Day), 0.0f);

    store->SetFloat(PrefKeys::Day, 2.5f);  // replaces the int
    EXPECT_EQ(store->GetFloat(PrefKeys::Day), 2.5f);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 0);

    store->SetInt(PrefKeys::Day, -3);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), -3);
    EXPECT_EQ(store->GetFloat(PrefKeys::Day), 0.0f);
}

TEST_P(StoreRules, LatestWriteWins)
{
    store->SetFloat(PrefKeys::Cash, 10.25f);
    store->SetFloat(PrefKeys::Cash, 0.0f);
    store->SetFloat(PrefKeys::Cash, 99.99f);
    EXPECT_EQ(store->GetFloat(PrefKeys::Cash), 99.99f);
}

TEST_P(StoreRules, NotANumberIsRefusedAndTheOldValueKept)
{
    store->SetFloat(PrefKeys::Cash, 12.5f);
    // Capturing starts after the good write, so the one warning counted belongs to the refused
    // value.
    LogCapture capture;
    store->SetFloat(PrefKeys::Cash, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat(PrefKeys::Cash), 12.5f);
    EXPECT_EQ(capture.count(LogLevel::Warning), 1);
    EXPECT_TRUE(capture.contains("\"Cash\""));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreRules, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys that break a store which pastes keys into SQL or trips over bytes.
const std::vector<std::string> kAwkwardKeys = {
    "Cash",
    "",
    "two words",
    "it's \"quoted\"",
    "'); DROP TABLE prefs; --",
    "%_*?",
    "Ünïcödé ✂ 理髪",
    std::string(1000, 'k'),
};

TEST(SqlitePreferenceStore, ValuesSurviveReopeningTheFile)
{
    TempFolder folder;
    const auto file = folder / "prefs.db";
    // The lists are shorter than the eight keys, so the indexes wrap: key 7 gets ints[2], 100, and
    // floats[1], -2.5. Values are compared exactly, extremes included.
    const int ints[] = {1, -1, 100, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    const float floats[] = {0.1f, -2.5f, 123456.78f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
    {
        // The inner scope destroys this store before the file is opened again, so the values read
        // below must come from the file.
        auto store = OpenSqlite(file);
        for (std::size_t k = 0; k < kAwkwardKeys.size(); ++k) {
            // The suffixes give each awkward key an int and a float entry of its own; under one
            // shared key the float would replace the int.
            store->SetInt(kAwkwardKeys[k] + "#i", ints[k % std::size(ints)]);
            store->SetFloat(kAwkwardKeys[k] + "#f", floats[k % std::size(floats)]);
        }
    }
    auto reopened = OpenSqlite(file);
    for (std::size_t k = 0; k < kAwkwardKeys.size(); ++k) {
        EXPECT_EQ(reopened->GetInt(kAwkwardKeys[k] + "#i"), ints[k % std::size(ints)]) << kAwkwardKeys[k];
        EXPECT_EQ(reopened->GetFloat(kAwkwardKeys[k] + "#f"), floats[k % std::size(floats)]) << kAwkwardKeys[k];
        EXPECT_EQ(reopened->GetFloat(kAwkwardKeys[k] + "#i"), 0.0f) << kAwkwardKeys[k];
    }
}

// The game reads some keys every frame: the file is read once, when opened, reads are
// answered from memory, and every write that changes a value reaches the file at once.
TEST(SqlitePreferenceStore, TheFileIsReadOnceAndChangesAreWrittenAtOnce)
{
    TempFolder folder;
    const auto file = folder / "prefs.db";
    {
        auto earlier = OpenSqlite(file);
        earlier->SetInt(PrefKeys::Day, 4);
        earlier->SetFloat(PrefKeys::Cash, 2.5f);
    }
    auto store = OpenSqlite(file);
    const struct {
        const char* key;
        int asInt;
        float asFloat;
    } reads[] = {{"Day", 4, 0.0f}, {"Cash", 0, 2.5f}, {"Never", 0, 0.0f}};
    // Reads each key 100 times as both types, the missing one too, so a store that went back to
    // the file for an absent key or a mismatched type would raise the read count.
    for (int frame = 0; frame < 100; ++frame) {
        for (const auto& read : reads) {
            ASSERT_EQ(store->GetInt(read.key), read.asInt) << read.key;
            ASSERT_EQ(store->GetFloat(read.key), read.asFloat) << read.key;
        }
    }
    EXPECT_EQ(store->fileReads(), 1) << "the one read when opened";
    EXPECT_EQ(store->fileWrites(), 0);

    store->SetInt(PrefKeys::Day, 5);
    // A second store has its own memory, so it can see 5 only if the write is already in the file
    // while the first store is still open.
    EXPECT_EQ(OpenSqlite(file)->GetInt(PrefKeys::Day), 5) << "the write reached the file";
    EXPECT_EQ(store->fileWrites(), 1);
    store->SetInt(PrefKeys::Day, 5);
    store->SetFloat(PrefKeys::Cash, 2.5f);
    EXPECT_EQ(store->fileWrites(), 1) << "writing the value a key holds needs no write";

    store->SetFloat(PrefKeys::Day, 1.5f);
    EXPECT_EQ(store->GetInt(PrefKeys::Day), 0);
    EXPECT_EQ(store->GetFloat(PrefKeys::Day), 1.5f);
    EXPECT_EQ(OpenSqlite(file)->GetFloat(PrefKeys::Day), 1.5f);
    // Never already reads 0, but as a missing key, so this counts as a change. It is the third
    // write, after Day as 5 and Day as 1.5; the two repeated values added none.
    store->SetInt("Never", 0);
    EXPECT_EQ(OpenSqlite(file)->GetInt("Never"), 0);
    EXPECT_EQ(store->fileWrites(), 3) << "a key read as missing is written when set, even to 0";
    EXPECT_EQ(store->fileReads(), 1);
}

} // namespace
} // namespace bd
