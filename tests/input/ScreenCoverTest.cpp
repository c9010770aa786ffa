#include <gtest/gtest.h>

#include <memory>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/input/Input.h"
#include "platform/input/ScreenCover.h"

namespace bd {
namespace {

TEST(ScreenCover, StaysUpUntilEveryHolderHasLoweredIt)
{
    int ad = 0;
    int dialog = 0;
    ScreenCover::Raise(&ad, "ad");
    ScreenCover::Raise(&ad, "ad"); // a second raise by the same holder is one entry
    ScreenCover::Raise(&dialog, "dialog");
    EXPECT_TRUE(Input::IsCovered());

    ScreenCover::Lower(&ad);
    EXPECT_TRUE(Input::IsCovered()) << "the dialog still covers the screen";
    EXPECT_EQ(ScreenCover::coveredBy(), "dialog");

    ScreenCover::Lower(&dialog);
    ScreenCover::Lower(&dialog); // lowering twice is harmless
    EXPECT_FALSE(Input::IsCovered());
    EXPECT_EQ(ScreenCover::coveredBy(), "");
}

// The simulated network covers the screen exactly while a full-screen ad shows, and
// never leaves the cover up when the ad goes some other way than its close button.
TEST(ScreenCover, FollowsTheSimulatedNetworksFullScreenAd)
{
    struct Case {
        const char* name;
        void (*endAd)(std::unique_ptr<SimulatedAdNetwork>&);
    };
    const Case cases[] = {
        {"closed", [](std::unique_ptr<SimulatedAdNetwork>& n) { n->CloseCurrentAd(); }},
        {"reset", [](std::unique_ptr<SimulatedAdNetwork>& n) { n->Reset(3); }},
        {"destroyed", [](std::unique_ptr<SimulatedAdNetwork>& n) { n.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto network = std::make_unique<SimulatedAdNetwork>(5);
        network->setDefaultLoadDelay(0.0f);
        network->setPlayerClosesAds(true);
        network->Initialize();
        network->LoadInterstitial("inter");
        network->Pump(0.1f);
        ASSERT_TRUE(network->IsInterstitialReady("inter"));
        EXPECT_FALSE(Input::IsCovered());

        network->ShowInterstitial("inter");
        EXPECT_TRUE(Input::IsCovered());
        EXPECT_EQ(ScreenCover::coveredBy(), "full-screen ad");

        c.endAd(network);
        EXPECT_FALSE(Input::IsCovered());
    }
}

} // namespace
} // namespace bd
