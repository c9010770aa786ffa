#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "base/PrefKeys.h"
#include "camera/BlinkEffect.h"
#include "camera/MirrorReflection.h"
#include "game/day/GameplayController.h"
#include "platform/engine/Prefab.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/RenderRecorder.h"
#include "platform/render/RenderZone.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/support/FrontendFixture.h"
#include "tests/support/VectorExpect.h"

namespace bd::test {
namespace {

// The shop's wall mirror as the scene builder wires it, seen through the headless render
// pass from the player's start turned towards the glass; and the customers' blinking eyes.
class ShopMirrorTest : public FrontendTest {
protected:
    void SetUp() override
    {
        FrontendTest::SetUp();
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 2);
        Load(SceneTable::Shop.name);
        Step();
        mirror = FindObjectOfType<MirrorReflection>();
        ASSERT_NE(mirror, nullptr);
        glass = mirror->GetComponent<MeshRenderer>();
        ASSERT_NE(glass, nullptr);
        player = FindObjectOfType<FirstPersonController>();
        ASSERT_NE(player, nullptr);
        player->SetLook(-2.5f, 8.0f);
    }

    MirrorReflection* mirror = nullptr;
    MeshRenderer* glass = nullptr;
    FirstPersonController* player = nullptr;
};

TEST_F(ShopMirrorTest, TheGlassFacesTheRoomWhereTheModelPutIt)
{
    // The room's mirror marker: its forward is the glass's normal into the room.
    GameObject* marker = Find("MirrorPlane");
    ASSERT_NE(marker, nullptr);
    const Vector3 normal = marker->transform().forward();
    // The glass's normal is its local up, not its forward, and the reflection test below relies on
    // the same axis.
    ExpectNear(mirror->transform().up(), normal, 1e-4f);
    ExpectNear(mirror->transform().position(), marker->transform().position(), 1e-3f);
    // The glass still spans the frame: every corner lies in the marker's plane.
    const Mesh& mesh = *glass->mesh();
    for (const Vector3& v : mesh.vertices()) {
        const Vector3 world = mirror->transform().TransformPoint(v);
        // The dot product with the unit normal is the corner's distance from the plane, so each
        // corner may be off by a millimetre at most.
        EXPECT_NEAR(Vector3::Dot(world - marker->transform().position(), normal), 0.0f, 1e-3f);
    }
    // Extents are half sizes: more than 2 here means a mesh over 4 wide.
    EXPECT_GT(mesh.bounds().extents.x, 2.0f) << "the glass is wide, along the wall";
    EXPECT_EQ(glass->material()->shader(), ShaderKind::Projector);
    EXPECT_EQ(glass->gameObject().layer(), 4) << "a reflective surface, never reflected itself";
}

TEST_F(ShopMirrorTest, ShowsTheRoomInFrontOfTheGlassAndNothingBehindTheWall)
{
    RenderRecorder recorder;
    recorder.RenderFrame();
    ASSERT_GE(recorder.draws().size(), 2u);
    // The reflection comes first in the frame, since its texture has to be ready before the
    // player's camera draws the glass.
    const RenderRecorder::CameraDraw& reflection = recorder.draws().front();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // whatever follows it in the name is free.
    EXPECT_EQ(reflection.cameraName.rfind("Mirror Refl Camera id", 0), 0u) << reflection.cameraName;
    EXPECT_EQ(reflection.target, mirror->reflectionTexture().get());
    EXPECT_FALSE(reflection.Draws(*glass));

    const Vector3 p = mirror->transform().position();
    const Vector3 n = mirror->transform().up();
    int inFront = 0;
    for (Renderer* renderer : reflection.renderers) {
        // The kind is checked before the cast, which would be invalid for a skinned renderer.
        // Those are left out of the corner test.
        const Mesh* mesh = renderer->kind() == RendererKind::Mesh ? static_cast<MeshRenderer*>(renderer)->mesh() : nullptr;
        if (mesh == nullptr) {
            continue;
        }
        // Some corner of what is drawn lies on the room's side of the glass.
        const Bounds& b = mesh->bounds();
        bool reaches = false;
        // The three bits of the number choose the sides: corner 5, binary 101, is +x, -y, +z. The
        // corners are moved to world space one by one, so turned and scaled objects are judged
        // correctly. A box with no corner in front lies wholly behind the plane, while one that
        // pokes through passes.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{b.center.x + ((corner & 1) ? b.extents.x : -b.extents.x),
                                b.center.y + ((corner & 2) ? b.extents.y : -b.extents.y),
                                b.center.z + ((corner & 4) ? b.extents.z : -b.extents.z)};
            reaches = reaches || Vector3::Dot(renderer->transform().TransformPoint(local) - p, n) > 0.0f;
        }
        EXPECT_TRUE(reaches) << renderer->name() << " lies wholly behind the mirror's wall";
        ++inFront;
    }
    // Keeps the loop from passing on an empty reflection.
    EXPECT_GT(inFront, 5) << "the room is there";
    for (const char* seen : {"SofaB", "Posters", "BarberChair0"}) {
        GameObject* object = Find(seen);
        ASSERT_NE(object, nullptr) << seen;
        EXPECT_TRUE(reflection.Draws(*object->GetComponent<Renderer>())) << seen;
    }
}

// The street shows in the glass only where the shop window or the doorway opens onto it:
// a box out on the street in line with the window is reflected, a box just as far out but
// behind the front wall beside the openings is not, though the mirrored view reaches it.
TEST_F(ShopMirrorTest, ReflectsTheStreetOnlyThroughTheWindowAndTheDoorway)
{
    auto* room = FindObjectOfType<RenderZone>();
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->openings().size(), 2u) << "the shop window and the doorway";
    RenderRecorder recorder;
    recorder.RenderFrame();
    const RenderRecorder::CameraDraw& reflection = recorder.draws().front();
    const Matrix4x4 toClip = reflection.projection * reflection.worldToCamera;
    const Vector3 eye = reflection.worldToCamera.inverse().MultiplyPoint3x4(Vector3::zero());

    // Points of the front wall's plane well inside the glass, in an opening or clear of both.
    const Bounds& window = room->openings()[0];
    const auto inOpening = [&](Vector3 p, float margin) {
        for (const Bounds& hole : room->openings()) {
            if (std::fabs(p.x - hole.center.x) <= hole.extents.x + margin && std::fabs(p.y - hole.center.y) <= hole.extents.y + margin) {
                return true;
            }
        }
        return false;
    };
    std::optional<Vector3> throughWindow, onWall;
    for (float x = -4.9f; x <= 4.9f; x += 0.1f) {
        for (float y = 0.1f; y <= 3.1f; y += 0.1f) {
            const Vector3 p{x, y, window.center.z};
            const Vector4 c = toClip * Vector4{p.x, p.y, p.z, 1.0f};
            if (c.w <= 0.0f || std::fabs(c.x) > 0.7f * c.w || std::fabs(c.y) > 0.7f * c.w) {
                continue;
            }
            if (!throughWindow && inOpening(p, -0.3f)) {
                throughWindow = p;
            }
            if (!onWall && !inOpening(p, 0.3f)) {
                onWall = p;
            }
        }
    }
    ASSERT_TRUE(throughWindow.has_value()) << "the mirror shows the window from the player's start";
    ASSERT_TRUE(onWall.has_value()) << "and the wall beside it";
    const auto boxOnTheStreet = [&](const char* name, Vector3 wallPoint) {
        GameObject& object = engine->activeScene().CreateGameObject(name);
        object.transform().setPosition(wallPoint + (wallPoint - eye).normalized() * 3.0f);
        object.transform().setLocalScale({0.2f, 0.2f, 0.2f});
        return object.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cube), Material::Create(ShaderKind::Lit));
    };
    MeshRenderer* seen = boxOnTheStreet("SeenThroughTheWindow", *throughWindow);
    MeshRenderer* hidden = boxOnTheStreet("BehindTheFrontWall", *onWall);

    recorder.RenderFrame();
    EXPECT_TRUE(recorder.draws().front().Draws(*seen));
    EXPECT_FALSE(recorder.draws().front().Draws(*hidden));
    room->setEnabled(false);
    recorder.RenderFrame();
    EXPECT_TRUE(recorder.draws().front().Draws(*hidden)) << "only the room's walls left it out";
}

// Every customer model the shop makes blinks: the template's copies and the seated models.
TEST_F(ShopMirrorTest, CustomersChairAndReferenceModelsBlink)
{
    // Tests for the component on the eyes' own object, since that is where the blend shape lives;
    // a model without that path counts as not blinking.
    const auto blinks = [](GameObject& model) {
        Transform* eyes = model.transform().Find("Armature/Eyes");
        return eyes != nullptr && eyes->gameObject().GetComponent<BlinkEffect>() != nullptr;
    };
    ASSERT_NE(GameplayController::instance, nullptr);
    ASSERT_NE(GameplayController::instance->Character, nullptr);
    // A copy is tested because customers are made by copying, so the component has to survive
    // that.
    GameObject& copy = Instantiate(*GameplayController::instance->Character, Vector3{0.0f, 0.0f, 0.0f}, Quaternion{});
    EXPECT_TRUE(blinks(copy));
    for (const char* seated : {"CharacterOnSeat0", "CharacterOnSeat1", "ReferenceCharacterSeat"}) {
        GameObject* model = Find(seated);
        ASSERT_NE(model, nullptr) << seated;
        EXPECT_TRUE(blinks(*model)) << seated;
    }

    // Shown, a copy's eyes close and open again within a few seconds.
    copy.SetActive(true);
    auto* eyes = copy.transform().Find("Armature/Eyes")->gameObject().GetComponent<SkinnedMeshRenderer>();
    bool closed = false, reopened = false;
    // Both flags latch, and reopened needs closed first; without that the eyes, open at the start,
    // would pass on the first frame. The weights are compared exactly, so a blink has to reach
    // both end values. After 600 frames the loop gives up.
    for (int frame = 0; frame < 600 && !reopened; ++frame) {
        Step();
        closed = closed || eyes->GetBlendShapeWeight(0) == BlinkEffect::kClosed;
        reopened = closed && eyes->GetBlendShapeWeight(0) == BlinkEffect::kOpen;
    }
    EXPECT_TRUE(reopened);
}

// The room tour, whose pictures show the shop, has the shop's live mirror: from its first
// viewpoint the glass is filled with the mirrored room, not left a blank pane.
class RoomTourMirrorTest : public FrontendTest {};

TEST_F(RoomTourMirrorTest, ReflectsTheRoomAsTheShopDoes)
{
    Load(SceneTable::ShopRoomTour.name);
    Step();
    auto* mirror = FindObjectOfType<MirrorReflection>();
    ASSERT_NE(mirror, nullptr) << "the tour's glass carries the reflection";
    RenderRecorder recorder;
    recorder.RenderFrame();
    ASSERT_GE(recorder.draws().size(), 2u);
    const RenderRecorder::CameraDraw& reflection = recorder.draws().front();
    EXPECT_EQ(reflection.target, mirror->reflectionTexture().get());
    EXPECT_GT(reflection.renderers.size(), 5u) << "the room is there";
}

} // namespace
} // namespace bd::test
