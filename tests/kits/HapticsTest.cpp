/*
 * Plays haptic patterns through the static Haptics front and checks that they reach the installed
 * backend in order, that removing it brings silence, and that the patterns have the expected
 * names. The backend is installed by address and lives on the test's stack, so a test that
 * installs one puts nullptr back before it returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/kits/Haptics.h"
#include "platform/kits/RecordingHaptics.h"
#if BARBERSHOP_WINDOW
#include "platform/kits/sdl/SdlRumbleHaptics.h"
#endif

namespace bd {
namespace {

TEST(HapticsTest, InstalledRecorderSeesEveryPatternInOrder)
{
    RecordingHaptics recorder;
    Haptics::InstallBackend(&recorder);
    Haptics::Play(HapticPattern::LightImpact);
    Haptics::Play(HapticPattern::LightImpact);
    Haptics::Play(HapticPattern::Warning);
    Haptics::Play(HapticPattern::Success);
    Haptics::Play(HapticPattern::Selection);
    Haptics::InstallBackend(nullptr);
    Haptics::Play(HapticPattern::Warning); // back to silence: not recorded, not a crash

    EXPECT_EQ(recorder.played(), (std::vector<HapticPattern>{HapticPattern::LightImpact, HapticPattern::LightImpact,
                                                            HapticPattern::Warning, HapticPattern::Success,
                                                            HapticPattern::Selection}));
    // The two equal impacts in a row must arrive as two entries and not be merged into one.
    EXPECT_EQ(recorder.count(HapticPattern::LightImpact), 2);
    EXPECT_EQ(recorder.count(HapticPattern::Warning), 1);
    // With nullptr installed, backend() still returns a reference, and it must no longer be the
    // recorder.
    EXPECT_NE(&Haptics::backend(), &recorder);
}

TEST(HapticsTest, PatternNamesAreDistinct)
{
    EXPECT_EQ(HapticPatternName(HapticPattern::LightImpact), "LightImpact");
    EXPECT_EQ(HapticPatternName(HapticPattern::Success), "Success");
    EXPECT_EQ(HapticPatternName(HapticPattern::Warning), "Warning");
    EXPECT_EQ(HapticPatternName(HapticPattern::Selection), "Selection");
}

#if BARBERSHOP_WINDOW
TEST(HapticsTest, RumbleWithoutAControllerDoesNothing)
{
    SdlRumbleHaptics rumble;
    Haptics::InstallBackend(&rumble);
    for (HapticPattern pattern : {HapticPattern::LightImpact, HapticPattern::Success, HapticPattern::Warning,
                                  HapticPattern::Selection}) {
        Haptics::Play(pattern);
    }
    // Removed before the check below, because GTEST_SKIP returns from the test at once and the
    // local backend would then be destroyed while still installed. The patterns have been played
    // by this point even when the test ends up skipped.
    Haptics::InstallBackend(nullptr);
    if (rumble.hasController()) {
        GTEST_SKIP() << "a game controller is attached to this machine";
    }
}
#endif

} // namespace
} // namespace bd
