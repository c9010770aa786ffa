/*
 * Writes a store with out-of-range and wrongly typed values through the game's own
 * SqlitePreferenceStore, runs the shop on it, then opens the store again. The run must succeed,
 * say on the standard error what it changed, and leave the mended values saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/PrefKeys.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "tests/support/GameProcess.h"

namespace bd {
namespace {

namespace fs = std::filesystem;
using test::GameRun;
using test::RunGame;
using test::TempFolder;

// A hand-edited store as the shop meets it: "Day" -5 asked for -10 customers, "Cash" saved
// as a whole number was dropped to 0 without a word.
TEST(SavedValuesRun, AreBroughtIntoRangeBeforeTheShopReadsThem)
{
    TempFolder home;
    const fs::path data = home / "data-dir";
    fs::create_directory(data);
    {
        // The block ends the test's own hold on the store before the game starts, so the two do
        // not have the database open together.
        auto opened = SqlitePreferenceStore::Open(data / "prefs.db");
        ASSERT_NE(opened.store, nullptr) << opened.detail;
        opened.store->SetInt(PrefKeys::ProgressSetUpDone, 1);
        opened.store->SetInt(PrefKeys::Tutorial, 1);
        opened.store->SetInt(PrefKeys::Day, -5);
        // Saved with SetInt on purpose, although the value is read back as a float at the end: the
        // stored type is what is wrong here, not the amount.
        opened.store->SetInt(PrefKeys::Cash, 75);
    }

    const GameRun run =
        RunGame({"--headless", "--scene", "Shop", "--frames", "30", "--data-dir", data.string()}, home.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("barbershop: warning: Preferences: \"Day\" was -5, out of its range 1 to 1073741822; "
                           "set it to 1\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Preferences: \"Cash\" was saved as a whole number (75); read it as a number\n"),
              std::string::npos)
        << run.err;
    auto after = SqlitePreferenceStore::Open(data / "prefs.db");
    ASSERT_NE(after.store, nullptr) << after.detail;
    EXPECT_EQ(after.store->GetInt(PrefKeys::Day), 1);
    // 75 has an exact float form, so comparing with EXPECT_EQ is sound.
    EXPECT_EQ(after.store->GetFloat(PrefKeys::Cash), 75.0f);
}

} // namespace
} // namespace bd
