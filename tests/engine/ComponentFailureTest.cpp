/*
 * Checks that an exception thrown by a component or a frame hook is contained: it is logged once
 * and the rest of the frame goes on. Faulty throws from one chosen callback, while a Counter on
 * another object shows by its update count that no frame was lost. A parameterised test covers the
 * callbacks of a live component, and separate tests cover teardown, re-enabling, calls made
 * through CallComponent, and hooks. LogCapture is created before the components because Awake can
 * already throw inside AddComponent.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/EngineTestSupport.h"

namespace bd {
namespace {
using test::StepFrames;

// Throws from the one callback it is told to; counts the calls that got through.
class Faulty : public Component {
public:
    explicit Faulty(std::string throwIn) : throwIn_(std::move(throwIn)) {}
    void Awake() override { Maybe("Awake"); }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override
    {
        // Checked before the routine is started, so a failure in Start leaves no routine behind.
        Maybe("Start");
        StartCoroutine(Ticking());
    }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void Update() override
    {
        Maybe("Update");
        // Comes after the check, so an Update that throws is not counted.
        ++updates;
    }
    void LateUpdate() override { Maybe("LateUpdate"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void OnApplicationPause(bool) override { Maybe("OnApplicationPause"); }

    Routine Ticking()
    {
        // Throws before the first wait, while StartCoroutine is still running the body. The check
        // inside the loop throws later, when a frame resumes the routine.
        Maybe("routine start");
        for (;;) {
            co_await NextFrame{};
            ++ticks;
            Maybe("routine");
        }
    }

    int updates = 0;
    int ticks = 0;

private:
    // Each callback passes its own name, and only an exact match throws. The name goes into the
    // message so that the test can find it in the log.
    void Maybe(const char* callback)
    {
        if (throwIn_ == callback) {
            throw std::runtime_error("the comb broke in " + std::string(callback));
        }
    }
    std::string throwIn_;
};

// The healthy neighbour: one count for each frame in which it was updated.
class Counter : public Component {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

struct FailureCase {
    const char* callback;
    const char* logged; // the callback as the log names it
};

// OnDisable and OnDestroy are left to a test of their own, since they run while the object is
// going away. Both routine cases are logged as "a routine", as the log does not say how far the
// routine had got.
const FailureCase kFailures[] = {
    {"Awake", "Awake"},
    {"OnEnable", "OnEnable"},
    {"Start", "Start"},
    {"FixedUpdate", "FixedUpdate"},
    {"Update", "Update"},
    {"LateUpdate", "LateUpdate"},
    {"routine start", "a routine"},
    {"routine", "a routine"},
    {"OnApplicationPause", "OnApplicationPause"},
};

class ComponentFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ComponentFailure, DisablesOnlyThatComponentLogsOnceAndTheRunGoesOn)
{
    Engine engine;
    LogCapture log;
    Counter* neighbour = CreateGameObject("Customer").AddComponent<Counter>();
    Faulty* faulty = CreateGameObject("Barber").AddComponent<Faulty>(GetParam().callback);
    StepFrames(engine, 3);
    // Delivers the pause callback that one of the cases throws from. Neither call advances a
    // frame, so the neighbour's total stays at 3 + 3 = 6.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    StepFrames(engine, 3);

    EXPECT_TRUE(faulty->hasFailed());
    EXPECT_FALSE(faulty->enabled());
    EXPECT_FALSE(faulty->isActiveAndEnabled());
    // Matters most for cases such as Update, where Start had already set a routine going before
    // the failure.
    EXPECT_EQ(engine.routineCount(), 0u) << "a failed component's routines stop with it";
    EXPECT_EQ(neighbour->updates, 6) << "the other components keep running every frame";
    // An assertion that ends the test on a mismatch, because back() on an empty list would be
    // undefined.
    ASSERT_EQ(log.count(LogLevel::Error), 1);
    const std::string& line = log.lines().back().text;
    for (const std::string& fragment : {std::string("'Barber'"), std::string("Faulty"), std::string(GetParam().logged),
                                       "the comb broke in " + std::string(GetParam().callback)}) {
        EXPECT_NE(line.find(fragment), std::string::npos) << fragment << " missing from: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Callbacks, ComponentFailure, ::testing::ValuesIn(kFailures), [](const auto& info) {
    std::string name = info.param.callback;
    // Test names may not contain spaces, so "routine start" becomes "routinestart".
    std::erase(name, ' ');
    return name;
});

TEST(ComponentFailureOnTheWayOut, OnDisableAndOnDestroyFailuresStillFinishTheDestroy)
{
    for (const char* callback : {"OnDisable", "OnDestroy"}) {
        SCOPED_TRACE(callback);
        Engine engine;
        LogCapture log;
        GameObject& barber = CreateGameObject("Barber");
        Faulty* faulty = barber.AddComponent<Faulty>(callback);
        Counter* neighbour = CreateGameObject("Customer").AddComponent<Counter>();
        StepFrames(engine, 2);
        // Teardown runs the throwing hook at the end of the next frame. The object must still
        // vanish, and the neighbour must reach 2 + 2 = 4 updates.
        Destroy(&barber);
        StepFrames(engine, 2);
        EXPECT_EQ(FindGameObject("Barber"), nullptr);
        EXPECT_EQ(neighbour->updates, 4);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        EXPECT_TRUE(log.contains(callback));
        (void)faulty;
    }
}

TEST(ComponentFailureAgain, AComponentTurnedBackOnFailsQuietlyTheSecondTime)
{
    Engine engine;
    LogCapture log;
    Faulty* faulty = CreateGameObject("Barber").AddComponent<Faulty>("Update");
    StepFrames(engine, 2);
    // Failing does not bar a component from being switched on again. Its next Update throws once
    // more and disables it again, without a second log line.
    faulty->setEnabled(true);
    StepFrames(engine, 2);
    EXPECT_FALSE(faulty->enabled());
    EXPECT_EQ(log.count(LogLevel::Error), 1) << "one line per component, not one per frame";
}

TEST(ComponentFailureFromASystem, CallComponentDisablesTheComponentAnEngineSystemCalled)
{
    Engine engine;
    LogCapture log;
    Counter* counter = CreateGameObject("Mirror").AddComponent<Counter>();
    StepFrames(engine, 1);
    // Runs the callable on the component's behalf and treats an exception like one from its own
    // callbacks. The string names the callback in the log. The counter stays at the 1 update it
    // had before, despite two more frames.
    CallComponent(*counter, "OnWillRenderObject", [] { throw std::logic_error("no camera"); });
    StepFrames(engine, 2);
    EXPECT_EQ(counter->updates, 1);
    EXPECT_TRUE(counter->hasFailed());
    EXPECT_TRUE(log.contains("'Mirror' Counter: OnWillRenderObject threw: no camera"));
}

TEST(FrameHookFailure, IsLoggedOnceAndTheFrameGoesOn)
{
    Engine engine;
    LogCapture log;
    Counter* counter = CreateGameObject("Shop").AddComponent<Counter>();
    int lateHooks = 0;
    // Throws in the same phase as the component updates, so both the counter and the later
    // LateUpdate hook must still reach 3. The single log line does not tell whether the hook is
    // called again after its first failure.
    engine.AddFrameHook(FramePhase::Update, [] { throw std::runtime_error("physics lost a body"); });
    engine.AddFrameHook(FramePhase::LateUpdate, [&] { ++lateHooks; });
    StepFrames(engine, 3);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(lateHooks, 3);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(log.contains("physics lost a body"));
}

} // namespace
} // namespace bd
