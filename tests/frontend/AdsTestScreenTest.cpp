/*
 * Drives the ads test screen through its buttons and its active state, then checks the reward
 * list, the reward text and the simulated ad network.
 */
#include <gtest/gtest.h>

#include "base/UiNames.h"
#include "frontend/SampleScene.h"
#include "platform/ui/Text.h"
#include "services/AdsManager.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

using AdsTestScreenTest = FrontendTest;

TEST_F(AdsTestScreenTest, JoinsTheRewardListOnlyWhileEnabled)
{
    Load(SceneTable::AdsTest.name);
    Step();
    GameObject* screen = Find("SampleScene");
    ASSERT_NE(screen, nullptr);
    // Each round leaves the list and joins it again. If hiding did not remove the listener, the
    // first joining and three more would make 4 instead of 1.
    for (int i = 0; i < 3; ++i) {
        screen->SetActive(false);
        screen->SetActive(true);
    }
    EXPECT_EQ(AdsManager::OnRewardedVideoCompleted.size(), 1u);
    AdsManager::OnRewardedVideoCompleted.Invoke();
    // One listener means one reward for one completed video.
    EXPECT_EQ(Find(UiNames::RewardText)->GetComponent<Text>()->text, "1");
    screen->SetActive(false);
    EXPECT_EQ(AdsManager::OnRewardedVideoCompleted.size(), 0u);
}

TEST_F(AdsTestScreenTest, ButtonsDriveTheViewsAndHideTakesBoth)
{
    Load(SceneTable::AdsTest.name);
    Run(1.5);
    Press(UiNames::ShowTestBannerBtn);
    Press(UiNames::ShowRectBannerBtn);
    Step();
    EXPECT_TRUE(Ads::simulatedNetwork().bannerVisible());
    EXPECT_TRUE(Ads::simulatedNetwork().mrecVisible());
    Press(UiNames::HideBannerBtn);
    // The single hide button takes down both views opened above.
    EXPECT_FALSE(Ads::simulatedNetwork().bannerState().shown);
    EXPECT_FALSE(Ads::simulatedNetwork().mrecState().shown);
    Press(UiNames::ShowInterstitialBtn);
    EXPECT_EQ(AdCalls("show interstitial"), 1);
    // Showing an interstitial gives no reward, so the text stays at its starting value.
    EXPECT_EQ(Find(UiNames::RewardText)->GetComponent<Text>()->text, "0");
}

} // namespace
} // namespace bd::test
