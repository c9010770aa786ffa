#include <gtest/gtest.h>

#include "base/PhysicsLayers.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "platform/input/Input.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "tests/support/PhysicsTestSupport.h"

namespace bd {
namespace {
using test::ExpectNear;

constexpr std::int64_t kFinger = 3;

// A camera at the origin looking down +z at a flat face 5 m away (a 4 m square facing
// it); a razor below the view centre, its body 3 m out with a box to grab, its contact
// object resting beside it. The close-up orbit stands by to be paused.
class ToolDrag : public test::PhysicsScene {
protected:
    ToolDrag()
    {
        Screen::SetSize(1280, 720);
        Input::Install(engine);
        camera = Object("SeatCamera", {}).AddComponent<Camera>();
        orbit = Object("OrbitCamera", {}).AddComponent<CameraFollow>();

        GameObject& head = Object("ThickCharacterHead", {0.0f, 0.0f, 5.0f}, PhysicsLayers::Head);
        face = head.AddComponent<MeshCollider>();
        face->SetTriangles({{-2.0f, -2.0f, 0.0f}, {2.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 0.0f}, {-2.0f, 2.0f, 0.0f}},
                           {0, 2, 1, 0, 3, 2});
        Box("Wall", {0.0f, 3.0f, 4.0f}, {8.0f, 1.0f, 0.2f}, PhysicsLayers::Head); // something else in the head layers

        GameObject& razor = Object("Razor", {0.0f, -1.0f, 3.0f});
        body = &Box("RazorBody", {0.0f, -1.0f, 3.0f}, {0.4f, 0.4f, 0.4f}, PhysicsLayers::Tool);
        body->transform().SetParent(&razor.transform());
        contact = &Object("RazorContact", {0.5f, -1.0f, 3.0f}, PhysicsLayers::Tool);
        contact->transform().SetParent(&razor.transform());
        drag = body->AddComponent<DragObjectWithMouse>();
        drag->mainCamera = camera;
        drag->faceMeshCollider = face;
        drag->toMoveOnFace = contact;
        drag->LayerMaskForMachine = 1u << PhysicsLayers::Head;
        engine.Step(test::kFixedStep);
        rest = body->transform().position();
        contactRest = contact->transform().position();
    }

    Vector2 ScreenOf(Vector3 world) const
    {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Feeds one touch phase and runs one step, so each call is one frame; dt decides how far the
    // contact travels in it.
    void Touch(TouchPhase phase, Vector2 at, float dt = test::kFixedStep)
    {
        Input::feed().Touch(kFinger, phase, at);
        engine.Step(dt);
    }

    Camera* camera = nullptr;
    CameraFollow* orbit = nullptr;
    MeshCollider* face = nullptr;
    GameObject* body = nullptr;
    GameObject* contact = nullptr;
    DragObjectWithMouse* drag = nullptr;
    Vector3 rest{};
    Vector3 contactRest{};
};

TEST_F(ToolDrag, ATouchThatBeginsOnTheToolOrTheHeadGrabsIt)
{
    Touch(TouchPhase::Began, ScreenOf({0.0f, 3.0f, 4.0f})); // on the wall beside the head
    Touch(TouchPhase::Moved, ScreenOf(rest));
    EXPECT_FALSE(drag->isDragging) << "a touch off the tool and the head is the orbit's";
    EXPECT_FALSE(orbit->stopWorking);
    Touch(TouchPhase::Ended, ScreenOf(rest));

    bool dialogue = true;
    drag->dialogueOpen = [&dialogue] { return dialogue; };
    Touch(TouchPhase::Began, ScreenOf(rest));
    EXPECT_FALSE(drag->isDragging) << "the tutorial's dialogue is open";
    Touch(TouchPhase::Ended, ScreenOf(rest));

    dialogue = false;
    Touch(TouchPhase::Began, ScreenOf(rest));
    EXPECT_TRUE(drag->isDragging);
    EXPECT_TRUE(orbit->stopWorking) << "the held tool pauses the orbit";
    Touch(TouchPhase::Moved, ScreenOf({0.5f, -0.5f, 3.0f}));
    ExpectNear(body->transform().position(), {0.5f, -0.5f, 3.0f}, 1e-3f);
    Touch(TouchPhase::Ended, ScreenOf({0.5f, -0.5f, 3.0f}));
    EXPECT_FALSE(drag->isDragging);
    EXPECT_FALSE(orbit->stopWorking);
    ExpectNear(body->transform().position(), rest, 1e-5f);
    ExpectNear(contact->transform().position(), contactRest, 1e-5f);
}

// A finger put down on the head takes the tool by its working end: the contact goes to
// the face under the finger at once (no trip from the corner over the face) and the
// body hangs from the finger as it hung from the contact at rest.
TEST_F(ToolDrag, ATouchOnTheHeadWorksThereAtOnce)
{
    drag->moveSpeed = 60.0f; // lands within the frame, to read where it goes
    const Vector3 spot{0.6f, 0.4f, 5.0f};
    Touch(TouchPhase::Began, ScreenOf(spot));
    ASSERT_TRUE(drag->isDragging) << "a drag that starts on the head moves the tool";
    EXPECT_TRUE(orbit->stopWorking) << "and so does not turn the view";
    ExpectNear(contact->transform().position(), spot, 1e-3f);
    const Vector2 bodyOnScreen = ScreenOf(body->transform().position());
    const Vector2 restOffset = ScreenOf(rest) - ScreenOf(contactRest);
    EXPECT_NEAR((bodyOnScreen - ScreenOf(spot)).x, restOffset.x, 1.0f) << "the body hangs from the finger";
    EXPECT_NEAR((bodyOnScreen - ScreenOf(spot)).y, restOffset.y, 1.0f) << "the body hangs from the finger";
    Touch(TouchPhase::Moved, ScreenOf({-0.6f, 0.4f, 5.0f}));
    ExpectNear(contact->transform().position(), {-0.6f, 0.4f, 5.0f}, 1e-3f);
    Touch(TouchPhase::Ended, ScreenOf({-0.6f, 0.4f, 5.0f}));
    EXPECT_FALSE(drag->isDragging);
    EXPECT_FALSE(orbit->stopWorking);
    ExpectNear(contact->transform().position(), contactRest, 1e-5f);

    bool dialogue = true;
    drag->dialogueOpen = [&dialogue] { return dialogue; };
    Touch(TouchPhase::Began, ScreenOf(spot));
    EXPECT_FALSE(drag->isDragging) << "the tutorial's dialogue is open";
    Touch(TouchPhase::Ended, ScreenOf(spot));
}

TEST_F(ToolDrag, TheContactCoversASixthOfTheWayPerFrameAt60AndJumpsAt10)
{
    // The line from the origin through (0, -1, 3) reaches z = 5 when scaled by 5/3, hence y =
    // -5/3.
    const Vector3 onFace{0.0f, -5.0f / 3.0f, 5.0f}; // the face point seen behind the body
    Touch(TouchPhase::Began, ScreenOf(rest), 1.0f / 60.0f);
    ASSERT_TRUE(drag->isDragging);
    const Vector3 first = contact->transform().position();
    // The contact already moves in the frame that grabs it: from (0.5, -1, 3) a sixth of the way
    // gives about (0.417, -1.111, 3.333).
    ExpectNear(first, contactRest + (onFace - contactRest) * (1.0f / 6.0f), 1e-3f);
    Touch(TouchPhase::Moved, ScreenOf(rest), 1.0f / 60.0f);
    ExpectNear(contact->transform().position(), first + (onFace - first) * (1.0f / 6.0f), 1e-3f);
    Touch(TouchPhase::Ended, ScreenOf(rest));

    // The release above put the contact back at rest, so this grab covers the whole distance in a
    // single 0.1 s frame.
    Touch(TouchPhase::Began, ScreenOf(rest), 0.1f);
    ExpectNear(contact->transform().position(), onFace, 1e-3f);
    ExpectNear(contact->transform().up(), {0.0f, 0.0f, -1.0f}, 1e-3f); // and lies flat on it at once
}

TEST_F(ToolDrag, OffTheFaceTheContactSnapsBackWhileTheBodyStillFollows)
{
    Touch(TouchPhase::Began, ScreenOf(rest), 0.1f);
    ASSERT_TRUE(drag->isDragging);
    // At the face's depth x is 2.6 * 5/3, about 4.33, while the face ends at x = 2.
    Touch(TouchPhase::Moved, ScreenOf({2.6f, 0.0f, 3.0f}), 0.1f); // past the face's edge
    ExpectNear(contact->transform().position(), contactRest, 1e-5f);
    ExpectNear(body->transform().position(), {2.6f, 0.0f, 3.0f}, 1e-3f);
    Touch(TouchPhase::Moved, ScreenOf({0.0f, 1.8f, 3.0f}), 0.1f); // the wall stands before the face
    ExpectNear(contact->transform().position(), contactRest, 1e-5f);
    drag->offsetForShave = {0.0f, -200.0f, 0.0f};
    Touch(TouchPhase::Moved, ScreenOf({0.0f, 1.8f, 3.0f}), 0.1f); // aimed below the finger: on the face
    EXPECT_NEAR(contact->transform().position().z, 5.0f, 1e-3f);
    EXPECT_TRUE(drag->soundPlaying);
}

TEST_F(ToolDrag, ASecondFingerFreezesTheToolAndLiftingBothDropsIt)
{
    Touch(TouchPhase::Began, ScreenOf(rest));
    Touch(TouchPhase::Moved, ScreenOf({0.3f, -0.8f, 3.0f}));
    const Vector3 held = body->transform().position();
    // Fed without a step of its own, so the second finger's start and the first finger's move
    // arrive in the same frame.
    Input::feed().Touch(kFinger + 1, TouchPhase::Began, {100.0f, 100.0f});
    Touch(TouchPhase::Moved, ScreenOf({-0.5f, -0.5f, 3.0f}));
    ExpectNear(body->transform().position(), held, 1e-5f);
    EXPECT_TRUE(drag->isDragging);
    Input::feed().Touch(kFinger + 1, TouchPhase::Ended, {100.0f, 100.0f});
    Touch(TouchPhase::Ended, ScreenOf({-0.5f, -0.5f, 3.0f}));
    engine.Step(test::kFixedStep);
    EXPECT_FALSE(drag->isDragging);
    ExpectNear(body->transform().position(), rest, 1e-5f);
}

} // namespace
} // namespace bd
