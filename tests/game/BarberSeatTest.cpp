/*
 * Takes barber seats through their states by calling the working area directly, with no frames
 * stepped. A seat is free or taken by the isAllowed flag on its place, and the search for an empty
 * seat answers from that flag. Seating a customer copies style, hair materials and mask value onto
 * a separate chair figure and shows it; freeing the seat hides the figure and clears the flag. A
 * place and its chair belong together by having the same index in two lists.
 */
#include <gtest/gtest.h>

#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"

namespace bd::test {
namespace {

// Two seats as the working area lists them, a walking customer's head with its style,
// and the hair materials of the shop.
class BarberSeatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area = scene().CreateGameObject("WorkingArea").AddComponent<WorkingAreaController>();
        for (int i = 0; i < 2; ++i) {
            area->otherBeforepaintColor.push_back(Material::Create(ShaderKind::Lit));
            area->otherAfterpaintColor.push_back(Material::Create(ShaderKind::Lit));
        }
        for (int i = 0; i < 2; ++i) {
            GameObject& place = scene().CreateGameObject("Place");
            // SeatIndex equals the place's position in SeatPoint, and the chair made in the same
            // round lands at that position in CharacterOnSeat.
            place.AddComponent<SeatPlaceHandler>()->SeatIndex = i;
            area->SeatPoint.push_back(&place.transform());
            GameObject& chair = scene().CreateGameObject("Chair");
            auto& seat = *chair.AddComponent<SeatHandling>();
            // Style 4 colours hair here and on the customer below, so both style tables agree
            // about it.
            chair.AddComponent<StyleHandler>()->AllStyles[4].isColoringHair = true;
            seat.ThickCharacter = &scene().CreateGameObject("Body", &chair.transform());
            // Two leg models, so that choosing index 1 can be told from choosing index 0.
            for (int legs = 0; legs < 2; ++legs) {
                seat.thicklegs.push_back(&scene().CreateGameObject("Legs", &chair.transform()));
            }
            chair.SetActive(false);
            area->CharacterOnSeat.push_back(&chair);
        }
        customer = &scene().CreateGameObject("Customer");
        auto& style = *customer->AddComponent<StyleHandler>();
        style.AllStyles[4].isColoringHair = true;
        style.AllStyles[2].isFaceMask = true;
    }

    Scene& scene() { return engine.activeScene(); }
    SeatPlaceHandler& Place(int i) { return *area->SeatPoint[static_cast<std::size_t>(i)]->gameObject().GetComponent<SeatPlaceHandler>(); }
    SeatHandling& Chair(int i) { return *area->CharacterOnSeat[static_cast<std::size_t>(i)]->GetComponent<SeatHandling>(); }
    StyleHandler& ChairStyle(int i) { return *Chair(i).GetComponent<StyleHandler>(); }

    Engine engine;
    WorkingAreaController* area = nullptr;
    GameObject* customer = nullptr;
};

// Free, reserved, occupied and free again, for a colouring style (whose starting hair
// goes back to the shop's first "before" material) and for a plain one (kept).
TEST_F(BarberSeatTest, ASeatGoesFreeReservedOccupiedAndFreeAgain)
{
    struct Case {
        int style;
        bool resetsHair;
    };
    // Both rounds use seat 0 of the same fixture, so the second one also shows that the first left
    // the seat fit for use again.
    for (const Case c : {Case{4, true}, Case{1, false}}) {
        auto& style = *customer->GetComponent<StyleHandler>();
        style.selectedStyle = c.style;
        // Index 1 on purpose: freeing the seat resets hair to index 0, so style 4 goes from
        // material 1 to 0 while style 1 keeps 1. With index 0 here both would look alike.
        style.SetPaintMaterialStarting(area->otherBeforepaintColor[1]);
        style.SetPaintMaterialRequired(area->otherAfterpaintColor[1]);
        style.setMaskValue(3);

        ASSERT_EQ(area->returnEmptySeat(), 0) << "free";
        EXPECT_FALSE(Chair(0).gameObject().activeSelf());

        // Setting the flag is the whole reservation: the chair stays hidden, and the search moves
        // on from seat 0 to seat 1.
        Place(0).isAllowed = true; // a customer is sent there
        EXPECT_EQ(area->returnEmptySeat(), 1) << "reserved while the customer walks";
        EXPECT_FALSE(Chair(0).gameObject().activeSelf());

        // Body value 1, legs 1, seat 0. The flag set above stays set, so the seat remains taken.
        area->setCharacterOnSeat(customer, 1, 1, 0);
        SeatHandling& chair = Chair(0);
        EXPECT_TRUE(chair.gameObject().activeSelf()) << "occupied";
        EXPECT_EQ(chair.selectCharacter, customer);
        EXPECT_EQ(chair.characterValue, 1);
        EXPECT_TRUE(chair.ThickCharacter->activeSelf());
        EXPECT_FALSE(chair.thicklegs[0]->activeSelf());
        EXPECT_TRUE(chair.thicklegs[1]->activeSelf());
        EXPECT_EQ(ChairStyle(0).selectedStyle, c.style);
        EXPECT_EQ(ChairStyle(0).returnBeforePaintMaterial(), area->otherBeforepaintColor[1]);
        EXPECT_EQ(ChairStyle(0).returnAfterPaintMaterial(), area->otherAfterpaintColor[1]);
        EXPECT_EQ(ChairStyle(0).returnMaskValue(), 3);
        EXPECT_EQ(area->returnEmptySeat(), 1);

        area->deActiveCharacterFromSeat(0);
        EXPECT_FALSE(Place(0).isAllowed) << "free again";
        EXPECT_FALSE(chair.gameObject().activeSelf());
        // Body and legs are switched off themselves, not just hidden with the chair, so an old
        // pair does not come back with the next customer.
        EXPECT_FALSE(chair.ThickCharacter->activeSelf());
        EXPECT_FALSE(chair.thicklegs[1]->activeSelf());
        EXPECT_EQ(ChairStyle(0).returnBeforePaintMaterial(),
                  c.resetsHair ? area->otherBeforepaintColor[0] : area->otherBeforepaintColor[1])
            << "style " << c.style;
        EXPECT_EQ(area->returnEmptySeat(), 0);
    }
}

TEST_F(BarberSeatTest, EverySeatTakenAnswersMinusOne)
{
    Place(0).isAllowed = true;
    Place(1).isAllowed = true;
    // No chair has been shown yet, so the -1 comes from the flags alone.
    EXPECT_EQ(area->returnEmptySeat(), -1);
    Place(0).isAllowed = false;
    EXPECT_EQ(area->returnEmptySeat(), 0);
}

TEST_F(BarberSeatTest, TheReferenceShowsBodyZeroWithLegsOneAndTheWantedHair)
{
    // A material that is in neither shop list, so finding it on the chair shows it came from the
    // argument.
    auto wanted = Material::Create(ShaderKind::Lit);
    ChairStyle(1).selectedStyle = 4;
    Chair(1).SetReferenceCharacter(wanted);
    EXPECT_TRUE(Chair(1).gameObject().activeSelf());
    EXPECT_EQ(Chair(1).characterValue, 0);
    EXPECT_EQ(Chair(1).LegSelected, 1);
    EXPECT_TRUE(Chair(1).thicklegs[1]->activeSelf());
    EXPECT_FALSE(Chair(1).thicklegs[0]->activeSelf());
    EXPECT_EQ(ChairStyle(1).returnAfterPaintMaterial(), wanted);
}

TEST_F(BarberSeatTest, LegsTheChairDoesNotHaveAreNamedInTheLog)
{
    LogCapture log;
    area->setCharacterOnSeat(customer, 0, 5, 1);
    EXPECT_TRUE(log.contains("no legs model 5"));
    EXPECT_TRUE(Chair(1).ThickCharacter->activeSelf()) << "the body still shows";
    // Seat 7 is past the two chairs; it has to end in a log line, not in a list access out of
    // range.
    area->setCharacterOnSeat(customer, 0, 0, 7);
    EXPECT_TRUE(log.contains("no chair model for seat 7"));
}

TEST_F(BarberSeatTest, HairMaterialsAreDrawnFromTheirListsAndEmptyListsGiveNone)
{
    // The draw is repeated since one lucky pick would prove little. Nothing demands that both
    // materials turn up, which chance could deny.
    for (int i = 0; i < 20; ++i) {
        const auto before = area->returnBeforeHairColor();
        EXPECT_TRUE(before == area->otherBeforepaintColor[0] || before == area->otherBeforepaintColor[1]);
        const auto after = area->returnAfterHairColor();
        EXPECT_TRUE(after == area->otherAfterpaintColor[0] || after == area->otherAfterpaintColor[1]);
    }
    area->otherAfterpaintColor.clear();
    EXPECT_EQ(area->returnAfterHairColor(), nullptr);
}

} // namespace
} // namespace bd::test
