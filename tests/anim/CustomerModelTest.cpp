#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/customers/ThirdPersonCharacter.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/FrameTime.h"

namespace bd {
namespace {

using test::kFrame;

std::shared_ptr<const Model> Customer()
{
    // The static local loads the file on the first call; later calls in the same process get the
    // same const model.
    static const auto model =
        Model::Load(std::filesystem::path(BD_SOURCE_DIR) / "content/models/customer.glb", "models/customer.glb");
    return model;
}

TEST(CustomerModel, CarriesEveryClipTheCharacterControllerPlays)
{
    const auto model = Customer();
    const CharacterClipNames names;
    for (const std::string& clip : {names.idle, names.walk, names.turnLeft, names.turnRight, names.sitDown,
                                    names.seatedIdle, names.standUp, names.handOverPayment}) {
        const AnimationClip* found = model->FindClip(clip);
        ASSERT_NE(found, nullptr) << clip;
        // Being present is not enough: a clip that came through with hardly any duration fails
        // here.
        EXPECT_GT(found->length, 0.5f) << clip;
    }
}

// The whole road from Blender to the engine: the walk travels forward (+z), a right
// turn turns right, the pose keeps the body over its object, and the blink works on
// the skinned eyes.
TEST(CustomerModel, AnimatesForwardAndTurnsTheRightWayInTheEnginesSpace)
{
    Engine engine;
    const auto model = Customer();
    GameObject& customer = model->Instantiate(engine.activeScene());
    auto& animator = *customer.AddComponent<Animator>();
    animator.poseWhenHeadless = true;
    animator.Setup(std::make_shared<const AnimatorController>(MakeCharacterController()),
                   std::shared_ptr<const std::vector<AnimationClip>>(model, &model->clips()));

    Vector3 travelled{};
    animator.SetFloat("Forward", 1.0f);
    for (int i = 0; i < 60; ++i) {
        engine.Step(kFrame);
        travelled += animator.deltaPosition();
    }
    EXPECT_NEAR(travelled.z, 1.1f, 0.05f) << "one cycle of the walk's stride";
    EXPECT_NEAR(travelled.x, 0.0f, 0.02f);
    Transform* hips = customer.transform().Find("Armature/Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_NEAR(hips->position().z, 0.0f, 0.03f) << "the stride is root motion, not pose";

    float turned = 0.0f;
    animator.SetFloat("Forward", 0.0f);
    animator.SetFloat("Turn", 1.0f);
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
        turned += Mathf::DeltaAngle(0.0f, animator.deltaRotation().eulerAngles().y);
    }
    // 144 degrees per cycle of the clip (its feet step round twice), half a second of it.
    const float expected = 144.0f * 0.5f / model->FindClip("TurnRight")->length;
    EXPECT_NEAR(turned, expected, 2.0f) << "turning right is a positive turn about up";

    auto* eyes = customer.transform().Find("Armature/Eyes")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(eyes, nullptr);
    const std::vector<Vector3> open = eyes->BakedMesh()->vertices();
    eyes->SetBlendShapeWeight(0, 100.0f);
    const std::vector<Vector3>& closed = eyes->BakedMesh()->vertices();
    float lidDrop = 0.0f;
    for (size_t v = 0; v < open.size(); ++v) {
        lidDrop = std::min(lidDrop, closed[v].y - open[v].y);
    }
    EXPECT_LT(lidDrop, -0.025f) << "shape 0 brings the lids down on the posed, skinned eyes";
}

// Turning on the spot the customer's way, at full turn: the walker turns at its stationary
// turn speed while the turn clip plays alone. Each foot steps round and, while it bears
// the weight, stays where it came down. (Part turns blend the turn with the idle, whose
// longer cycle slows the steps: their feet still slide some.)
TEST(CustomerModel, TurningOnTheSpotKeepsEachPlantedFootWhereItStands)
{
    constexpr float kAnkle = 0.09f;
    const float turnSpeed = ThirdPersonCharacter().m_StationaryTurnSpeed;
    for (const float turn : {1.0f, -1.0f}) {
        SCOPED_TRACE(turn);
        Engine engine;
        const auto model = Customer();
        GameObject& customer = model->Instantiate(engine.activeScene());
        auto& animator = *customer.AddComponent<Animator>();
        animator.Setup(std::make_shared<const AnimatorController>(MakeCharacterController()),
                       std::shared_ptr<const std::vector<AnimationClip>>(model, &model->clips()));
        animator.poseWhenHeadless = true;
        animator.SetFloat("Forward", 0.0f);
        animator.SetFloat("Turn", turn);
        const std::array<Transform*, 2> feet{customer.transform().Find("Armature/Hips/UpperLeg.L/LowerLeg.L/Foot.L"),
                                             customer.transform().Find("Armature/Hips/UpperLeg.R/LowerLeg.R/Foot.R")};
        ASSERT_TRUE(feet[0] != nullptr && feet[1] != nullptr);
        std::array<Vector3, 2> plantedAt{};
        std::array<bool, 2> planted{};
        std::array<int, 2> steps{};
        float slide = 0.0f, turned = 0.0f;
        for (int i = 0; i < 150; ++i) {
            engine.Step(kFrame);
            customer.transform().Rotate({0.0f, turn * turnSpeed * kFrame, 0.0f});
            turned += turn * turnSpeed * kFrame;
            for (std::size_t f = 0; f < 2; ++f) {
                const Vector3 ankle = feet[f]->position();
                const bool down = ankle.y < kAnkle + 0.004f;
                if (down && planted[f]) {
                    slide = std::max(slide, Vector3::Distance({ankle.x, 0.0f, ankle.z}, {plantedAt[f].x, 0.0f, plantedAt[f].z}));
                } else if (down) {
                    plantedAt[f] = ankle;
                    ++steps[f];
                }
                planted[f] = down;
            }
        }
        EXPECT_GT(std::fabs(turned), 200.0f);
        EXPECT_GE(steps[0], 3) << "the left foot stepped round";
        EXPECT_GE(steps[1], 3) << "and the right";
        EXPECT_LT(slide, 0.015f) << "a planted foot slid as the body turned over it";
    }
}

} // namespace
} // namespace bd
