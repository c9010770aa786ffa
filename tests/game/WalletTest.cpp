#include "game/Wallet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/PrefKeys.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/OpenPreferenceStore.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/PrefsTestSupport.h"

namespace bd::test {
namespace {

// Floats as earlier builds stored them, and the cents they stand for.
struct StoredCase {
    float stored;
    Cents cents;
};

const StoredCase kOldStores[] = {
    {0.0f, 0},
    {18.96f, 1896},
    {0.1f, 10},
    {123456.79f, 12345679},
    {167772.16f, 16777216},  // the last total a float holds to the cent
    {167772.17f, 16777217},  // the float is 167772.171875
    {1234567.9f, 123456790}, // the float is 1234567.875
    {12345678.0f, 1234567800},
    {10.005f, 1000}, // an unrounded menu sum: halves go to the even cent
    {10.015f, 1002},
    {-2.25f, -225},
};

TEST(Wallet, AStoreWrittenByAnEarlierBuildLoadsToTheExactCentsAndWritesBackUnchanged)
{
    TempFolder folder;
    const auto file = folder / "prefs.db";
    for (const StoredCase& c : kOldStores) {
        {
            std::unique_ptr<PreferenceStore> old = OpenPreferenceStore(file);
            old->SetFloat(PrefKeys::Cash, c.stored);
        }
        std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(file);
        PreferenceStore* previous = PlayerPrefs::Install(store.get());
        EXPECT_EQ(Wallet::Balance(), c.cents) << c.stored;
        EXPECT_EQ(Wallet::Add(0), c.cents) << c.stored;
        const bool unrounded = c.stored == 10.005f || c.stored == 10.015f;
        // A rounded total keeps its float; an unrounded menu sum gets the nearest float to its cents.
        EXPECT_EQ(store->GetFloat(PrefKeys::Cash), unrounded ? Wallet::StoredForm(c.cents) : c.stored) << c.stored;
        PlayerPrefs::Install(previous);
    }
}

TEST(Wallet, LargeTotalsAddUpToTheCentAndReadBackFromTheStore)
{
    MemoryPreferenceStore prefs;
    PreferenceStore* previous = PlayerPrefs::Install(&prefs);
    prefs.SetFloat(PrefKeys::Cash, 167772.16f);
    // A float sum would give 167772.18 here: 167772.16f + 0.01f rounds to the float 167772.171875,
    // whose single-precision cents come out at ...218.
    EXPECT_EQ(Wallet::AddDollars(0.01f), 16777217);
    EXPECT_EQ(Wallet::Balance(), 16777217) << "read back from the store's float";
    EXPECT_EQ(Wallet::Add(1), 16777218) << "the sum is exact; the store's float holds it to its own spacing";
    EXPECT_EQ(Wallet::Add(-Wallet::Balance()), 0);
    EXPECT_FALSE(std::signbit(prefs.GetFloat(PrefKeys::Cash))) << "no negative zero in the store";
    PlayerPrefs::Install(previous);
}

TEST(Wallet, DollarsBecomeCentsHalvesToEvenAndDamagedValuesStayBounded)
{
    const StoredCase cases[] = {
        {0.125f, 12}, {-0.125f, -12}, {0.135f, 14}, {0.025f, 2}, {18.0f, 1800}, {-0.0f, 0}, {0.004f, 0}, {0.005f, 0},
    };
    for (const StoredCase& c : cases) {
        EXPECT_EQ(CentsOf(c.stored), c.cents) << c.stored;
    }
    EXPECT_EQ(CentsOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(CentsOf(std::numeric_limits<float>::infinity()), Cents{1} << 62);
    EXPECT_EQ(CentsOf(-std::numeric_limits<float>::infinity()), -(Cents{1} << 62));
    EXPECT_EQ(CentsOf(3.0e38f), Cents{1} << 62);
}

} // namespace
} // namespace bd::test
