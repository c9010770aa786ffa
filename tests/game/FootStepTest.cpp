/*
 * Checks, in simulated game time, how a trail lights its markers one after another, clears them
 * and starts again. The fixture fills an inactive trail, Enable() activates it and notes the
 * moment, and RunTo() steps the engine to a time counted from there. Lit() then turns the markers
 * into a string to compare. The time scale is global state, so it is put back around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/customers/FootStep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/support/FrameTime.h"

namespace bd::test {
namespace {

// A trail of three hidden markers with a 0.4 s pace, read as "100" for lit/unlit.
class FootStepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Time::SetTimeScale(1.0f);
        Scene& scene = engine.activeScene();
        trailObject = &scene.CreateGameObject("Trail");
        // Inactive until Enable(), so that the pace and the markers are in place before the trail
        // first runs.
        trailObject->SetActive(false);
        trail = trailObject->AddComponent<FootStep>();
        trail->delayTime = 0.4f;
        for (int i = 0; i < 3; ++i) {
            GameObject& marker = scene.CreateGameObject("Step " + std::to_string(i));
            marker.SetActive(false);
            trail->FootStepList.push_back(&marker);
        }
    }
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // Steps until `seconds` of game time have passed since the trail was enabled.
    void RunTo(double seconds)
    {
        // The microsecond of slack keeps rounding in the summed frame times from costing an extra
        // frame.
        while (Time::timeAsDouble() - enabledAt < seconds - 1e-6) {
            engine.Step(kFrame);
        }
    }
    std::string Lit() const
    {
        std::string lit;
        for (GameObject* marker : trail->FootStepList) {
            lit += marker->activeSelf() ? '1' : '0';
        }
        return lit;
    }
    void Enable()
    {
        trailObject->SetActive(true);
        enabledAt = Time::timeAsDouble();
    }

    Engine engine;
    GameObject* trailObject = nullptr;
    FootStep* trail = nullptr;
    double enabledAt = 0.0;
};

// A marker comes every 0.5 s, the 0.4 s pace plus a tenth: at 0.4, 0.9 and 1.4. The trail clears
// at 1.5 and the first marker returns at 1.9. The moments lie 0.02 s either side of each change.
TEST_F(FootStepTest, MarkersLightAtTheirPaceAndTheFullTrailClearsAfterATenth)
{
    Enable();
    struct Moment {
        double at;
        const char* lit;
    } moments[] = {{0.38, "000"}, {0.42, "100"}, {0.88, "100"}, {0.92, "110"}, {1.38, "110"},
                   {1.42, "111"}, {1.48, "111"}, {1.52, "000"}, {1.88, "000"}, {1.92, "100"}};
    for (const Moment& m : moments) {
        RunTo(m.at);
        EXPECT_EQ(Lit(), m.lit) << "at " << m.at << " s";
    }
}

TEST_F(FootStepTest, ATimeScaleOfZeroFreezesTheTrail)
{
    Enable();
    RunTo(0.5);
    Time::SetTimeScale(0.0f);
    // Counted in frames, because RunTo() would not return while game time stands still.
    for (int i = 0; i < 120; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(Lit(), "100");
    Time::SetTimeScale(1.0f);
    RunTo(0.92);
    EXPECT_EQ(Lit(), "110") << "the pause only held the trail";
}

TEST_F(FootStepTest, ReEnablingStartsFromTheFirstMarkerWithOneTrailOnly)
{
    Enable();
    RunTo(0.95);
    ASSERT_EQ(Lit(), "110");
    // Only the component is switched off and on: still one pass, from the first marker.
    trail->setEnabled(false);
    trail->setEnabled(true);
    // The times below count from the restart, so the first marker is due again at 0.4.
    enabledAt = Time::timeAsDouble();
    EXPECT_EQ(trail->counter, 0);
    RunTo(0.42);
    EXPECT_EQ(Lit(), "110") << "markers lit before the restart stay lit";
    RunTo(0.92);
    EXPECT_EQ(Lit(), "110");
    RunTo(1.42);
    EXPECT_EQ(Lit(), "111");
    RunTo(1.52);
    EXPECT_EQ(Lit(), "000") << "one pass clears them; a second pass would have lit another";
}

TEST_F(FootStepTest, AnEmptyTrailSaysWhatIsMissingAndRunsNothing)
{
    // Emptied before Enable(), so that activation finds no markers.
    trail->FootStepList.clear();
    LogCapture log;
    Enable();
    engine.Step(kFrame);
    EXPECT_TRUE(log.contains("FootStepList is empty"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

} // namespace
} // namespace bd::test
