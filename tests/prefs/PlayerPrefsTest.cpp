/*
 * Swaps stores behind the static PlayerPrefs calls and checks that reads and writes reach the one
 * installed last. Install returns the store it displaces, or null if the built-in one was
 * answering, so a caller can put the previous one back.
 */
#include <gtest/gtest.h>

#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bd {
namespace {

TEST(PlayerPrefs, AnswersWithoutAStoreAndForwardsToTheInstalledOne)
{
    PlayerPrefs::SetInt("Day", 3);  // nothing installed: the built-in store answers
    EXPECT_EQ(PlayerPrefs::GetInt("Day"), 3);

    MemoryPreferenceStore installed;
    EXPECT_EQ(PlayerPrefs::Install(&installed), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("Day"), 0);
    PlayerPrefs::SetFloat("Cash", 1.5f);
    EXPECT_EQ(installed.GetFloat("Cash"), 1.5f);

    MemoryPreferenceStore nested;
    PreferenceStore* previous = PlayerPrefs::Install(&nested);
    EXPECT_EQ(previous, &installed);
    EXPECT_EQ(PlayerPrefs::GetFloat("Cash"), 0.0f);
    PlayerPrefs::Install(previous);
    EXPECT_EQ(PlayerPrefs::GetFloat("Cash"), 1.5f);

    // Detaches the local store before it is destroyed. The built-in store still holds its 3.
    EXPECT_EQ(PlayerPrefs::Install(nullptr), &installed);
    EXPECT_EQ(PlayerPrefs::GetInt("Day"), 3);
}

} // namespace
} // namespace bd
