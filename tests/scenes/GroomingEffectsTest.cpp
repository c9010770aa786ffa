/*
 * Plays grooming effects in the loaded shop scene and checks the particles and paint gloss they
 * leave. Each test begins with SeatAndWork, which fills `area` and brings the player to work on a
 * customer of the chosen style. The cutting and painting tests then pass a tool's collider
 * straight to a piece's OnTriggerEnter and let time run. The shower test goes through touch input
 * instead, because its splash depends on the tool being held.
 */
#include <gtest/gtest.h>

#include "base/PrefKeys.h"
#include "base/UiNames.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/grooming/RemoveBeard.h"
#include "game/customers/StyleHandler.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "tests/support/FrontendFixture.h"

namespace bd::test {
namespace {

// The real shop with a customer of one style seated at chair 0 and the player at work
// there; a piece is touched with the style's own tool contact, as a drag's contact does.
class GroomingEffectsTest : public FrontendTest {
protected:
    void SeatAndWork(int style)
    {
        Screen::SetSize(1280, 720);
        // The preferences go in before Load, so whatever the scene reads while starting already
        // finds them.
        prefs.SetInt(PrefKeys::Tutorial, 1);
        prefs.SetInt(PrefKeys::Day, 2);
        Load(SceneTable::Shop.name);
        Step();
        area = WorkingAreaController::instance;
        ASSERT_NE(area, nullptr);
        GameObject& walker = engine->activeScene().CreateGameObject("Walker");
        auto* wants = walker.AddComponent<StyleHandler>();
        wants->selectedStyle = style;
        // The customer starts in paint 0 and wants paint 3; the colouring test picks 3 to match,
        // so change both together.
        wants->SetPaintMaterialStarting(area->otherBeforepaintColor[0]);
        wants->SetPaintMaterialRequired(area->otherAfterpaintColor[3]);
        walker.SetActive(false);
        area->SeatPoint[0]->gameObject().GetComponent<SeatPlaceHandler>()->isAllowed = true;
        area->setCharacterOnSeat(&walker, 0, 0, 0);
        Transform& player = area->PlayerMain->transform();
        // The player first stands 3 units away for a few frames and only then moves onto the seat,
        // so reaching the chair is a real change of place. The isWorking check below proves the
        // arrival was noticed.
        player.setPosition(area->SeatPoint[0]->position() + Vector3{0.0f, 0.0f, 3.0f});
        Step(3);
        player.setPosition(area->SeatPoint[0]->position());
        Step(3);
        ASSERT_TRUE(area->isWorking);
        // Closing the reference view through its own button leaves the tests in the working view.
        Press(UiNames::ReferenceCloseBtn);
        Step();
    }

    // The contact is the Collider on the tool's second child (index 1); both are dereferenced
    // unchecked, so a tool passed here must have them.
    Collider& ContactOf(GameObject* tool) { return *tool->transform().GetChild(1).gameObject().GetComponent<Collider>(); }

    // Null until SeatAndWork has loaded the shop; borrowed from the controller's static instance,
    // not owned.
    WorkingAreaController* area = nullptr;
};

TEST_F(GroomingEffectsTest, ACutPieceShedsBitsInItsOwnColourThatSettleBelowTheHead)
{
    SeatAndWork(1); // a clean shave
    RemoveBeard& piece = *area->SeatedStyle()->selected().Removeable.front();
    // Colour and place are read before the cut, so the comparisons below do not depend on what the
    // cut does to the piece.
    const Color colour = piece.GetComponent<Renderer>()->material()->color();
    const Vector3 at = piece.transform().position();
    ParticleSystem& bits = *area->HairEffect;
    // Emptied first, so every bit counted afterwards comes from this one cut.
    bits.Clear();

    piece.OnTriggerEnter(ContactOf(area->Razor));
    ASSERT_TRUE(piece.isChecked);
    ASSERT_GT(bits.particleCount(), 0) << "the cut piece sheds bits";
    for (int i = 0; i < bits.particleCount(); ++i) {
        const Particle& p = bits.particles()[i];
        // No frame has run since the contact, so the bits must still be at their starting point.
        EXPECT_LT(Vector3::Distance(p.position, at), 0.001f) << "from where the piece stood";
        EXPECT_FLOAT_EQ(p.tint.r, colour.r);
        EXPECT_FLOAT_EQ(p.tint.g, colour.g);
        EXPECT_FLOAT_EQ(p.tint.b, colour.b);
    }

    // The bits must have landed but still exist after 2.0, and be gone after a further 5.0, so
    // their life ends somewhere between 2.0 and 7.0.
    Run(2.0);
    ASSERT_GT(bits.particleCount(), 0) << "they lie a while";
    for (int i = 0; i < bits.particleCount(); ++i) {
        const Particle& p = bits.particles()[i];
        EXPECT_NEAR(p.position.y, bits.floorY, 0.002f) << "settled on the cape";
        EXPECT_LT(p.position.y, at.y - 0.1f);
        EXPECT_LT(p.velocity.magnitude(), 0.2f);
    }
    Run(5.0);
    EXPECT_EQ(bits.particleCount(), 0) << "and fade away";
}

TEST_F(GroomingEffectsTest, FreshPaintShinesThenDriesWhileThePieceWearsThePaintItself)
{
    SeatAndWork(5); // a colouring, wanting paint 3
    area->changeHairColor(3);
    const std::shared_ptr<Material> paint = area->otherAfterpaintColor[3];
    // Taken before the contact, as the shine is put on this same shared material and the old value
    // could not be read afterwards.
    const float dry = paint->GetFloat("_Glossiness");
    RemoveBeard& piece = *area->SeatedStyle()->selected().Removeable.front();
    Renderer& look = *piece.GetComponent<Renderer>();

    piece.OnTriggerEnter(ContactOf(area->HairColor));
    ASSERT_TRUE(piece.isChecked) << "the wanted paint counts";
    // Comparing shared pointers tests identity: a copy of the material with equal values would
    // fail.
    EXPECT_EQ(look.sharedMaterial(), paint) << "the piece wears the paint itself";
    EXPECT_GT(paint->GetFloat("_Glossiness"), dry + 0.5f) << "and the fresh paint shines";
    // Measured against paint 3's dry gloss, so this also relies on paints 2 and 3 being equally
    // glossy when dry.
    EXPECT_FLOAT_EQ(area->otherAfterpaintColor[2]->GetFloat("_Glossiness"), dry) << "another paint stays as it was";

    Run(1.5);
    EXPECT_GT(paint->GetFloat("_Glossiness"), dry + 0.5f) << "still wet";
    Run(3.0);
    // After 4.5 in all the gloss must be back at its starting value, not merely near the end of
    // its fade.
    EXPECT_FLOAT_EQ(paint->GetFloat("_Glossiness"), dry) << "dry again";
}

// The splash shows only while the player holds the shower on the face, from where the
// water meets it, and the drops fly back out of the face.
TEST_F(GroomingEffectsTest, TheShowerSplashesWhereItMeetsTheFaceOnlyWhileHeld)
{
    SeatAndWork(4); // a face rinse
    const Camera& view = *area->SeatCamera->GetComponent<Camera>();
    // Touches are given in screen pixels, so the depth in z is dropped.
    const auto screen = [&](Vector3 world) {
        const Vector3 s = view.WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    };
    Transform& body = area->ShowerMask->transform().GetChild(0);
    ParticleSystem& splash = *area->Removeable->transform().Find("ShowerSplash")->gameObject().GetComponent<ParticleSystem>();
    Step(30);
    EXPECT_EQ(splash.particleCount(), 0) << "the shower at rest splashes nothing";

    const RemoveBeard& foam = *area->SeatedStyle()->selected().Removeable.front();
    // The touch lands on the shower's body and gets a frame of its own, so the drag has begun
    // before the finger moves to the foam.
    Input::feed().Touch(1, TouchPhase::Began, screen(body.position()));
    Step();
    ASSERT_TRUE(body.gameObject().GetComponent<DragObjectWithMouse>()->isDragging);
    Input::feed().Touch(1, TouchPhase::Moved, screen(foam.transform().position()));
    Step(12);
    ASSERT_GT(splash.particleCount(), 0) << "held on the face, it splashes";
    const Vector3 towardsCamera = (view.transform().position() - splash.transform().position()).normalized();
    int outwards = 0;
    int young = 0;
    for (int i = 0; i < splash.particleCount(); ++i) {
        const Particle& p = splash.particles()[i];
        // Only drops younger than 0.025 are held to the contact point; older ones have had time to
        // fly off.
        if (p.age < 0.025f) {
            ++young;
            EXPECT_LT(Vector3::Distance(p.position, splash.transform().position()), 0.03f) << "a new drop starts at the contact";
        }
        // A positive dot product puts the drop on the camera's side of the contact.
        outwards += Vector3::Dot(p.position - splash.transform().position(), towardsCamera) > 0.0f ? 1 : 0;
    }
    EXPECT_GT(young, 0);
    // More than three quarters, in whole numbers: of 20 drops 16 pass (64 > 60), while 15 do not
    // (60 > 60 is false).
    EXPECT_GT(outwards * 4, splash.particleCount() * 3) << "most drops come back off the face";

    Input::feed().Touch(1, TouchPhase::Ended, screen(foam.transform().position()));
    // Sixty frames give the drops already in the air time to disappear.
    Step(60);
    EXPECT_EQ(splash.particleCount(), 0) << "let go, the splash stops";
}

} // namespace
} // namespace bd::test
