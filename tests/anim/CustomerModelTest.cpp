/*
 * Loads the customer model from the source tree and checks it twice: as data, that each clip named
 * in a default CharacterClipNames is present and long enough, and in motion, that an instance
 * stepped by an engine walks, turns and closes its eyes in the right directions. Both tests share
 * one loaded model. The motion test uses a single instance throughout, so its phases build on each
 * other: first the walk, then the turn, then the lids on whatever pose the turn left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    // Set because the checks below read bone positions and skinned vertices, which need the pose
    // written though nothing is drawn.
    animator.poseWhenHeadless = true;
    // The clips pointer shares ownership of the whole model while pointing at its clip list, so
    // the list is not copied and stays alive with the animator's pointer.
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
        // DeltaAngle brings the yaw into the range around zero, so a slight left turn read as 359
        // degrees adds -1 and not 359.
        turned += Mathf::DeltaAngle(0.0f, animator.deltaRotation().eulerAngles().y);
    }
    // A quarter turn per cycle of the clip, half a second of it.
    const float expected = 90.0f * 0.5f / model->FindClip("TurnRight")->length;
    EXPECT_NEAR(turned, expected, 2.0f) << "turning right is a positive turn about up";

    auto* eyes = customer.transform().Find("Armature/Eyes")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(eyes, nullptr);
    // Taken as a copy, since the next BakedMesh call may write into the same mesh, and a reference
    // would then compare the closed lids with themselves.
    const std::vector<Vector3> open = eyes->BakedMesh()->vertices();
    eyes->SetBlendShapeWeight(0, 100.0f);
    const std::vector<Vector3>& closed = eyes->BakedMesh()->vertices();
    float lidDrop = 0.0f;
    for (size_t v = 0; v < open.size(); ++v) {
        // Keeps the most negative change in height, so one vertex that drops far enough decides
        // the result.
        lidDrop = std::min(lidDrop, closed[v].y - open[v].y);
    }
    EXPECT_LT(lidDrop, -0.025f) << "shape 0 brings the lids down on the posed, skinned eyes";
}

} // namespace
} // namespace bd
