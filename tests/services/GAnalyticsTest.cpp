/*
 * Checks that calls to the static G_Analytics functions reach the installed SDK with exactly the
 * expected texts. The fixture puts a recording SDK in place through Analytics::Install, a test
 * calls G_Analytics, and the recorder's list is then compared, in order, with the expected calls.
 * Because that install is global, the fixture withdraws it again when a test ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "services/G_Analytics.h"

namespace bd {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One entry per SDK call: its kind and its fields exactly as passed.
struct SdkCall {
    std::string kind;
    std::vector<std::string> fields;
    bool operator==(const SdkCall&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// SdkCall. The brackets keep empty fields and spaces visible in a failure: a design call with the
// text ":" prints as design [:].
void PrintTo(const SdkCall& call, std::ostream* out)
{
    *out << call.kind;
    for (const std::string& field : call.fields) {
        *out << " [" << field << "]";
    }
}

class RecordingSdk final : public AnalyticsSdk {
public:
    std::vector<SdkCall> calls;

    void Initialize() override { calls.push_back({"initialise", {}}); }
    // Stays false even after Initialize, so the calls expected below must arrive although the SDK
    // reports that it is not initialised.
    bool isInitialized() const override { return false; }
    // The view may point at a text that was joined just for this call, so a std::string copy is
    // stored and can still be compared later.
    void DesignEvent(std::string_view eventId) override { calls.push_back({"design", {std::string(eventId)}}); }
    void ProgressionEvent(ProgressionStatus status, std::string_view level1, std::string_view level2) override
    {
        calls.push_back({"progression", {std::string(ProgressionStatusName(status)), std::string(level1), std::string(level2)}});
    }
    void AdEvent(AdAction action, AdType type, std::string_view networkName, std::string_view placement) override
    {
        calls.push_back({"ad", {std::string(AdActionName(action)), std::string(AdTypeName(type)), std::string(networkName),
                                std::string(placement)}});
    }
    void EndSession() override { calls.push_back({"end session", {}}); }
};

class GAnalyticsTest : public ::testing::Test {
protected:
    // The sdk member is built before this body runs and destroyed after the destructor body, so
    // the installed pointer never outlives the recorder.
    GAnalyticsTest() { Analytics::Install(&sdk); }
    ~GAnalyticsTest() override { Analytics::Install(nullptr); }
    RecordingSdk sdk;
};

struct Case {
    const char* name;
    std::function<void()> call;
    SdkCall expected;
};

TEST_F(GAnalyticsTest, EachOperationMakesExactlyOneCallWithTheseTexts)
{
    // Matching is exact, including case: "GamePlay" and "Gameplay" are different texts. Numbers
    // and names go into the second level, so LogLevelComplete(12) gives Complete, GamePlay,
    // Day_12. For interstitials the argument lands in the network name field and the placement is
    // a fixed text.
    const std::vector<Case> cases = {
        {"initialize", [] { G_Analytics::initialize(); }, {"initialise", {}}},
        {"screen", [] { G_Analytics::LogScreen("MainMenu_Started"); }, {"design", {"screenName:MainMenu_Started"}}},
        {"shop event", [] { G_Analytics::LogEvent("GamePlay", "DayEnd_NextDayPressed"); },
         {"design", {"GamePlay:DayEnd_NextDayPressed"}}},
        {"register event keeps its own case", [] { G_Analytics::LogEvent("Gameplay", "CashRegister_Enter"); },
         {"design", {"Gameplay:CashRegister_Enter"}}},
        {"item name as stored", [] { G_Analytics::LogEvent("GamePlay", "ItemUnlocked_Gold Razor"); },
         {"design", {"GamePlay:ItemUnlocked_Gold Razor"}}},
        {"tutorial day", [] { G_Analytics::LogLevelStart(0); }, {"progression", {"Start", "GamePlay", "Day_0"}}},
        {"day twelve", [] { G_Analytics::LogLevelComplete(12); }, {"progression", {"Complete", "GamePlay", "Day_12"}}},
        {"day fail", [] { G_Analytics::LogLevelFail(3); }, {"progression", {"Fail", "GamePlay", "Day_3"}}},
        {"style start", [] { G_Analytics::LogStyleStartEvent("Fade Cut"); },
         {"progression", {"Start", "GamePlay", "Style_Started_Fade Cut"}}},
        {"style end", [] { G_Analytics::LogStyleEndEvent("beard"); },
         {"progression", {"Complete", "GamePlay", "Style_Ended_beard"}}},
        {"open app", [] { G_Analytics::LogOpenAppEvent("StartingLoading"); },
         {"ad", {"Show", "Interstitial", "StartingLoading", "OpenApp_AdShown"}}},
        {"interstitial", [] { G_Analytics::LogIntersitialEvent("GamePlay"); },
         {"ad", {"Show", "Interstitial", "GamePlay", "AdShown"}}},
        {"rewarded show", [] { G_Analytics::rewardedAdShow("MainMenu", "Cash"); },
         {"ad", {"Show", "RewardedVideo", "MainMenu", "Cash"}}},
        {"rewarded failed", [] { G_Analytics::rewardedVideoFailed("GamePlay", "2xCash"); },
         {"ad", {"FailedShow", "RewardedVideo", "GamePlay", "2xCash"}}},
        {"reward given", [] { G_Analytics::rewardGivenToUser("GamePlay", "SkipCharacter"); },
         {"ad", {"RewardReceived", "RewardedVideo", "GamePlay", "SkipCharacter"}}},
        {"game over", [] { G_Analytics::GameOver(); }, {"end session", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, so calls left from the case before would spoil the
        // comparison. ElementsAre with one element fails on no call as well as on two.
        sdk.calls.clear();
        c.call();
        EXPECT_THAT(sdk.calls, ElementsAre(c.expected));
    }
}

TEST_F(GAnalyticsTest, TextsAreJoinedWithoutChangesEvenWhenEmptyOrOdd)
{
    // Two empty parts still leave the separator, so the expected text is a lone colon rather than
    // an empty string or a dropped call.
    G_Analytics::LogEvent("", "");
    G_Analytics::LogScreen("a:b \"c\"");
    G_Analytics::LogStyleStartEvent("");
    EXPECT_THAT(sdk.calls, ElementsAreArray(std::vector<SdkCall>{
                               {"design", {":"}},
                               {"design", {"screenName:a:b \"c\""}},
                               {"progression", {"Start", "GamePlay", "Style_Started_"}},
                           }));
}

} // namespace
} // namespace bd
