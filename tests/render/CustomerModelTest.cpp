#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/content/ContentPaths.h"
#include "platform/engine/Engine.h"
#include "platform/render/Model.h"
#include "platform/render/SkinnedMeshRenderer.h"

// The committed customer (content/models/customer.glb): the parts, slots, shapes and clips
// the customers' code relies on, and that its clips move the body the way they are named.

namespace bd {
namespace {

std::shared_ptr<const Model> Customer()
{
    return Model::Load(ContentPaths::Resolve("models/customer.glb"), "content/models/customer.glb");
}

// Puts every channel's key `key` on the instance (enough to see a pose, no blending).
void HoldKey(GameObject& instance, const AnimationClip& clip, size_t key)
{
    for (const AnimationChannel& channel : clip.channels) {
        Transform* node = instance.transform().Find(channel.targetPath);
        ASSERT_NE(node, nullptr) << clip.name << ": " << channel.targetPath;
        if (!channel.rotation.empty()) {
            node->setLocalRotation(channel.rotation.values.at(std::min(key, channel.rotation.values.size() - 1)));
        }
        if (!channel.position.empty()) {
            node->setLocalPosition(channel.position.values.at(std::min(key, channel.position.values.size() - 1)));
        }
    }
}

TEST(CustomerModelTest, PartsSlotsAndShapesAreThere)
{
    const auto model = Customer();
    for (const char* part : {"Armature", "Hips", "Head", "Hand.R", "Body0", "Body1", "Legs0", "Legs1", "Hair", "Beard",
                             "ShortBeard", "Eyes", "Card", "Cash", "AimSource0", "AimSource1"}) {
        EXPECT_GE(model->FindNode(part), 0) << part;
    }
    const auto tagOf = [&](const char* name) { return model->nodes()[static_cast<size_t>(model->FindNode(name))].tag; };
    EXPECT_EQ(tagOf("Beard"), "Beard");
    EXPECT_EQ(tagOf("ShortBeard"), "ShortBeard");
    EXPECT_EQ(tagOf("Card"), "CardCashLayer");
    EXPECT_EQ(tagOf("Cash"), "CardCashLayer");

    for (const char* body : {"Body0", "Body1"}) {
        const ModelNode& node = model->nodes()[static_cast<size_t>(model->FindNode(body))];
        const ModelMesh& mesh = model->meshes()[static_cast<size_t>(node.mesh)];
        ASSERT_EQ(mesh.materials.size(), 2u) << body;
        EXPECT_EQ(model->materials()[static_cast<size_t>(mesh.materials[0])]->name(), "Skin");
        EXPECT_EQ(model->materials()[static_cast<size_t>(mesh.materials[1])]->name().rfind("Shirt", 0), 0u) << body;
        EXPECT_GE(node.skin, 0) << body;
    }
    int shirts = 0;
    for (const auto& material : model->materials()) {
        shirts += material->name().rfind("Shirt", 0) == 0 ? 1 : 0;
    }
    EXPECT_GE(shirts, 3);

    const ModelNode& eyes = model->nodes()[static_cast<size_t>(model->FindNode("Eyes"))];
    const Mesh& eyeMesh = *model->meshes()[static_cast<size_t>(eyes.mesh)].mesh;
    ASSERT_GE(eyeMesh.blendShapeCount(), 1);
    EXPECT_EQ(eyeMesh.blendShape(0).name, "Blink");
    // Blinking brings the lids down, and only down.
    float lowest = 0.0f;
    for (const Vector3& delta : eyeMesh.blendShape(0).deltaVertices) {
        lowest = std::min(lowest, delta.y);
        EXPECT_LE(delta.y, 1e-5f);
    }
    EXPECT_LT(lowest, -0.02f);

    for (const char* clip :
         {"Idle", "Walk", "TurnLeft", "TurnRight", "SitDown", "SeatedIdle", "ChairIdle", "StandUp", "HandOverPayment"}) {
        const AnimationClip* found = model->FindClip(clip);
        ASSERT_NE(found, nullptr) << clip;
        EXPECT_GT(found->length, 0.5f) << clip;
    }
}

TEST(CustomerModelTest, ClipsMoveTheBodyTheWayTheyAreNamed)
{
    Engine engine;
    const auto model = Customer();
    GameObject& customer = model->Instantiate(engine.activeScene());
    Transform& hand = *customer.transform().Find("Armature/Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R");
    Transform& hips = *customer.transform().Find("Armature/Hips");
    const Vector3 handAtRest = hand.position();
    const Vector3 hipsAtRest = hips.position();
    EXPECT_NEAR(hipsAtRest.y, 0.95f, 0.02f);
    EXPECT_GT(handAtRest.x, 0.1f); // the right hand is on the right (+x)

    // Handing over the payment reaches forward (+z), the way the customer faces.
    HoldKey(customer, *model->FindClip("HandOverPayment"), 1);
    EXPECT_GT(hand.position().z, handAtRest.z + 0.3f);
    EXPECT_GT(hand.position().y, handAtRest.y + 0.2f);

    // Seated, the thighs lie on the sofa's cushion (0.51 m up), their undersides a little
    // into it, and the knees are in front of the pelvis; on the barber chair's seat (0.58 m)
    // the same, 7 cm higher.
    for (const auto& [clip, seat] : {std::pair{"SeatedIdle", 0.51f}, std::pair{"ChairIdle", 0.58f}}) {
        SCOPED_TRACE(clip);
        HoldKey(customer, *model->FindClip(clip), 0);
        const Vector3 thigh = customer.transform().Find("Armature/Hips/UpperLeg.L")->position();
        EXPECT_GT(thigh.y, seat + 0.03f);
        EXPECT_LT(thigh.y, seat + 0.09f);
        const Vector3 knee = customer.transform().Find("Armature/Hips/UpperLeg.L/LowerLeg.L")->position();
        EXPECT_GT(knee.z, hips.position().z + 0.3f);
        EXPECT_NEAR(knee.y, hips.position().y, 0.1f);
    }
    HoldKey(customer, *model->FindClip("SeatedIdle"), 0);

    // The skinned body follows: its right hand's vertices moved with the bones.
    auto* body = customer.transform().Find("Armature/Body0")->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    float lowestVertex = 10.0f;
    for (const Vector3& v : body->BakedMesh()->vertices()) {
        lowestVertex = std::min(lowestVertex, body->transform().TransformPoint(v).y);
    }
    EXPECT_GT(lowestVertex, 0.3f); // seated, no part of the body hangs to the floor
}

} // namespace
} // namespace bd
