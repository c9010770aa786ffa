/*
 * Steps a headless engine frame by frame and watches blend shape 0 to check that the blink flips
 * it between kOpen and kClosed in phases of random length. The fixture adds the mesh renderer
 * before the blink, which needs one on its object. PhaseLengths is the common probe: it steps the
 * engine and turns weight changes into durations, so tests can judge length, mean and count. An
 * empty result means the eyes held still the whole time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "camera/BlinkEffect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/FrameTime.h"

// Eyes with one blend shape (0 = open, 100 = closed) and the blink on them, stepped with
// the headless frame time.

namespace bd {
namespace {

std::shared_ptr<Mesh> EyeMesh()
{
    auto mesh = std::make_shared<Mesh>("Eyes");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->AddBlendShape("Blink", {{0, -0.1f, 0}, {0, -0.1f, 0}, {0, -0.1f, 0}});
    return mesh;
}

class BlinkEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed seed repeats the same phase lengths on each run, so the bounds on mean and count
        // do not depend on luck.
        Random::InitState(7);
        GameObject& object = engine.activeScene().CreateGameObject("Eyes");
        eyes = object.AddComponent<SkinnedMeshRenderer>();
        eyes->setSharedMesh(EyeMesh());
        // Halfway is neither kOpen nor kClosed, so finding kOpen in the first test proves that
        // enabling the blink wrote it.
        eyes->SetBlendShapeWeight(0, 50.0f);
        blink = object.AddComponent<BlinkEffect>();
    }
    // The time scale is static and outlives the engine; left at 0 it would freeze the tests that
    // run next.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // How long each phase (a run of one weight) lasted over `seconds`, the last one left out.
    std::vector<float> PhaseLengths(float seconds)
    {
        std::vector<float> phases;
        float weight = eyes->GetBlendShapeWeight(0);
        float length = 0.0f;
        for (float t = 0.0f; t < seconds; t += test::kFrame) {
            engine.Step(test::kFrame);
            // A change shows only after a step, so a measured length is a whole number of frames
            // and can exceed the real one by up to a frame.
            length += test::kFrame;
            const float now = eyes->GetBlendShapeWeight(0);
            EXPECT_TRUE(now == BlinkEffect::kOpen || now == BlinkEffect::kClosed) << now;
            if (now != weight) {
                phases.push_back(length);
                length = 0.0f;
                weight = now;
            }
        }
        return phases;
    }

    Engine engine;
    SkinnedMeshRenderer* eyes = nullptr;
    BlinkEffect* blink = nullptr;
};

TEST_F(BlinkEffectTest, OpensAtOnceThenEachPhaseLastsUpToASecond)
{
    EXPECT_EQ(eyes->GetBlendShapeWeight(0), BlinkEffect::kOpen) << "enabling opens the eyes";
    const std::vector<float> phases = PhaseLengths(120.0f);
    ASSERT_GT(phases.size(), 150u);
    float total = 0.0f;
    for (const float length : phases) {
        EXPECT_GT(length, 0.0f);
        EXPECT_LE(length, BlinkEffect::kLongestPhase + test::kFrame + 1e-4f);
        total += length;
    }
    const float mean = total / static_cast<float>(phases.size());
    EXPECT_NEAR(mean, 0.5f, 0.08f) << "the shape changes about every half second";
}

TEST_F(BlinkEffectTest, ScaledTimeHoldsTheBlink)
{
    PhaseLengths(1.0f);
    Time::SetTimeScale(0.0f);
    const float held = eyes->GetBlendShapeWeight(0);
    EXPECT_TRUE(PhaseLengths(5.0f).empty());
    EXPECT_EQ(eyes->GetBlendShapeWeight(0), held);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(PhaseLengths(5.0f).empty());
}

TEST_F(BlinkEffectTest, DisablingStopsTheBlinkAndEnablingKeepsOneRoutine)
{
    // Taken while the blink runs, so its routine is included; a routine left over from one of the
    // five rounds would raise the later count.
    const std::size_t routinesBefore = engine.routineCount();
    for (int i = 0; i < 5; ++i) {
        blink->setEnabled(false);
        test::StepFrames(engine, 3);
        blink->setEnabled(true);
        test::StepFrames(engine, 3);
    }
    EXPECT_EQ(engine.routineCount(), routinesBefore) << "a switched-off blink leaves no routine behind";

    blink->setEnabled(false);
    const float held = eyes->GetBlendShapeWeight(0);
    EXPECT_TRUE(PhaseLengths(5.0f).empty()) << "no blinking while disabled";
    EXPECT_EQ(eyes->GetBlendShapeWeight(0), held);

    // After many switches the eyes still change about twice a second, not once per switch more.
    blink->setEnabled(true);
    const std::vector<float> phases = PhaseLengths(60.0f);
    // 60 s at about 0.5 s a phase gives some 120 phases, so the bounds leave 40 on either side.
    EXPECT_LT(phases.size(), 160u);
    EXPECT_GT(phases.size(), 80u);
}

TEST_F(BlinkEffectTest, DeactivatingTheObjectStopsItToo)
{
    blink->gameObject().SetActive(false);
    // No frame is stepped in between: the routine must be gone as soon as SetActive returns.
    EXPECT_EQ(engine.routineCount(), 0u);
    blink->gameObject().SetActive(true);
    EXPECT_EQ(engine.routineCount(), 1u);
}

TEST_F(BlinkEffectTest, WithoutASkinnedMeshItSaysWhereItBelongs)
{
    LogCapture log;
    GameObject& object = engine.activeScene().CreateGameObject("Hat");
    object.AddComponent<BlinkEffect>();
    EXPECT_TRUE(log.contains("BlinkEffect on 'Hat'"));
    EXPECT_TRUE(log.contains("blend shape 0"));
    test::StepFrames(engine, 120);
}

} // namespace
} // namespace bd
