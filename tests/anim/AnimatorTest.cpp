/*
 * Steps an engine by hand, one fixed frame at a time, and checks what an animator does with its
 * parameters, states, root motion and pose. The tests work from controlled input: they set floats
 * and bools or call Play and CrossFade, step a known number of frames, then compare the state
 * info, clip weights, hip height or summed travel with values worked out from clip lengths.
 * Changes made by Play show at once, while transitions, weights and poses need a frame to run
 * before they are read. Each test builds its own engine, so no state carries over between them.
 * Log captures cover the wrong names, which are reported while the animator carries on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/AnimTestSupport.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using test::kFrame;

// Frame counts stand for time here: 30 frames are half a second, so on a one-second clip they
// advance normalized time by 0.5.
void Frames(Engine& engine, int count)
{
    for (int i = 0; i < count; ++i) {
        engine.Step(kFrame);
    }
}

TEST(AnimatorParameters, DampedFloatApproachesTheTargetWithoutOvershoot)
{
    struct Case {
        float dampTime;
        float seconds;
        float expected; // share of the way from 0 to the target
    };
    // The expected share is 1 - e^(-seconds / dampTime), whatever the number of frames it is split
    // into. For 0.5 s at a damp time of 0.1 that is 1 - e^-5, about 0.993, so the value should
    // read about 1.987 on its way to 2. A damp time of zero has no such quotient and must land on
    // the target in a single call.
    const Case cases[] = {
        {0.1f, 0.1f, 1.0f - std::exp(-1.0f)},
        {0.1f, 0.5f, 1.0f - std::exp(-5.0f)},
        {0.5f, 0.5f, 1.0f - std::exp(-1.0f)},
        {0.5f, 0.25f, 1.0f - std::exp(-0.5f)},
        {0.0f, kFrame, 1.0f},
    };
    Engine engine;
    test::Character character(engine);
    Animator& animator = *character.animator;
    for (const Case& c : cases) {
        // The form without a damp time sets the value at once, so each case starts from 0 and not
        // from where the last one ended.
        animator.SetFloat("Forward", 0.0f);
        float previous = 0.0f;
        // Rounds because the float quotient may fall just under a whole number, and truncating
        // would then lose a frame: 0.25 s must give 15 frames, not 14.
        const int frames = static_cast<int>(std::lround(c.seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            // Damping advances inside the call by the delta time passed in, so the engine is never
            // stepped here. Calling it twice in one frame would move the value twice.
            animator.SetFloat("Forward", 2.0f, c.dampTime, kFrame);
            const float now = animator.GetFloat("Forward");
            EXPECT_GE(now, previous) << "damp " << c.dampTime;
            EXPECT_LE(now, 2.0f) << "damp " << c.dampTime;
            previous = now;
        }
        EXPECT_NEAR(animator.GetFloat("Forward"), 2.0f * c.expected, 1e-3f) << "damp " << c.dampTime << " after " << c.seconds;
    }
}

TEST(AnimatorParameters, DampedFloatEndsExactlyOnTheTargetAndBoolsHoldTheirValue)
{
    Engine engine;
    test::Character character(engine);
    Animator& animator = *character.animator;
    // Ten seconds is twenty damp times, which leaves a gap of about 2 * e^-20, or 4e-9, far below
    // what a float can resolve near 2. Small steps can still stall just short of a target through
    // rounding, so the check below asks for equality and has no tolerance.
    for (int i = 0; i < 600; ++i) {
        animator.SetFloat("Turn", 2.0f, 0.5f, kFrame);
    }
    EXPECT_EQ(animator.GetFloat("Turn"), 2.0f);
    EXPECT_TRUE(animator.GetBool("OnGround")) << "the default of the controller";
    animator.SetBool("CashGiven", true);
    EXPECT_TRUE(animator.GetBool("CashGiven"));

    LogCapture log;
    // Setting an unknown name must not create it: the call is logged, and reading the name back
    // still gives 0.
    animator.SetFloat("Speed", 1.0f);
    EXPECT_TRUE(log.contains("no parameter 'Speed'"));
    EXPECT_EQ(animator.GetFloat("Speed"), 0.0f);
}

TEST(AnimatorStates, PlayJumpsToTheStateAndNormalizedTimeFollowsTheClip)
{
    Engine engine;
    test::Character character(engine);
    Animator& animator = *character.animator;
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Grounded"));

    // Play cuts straight to the state without a fade, so the new state shows before any frame has
    // run and no transition is reported.
    animator.Play("GivingCash");
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("GivingCash"));
    EXPECT_FALSE(animator.GetCurrentAnimatorStateInfo().IsName("Grounded"));
    EXPECT_FALSE(animator.IsInTransition());
    Frames(engine, 30);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 1e-4f);
    // Time is counted in clip lengths and is not wrapped: 90 frames in total on a one-second clip
    // read 1.5, not 0.5.
    Frames(engine, 60);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 1.5f, 1e-4f) << "time runs on past the end";
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("GivingCash")) << "held until CashGiven";

    animator.SetBool("CashGiven", true);
    // One frame is enough to evaluate the condition and start the fade. From then on the current
    // state is already the destination, although the blend is still running.
    Frames(engine, 1);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Grounded"));
    EXPECT_TRUE(animator.IsInTransition());

    animator.SetFloat("Forward", 2.0f); // seated values, so the seated state holds
    animator.SetFloat("Turn", 2.0f);
    // The second argument is the starting point as a share of the clip. With the frames below,
    // 0.25 + 0.5 s * 2 / 2 s gives 0.75.
    animator.Play("Seated", 0.25f);
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.25f, 1e-6f);
    animator.speed = 2.0f;
    Frames(engine, 30); // 0.5 s at double speed on a 2 s clip
    EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo().normalizedTime, 0.75f, 1e-4f);

    LogCapture log;
    animator.Play("Dancing");
    EXPECT_TRUE(log.contains("no state 'Dancing'"));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Seated"));
}

TEST(AnimatorStates, LocomotionWeightsFollowForwardAndTurn)
{
    struct Case {
        float forward, turn;
        float idle, walk, left, right;
    };
    // Walk takes forward clamped to 0..1, a turn clip takes the clamped size of turn out of what
    // walk leaves, and idle gets the rest, so the weights add up to 1. Forward 0.5 with turn -0.5
    // gives walk 0.5, left 0.5 * 0.5 = 0.25 and idle 0.25. At forward 1 nothing is left for a
    // turn, and a negative forward counts as 0.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},   {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
        {0.5f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f},   {0.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.5f},   {0.5f, -0.5f, 0.25f, 0.5f, 0.25f, 0.0f},
        {0.0f, -3.0f, 0.0f, 0.0f, 1.0f, 0.0f},  {-0.4f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {1.0f, 0.9f, 0.0f, 1.0f, 0.0f, 0.0f},
    };
    Engine engine;
    test::Character character(engine);
    Animator& animator = *character.animator;
    for (const Case& c : cases) {
        animator.SetFloat("Forward", c.forward);
        animator.SetFloat("Turn", c.turn);
        // The weights are worked out while the animator updates, so the new parameters need one
        // frame before they can be read.
        Frames(engine, 1);
        const std::string at = "forward " + std::to_string(c.forward) + " turn " + std::to_string(c.turn);
        EXPECT_NEAR(animator.GetClipWeight("Idle"), c.idle, 1e-5f) << at;
        EXPECT_NEAR(animator.GetClipWeight("Walk"), c.walk, 1e-5f) << at;
        EXPECT_NEAR(animator.GetClipWeight("TurnLeft"), c.left, 1e-5f) << at;
        EXPECT_NEAR(animator.GetClipWeight("TurnRight"), c.right, 1e-5f) << at;
    }
}

TEST(AnimatorStates, SittingDrivesBothValuesTowardsTwoAndStandingComesBack)
{
    Engine engine;
    test::Character character(engine);
    Animator& animator = *character.animator;
    int frame = 0;
    // The cap of 240 frames, four seconds, turns a state that is never reached into a failed
    // assertion and not an endless loop. With a damp time of 0.5, 2 * (1 - e^(-t / 0.5)) passes 1
    // at t = 0.5 * ln 2, about 0.347 s, which is the 21st frame.
    for (; frame < 240 && !animator.GetCurrentAnimatorStateInfo().IsName("Seated"); ++frame) {
        animator.SetFloat("Forward", 2.0f, 0.5f, kFrame);
        animator.SetFloat("Turn", 2.0f, 0.5f, kFrame);
        Frames(engine, 1);
    }
    ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Seated")) << "sitting never reached the seated idle";
    // Past 1 takes 0.35 s, then one second of sitting down.
    EXPECT_NEAR(frame * kFrame, 0.35f + 1.0f, 0.1f);
    // Being in the state does not mean its pose is fully blended in, so half a second passes
    // before the hips are measured.
    Frames(engine, 30);
    EXPECT_NEAR(character.hips->localPosition().y, 0.5f, 1e-4f) << "the seated pose lowers the hips";

    for (frame = 0; frame < 240 && !animator.GetCurrentAnimatorStateInfo().IsName("Grounded"); ++frame) {
        animator.SetFloat("Forward", 0.0f, 0.1f, kFrame);
        animator.SetFloat("Turn", 0.0f, 0.1f, kFrame);
        Frames(engine, 1);
    }
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Grounded")) << "standing up never ended";
}

// Takes the animator's root motion from OnAnimatorMove, as a character's locomotion does.
class RootMotionSink : public Component {
public:
    // Expects an Animator on the same object, as the pointer is used unchecked. The deltas cover
    // one frame each, so they have to be summed on every call or that motion is lost.
    void OnAnimatorMove() override
    {
        ++calls;
        const Animator& animator = *GetComponent<Animator>();
        // Added without turning it by the object's rotation: the delta already points along the
        // body's facing, which the yaw cases below rely on.
        travelled += animator.deltaPosition();
        // The new delta goes on the left, so it is applied after the turns gathered so far.
        turned = animator.deltaRotation() * turned;
    }
    int calls = 0;
    Vector3 travelled{};
    Quaternion turned{};
};

TEST(AnimatorRootMotion, OneWalkCycleTravelsTheClipsStrideInTheBodysFacing)
{
    struct Case {
        float bodyYaw;
        Vector3 expected;
    };
    // Yaw 90 turns forward from +z to +x. One cycle covers one unit, so a cycle and a half must
    // give 1.5 along the expected axis.
    for (const Case& c : {Case{0.0f, {0, 0, 1}}, Case{90.0f, {1, 0, 0}}, Case{180.0f, {0, 0, -1}}}) {
        Engine engine;
        test::Character character(engine);
        character.object->transform().setRotation(Quaternion::Euler(0, c.bodyYaw, 0));
        auto& sink = *character.object->AddComponent<RootMotionSink>();
        character.animator->SetFloat("Forward", 1.0f);
        // Stopping before the loop's end would miss the hard case: taking end minus start across
        // the wrap would subtract a whole stride.
        Frames(engine, 90); // a cycle and a half, across the loop's end
        EXPECT_EQ(sink.calls, 90);
        EXPECT_NEAR(sink.travelled.x, c.expected.x * 1.5f, 1e-3f) << "yaw " << c.bodyYaw;
        EXPECT_NEAR(sink.travelled.y, 0.0f, 1e-5f);
        EXPECT_NEAR(sink.travelled.z, c.expected.z * 1.5f, 1e-3f) << "yaw " << c.bodyYaw;
        // The travel is motion, not pose: the hips stay over the object.
        EXPECT_NEAR(character.hips->localPosition().z, 0.0f, 1e-4f);
        EXPECT_NEAR(character.hips->localPosition().y, 1.0f, 1e-4f);
        EXPECT_EQ(character.object->transform().position(), Vector3::zero()) << "the script handles nothing, nothing moves";
    }
}

TEST(AnimatorRootMotion, TurnsAreReportedAndApplyRootMotionMovesTheObject)
{
    Engine engine;
    test::Character character(engine);
    auto& sink = *character.object->AddComponent<RootMotionSink>();
    character.animator->SetFloat("Turn", 1.0f);
    character.animator->applyRootMotion = true;
    // Half a second at full turn gives 45 degrees. The same turn must appear in the reported
    // deltas and on the object, but not in the hips, or the body would be seen turning twice.
    Frames(engine, 30);
    EXPECT_NEAR(sink.turned.eulerAngles().y, 45.0f, 0.1f);
    EXPECT_NEAR(character.object->transform().eulerAngles().y, 45.0f, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(character.hips->localRotation(), Quaternion::identity()), 0.0f, 0.1f)
        << "the turn leaves the pose";

    // Walking now: the object moves along its new facing; a script taking over stops that.
    character.animator->SetFloat("Turn", 0.0f);
    character.animator->SetFloat("Forward", 1.0f);
    Frames(engine, 30);
    const Vector3 moved = character.object->transform().position();
    EXPECT_NEAR(moved.magnitude(), 0.5f, 0.02f);
    // Facing 45 degrees, half a unit of travel splits into about 0.354 on x and on z.
    EXPECT_NEAR(moved.x, moved.z, 0.02f) << "travels at 45 degrees";
    // This flag wins over applyRootMotion, which is still set. The deltas go on being reported, so
    // the two walks of half a second sum to about 1, above the 0.9 asked for below.
    character.animator->rootMotionHandledByScript = true;
    Frames(engine, 30);
    EXPECT_EQ(character.object->transform().position(), moved);
    EXPECT_GT(sink.travelled.magnitude(), 0.9f) << "still reported";
}

TEST(AnimatorHeadless, WithoutPosingOnlyRootMotionRunsAndSteadyFramesAllocateNothing)
{
    Engine engine;
    test::Character character(engine, /*pose=*/false);
    auto& sink = *character.object->AddComponent<RootMotionSink>();
    character.animator->SetFloat("Forward", 1.0f);
    Frames(engine, 5);
    EXPECT_GT(sink.travelled.z, 0.0f);
    EXPECT_EQ(character.hips->localPosition(), Vector3(0, 1, 0)) << "headless leaves the bones alone";

    character.animator->poseWhenHeadless = true;
    // Runs a few posed frames before counting, so that anything set up on first use is not held
    // against the steady frames.
    Frames(engine, 5);
    const long before = test::AllocationCount();
    // The first second pulls both values towards 2 and the second pulls them back to 0. With a
    // damp time of 0.1 they pass 1 within about 0.07 s, so the counted frames include state
    // changes and not just one looping clip.
    for (int i = 0; i < 120; ++i) {
        character.animator->SetFloat("Forward", i < 60 ? 2.0f : 0.0f, 0.1f, kFrame);
        character.animator->SetFloat("Turn", i < 60 ? 2.0f : 0.0f, 0.1f, kFrame);
        engine.Step(kFrame);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0) << "animating, sitting and standing allocated";
}

// A released animator, on an object switched off for good, holds nothing that points at
// the bones (which may then be destroyed) and moves nothing; set up again, it plays.
TEST(AnimatorSetup, ReleasedItLetsGoOfTheBonesAndMovesNothingUntilSetUpAgain)
{
    Engine engine;
    test::Character character(engine);
    auto& sink = *character.object->AddComponent<RootMotionSink>();
    Animator& animator = *character.animator;
    animator.SetFloat("Forward", 2.0f); // seated values, so the seated state holds
    animator.SetFloat("Turn", 2.0f);
    animator.Play("Seated");
    Frames(engine, 30);
    // Shows that the animator really was driving the bones, without which the stillness after the
    // release would prove nothing.
    ASSERT_NE(character.hips->localPosition(), Vector3(0, 1, 0)) << "the seated pose lowers the hips";

    // Has to come before the hips are destroyed, while the animator may still refer to them.
    animator.Release();
    EXPECT_FALSE(animator.isSetUp());
    Destroy(&character.hips->gameObject());
    const Vector3 travelled = sink.travelled;
    {
        LogCapture log; // it has no parameters or states left to set
        animator.SetFloat("Forward", 1.0f);
        animator.Play("Grounded");
    }
    Frames(engine, 30);
    EXPECT_EQ(sink.travelled, travelled) << "a released animator reports no root motion";
    EXPECT_EQ(animator.GetCurrentAnimatorStateInfo().name, nullptr);

    // Clip channels name their targets by path, so the replacement bone needs the same name and
    // parent, and it is made before Setup.
    GameObject& hips = engine.activeScene().CreateGameObject("Hips", character.object->transform().Find("Armature"));
    hips.transform().setLocalPosition({0, 1, 0});
    animator.Setup(std::make_shared<const AnimatorController>(MakeCharacterController()), test::CharacterClips());
    animator.SetFloat("Forward", 1.0f);
    animator.SetFloat("Turn", 0.0f);
    Frames(engine, 30);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Grounded"));
    EXPECT_GT(sink.travelled.z, travelled.z + 0.1f) << "set up again, it walks";
}

TEST(AnimatorSetup, NamesMissingClipsAndParameters)
{
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Customer");
    auto& animator = *object.AddComponent<Animator>();
    AnimatorController controller = MakeCharacterController();
    // Adds a transition to a state the controller does not have, next to the empty clip list
    // below, so one Setup meets both kinds of missing name.
    controller.transitions.push_back({"Grounded", "Flying", {}, -1.0f, 0.1f});
    LogCapture log;
    animator.Setup(std::make_shared<const AnimatorController>(controller),
                   std::make_shared<const std::vector<AnimationClip>>());
    EXPECT_TRUE(log.contains("no clip 'Walk'"));
    EXPECT_TRUE(log.contains("'Flying'"));
    engine.Step(kFrame); // plays nothing, breaks nothing
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("Grounded"));
}

} // namespace
} // namespace bd

namespace bd {
namespace {

TEST(AnimatorPose, CrossFadeBlendsTheTwoStatesPosesOverItsDuration)
{
    Engine engine;
    test::Character character(engine);
    Animator& animator = *character.animator;
    animator.SetFloat("Forward", 2.0f);
    animator.SetFloat("Turn", 2.0f);
    animator.Play("Seated"); // hips at 0.5 m
    Frames(engine, 1);
    ASSERT_NEAR(character.hips->localPosition().y, 0.5f, 1e-4f);

    animator.CrossFade("GivingCash", 0.5f); // hips at 1 m
    // A quarter of a second into a fade of half a second weighs both poses equally: (0.5 + 1.0) /
    // 2 = 0.75.
    Frames(engine, 15);
    EXPECT_TRUE(animator.IsInTransition());
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo().IsName("GivingCash"));
    EXPECT_NEAR(character.hips->localPosition().y, 0.75f, 0.01f) << "half-way through the fade";
    // Brings the total to 31 frames, one more than the fade lasts, so rounding in the summed frame
    // times cannot leave it just short of its end.
    Frames(engine, 16);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_NEAR(character.hips->localPosition().y, 1.0f, 1e-4f);
}

TEST(AnimatorPose, ClipsThatAnimateShapeWeightsSetThemOnTheSkinnedMesh)
{
    Engine engine;
    GameObject& object = engine.activeScene().CreateGameObject("Face");
    GameObject& eyes = engine.activeScene().CreateGameObject("Eyes", &object.transform());
    auto mesh = std::make_shared<Mesh>("Eyes");
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 1, 2});
    mesh->AddBlendShape("Blink", {{0, 0, 0}, {0, 0, 0}, {0, -1, 0}});
    auto* renderer = eyes.AddComponent<SkinnedMeshRenderer>();
    renderer->setSharedMesh(mesh);

    auto clips = std::make_shared<std::vector<AnimationClip>>(1);
    AnimationClip& blink = (*clips)[0];
    blink.name = "Blink";
    blink.length = 1.0f;
    blink.channels.resize(1);
    // The path is relative to the object that holds the animator, so it finds the child named
    // Eyes.
    blink.channels[0].targetPath = "Eyes";
    // Two keys, 0 at the start and 100 at one second, so half a second in lies half-way between
    // them at 50.
    blink.channels[0].weights = {{0.0f, 1.0f}, {0.0f, 100.0f}, 1};
    AnimatorController controller;
    AnimatorState state;
    state.name = "Blinking";
    state.clip = "Blink";
    // Without looping, the 1.5 s played by the end stay on the last key at 100. A looping state
    // would have wrapped round to 50.
    state.loop = false;
    controller.states.push_back(state);
    auto* animator = object.AddComponent<Animator>();
    animator->poseWhenHeadless = true;
    animator->Setup(std::make_shared<const AnimatorController>(controller), clips);
    Frames(engine, 30);
    EXPECT_NEAR(renderer->GetBlendShapeWeight(0), 50.0f, 0.5f);
    Frames(engine, 60);
    EXPECT_NEAR(renderer->GetBlendShapeWeight(0), 100.0f, 1e-3f) << "a clip that ended holds its last key";
}

} // namespace
} // namespace bd
