/*
 * Checks that the static PlayerPrefs calls reach the store installed last, that Install hands back
 * the one it replaces, and that a replaced store keeps its values.
 */
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

TEST(PlayerPrefs, AnswersWithoutAStoreAndForwardsToTheInstalledOne)
{
    PlayerPrefs::SetInt(PrefKeys::Day, 3);  // nothing installed: the built-in store answers
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Day), 3);

    MemoryPreferenceStore installed;
    EXPECT_EQ(PlayerPrefs::Install(&installed), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Day), 0);
    PlayerPrefs::SetFloat(PrefKeys::Cash, 1.5f);
    EXPECT_EQ(installed.GetFloat(PrefKeys::Cash), 1.5f);

    MemoryPreferenceStore nested;
    PreferenceStore* previous = PlayerPrefs::Install(&nested);
    EXPECT_EQ(previous, &installed);
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::Cash), 0.0f);
    PlayerPrefs::Install(previous);
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::Cash), 1.5f);

    // Removing the local store before it goes out of scope leaves PlayerPrefs with no pointer to
    // it; the built-in store still holds its 3.
    EXPECT_EQ(PlayerPrefs::Install(nullptr), &installed);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::Day), 3);
}

} // namespace
} // namespace bd
