/*
 * Runs the shop's grooming work through its controller and checks what the player would see:
 * pieces removed or painted, tools taken out, progress, the ways off the chair and the purchase
 * locks. The usual path is OpenWorkingArea, SeatCustomer with a seat and a style, then
 * StartingWorkingOnCharacter; touches and tool changes follow, and a Step runs a frame before the
 * percentage text is read. The four suite names are aliases of one fixture and share its helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "base/PrefKeys.h"
#include "game/customers/SeatZoneContact.h"
#include "game/grooming/UnlockItem.h"
#include "platform/engine/Transform.h"
#include "platform/render/Renderer.h"
#include "tests/support/GroomingTestSupport.h"

namespace bd::test {
namespace {

using PieceContacts = GroomingTest;
using Tools = GroomingTest;
using WorkFlow = GroomingTest;
using Unlocking = GroomingTest;

bool Visible(const RemoveBeard* piece) { return piece->GetComponent<Renderer>()->enabled(); }

// Style 0 wants the beard pieces gone and the moustache kept, so the same contact raises
// CountRemoveable for one and totalCountUnRemoveable for the other. A contact counts when both
// tags fit, the tool's and the piece's own.
TEST_F(PieceContacts, ATrimmerOrRazorRemovesAPieceOnceAndCountsIt)
{
    prefs.SetInt(PrefKeys::Vibration, 1);
    OpenWorkingArea();
    SeatCustomer(0, 0);
    area->StartingWorkingOnCharacter(0);
    Chair& chair = chairs[0];

    Touch(*chair.beard[0], "Machine");
    EXPECT_TRUE(chair.beard[0]->isChecked);
    EXPECT_FALSE(Visible(chair.beard[0]));
    EXPECT_EQ(area->grooming.CountRemoveable, 1);
    EXPECT_EQ(haptics.count(HapticPattern::LightImpact), 1);
    // Piece 0 is already checked, so neither another tool nor the same one again may move the
    // count from 1; progress would otherwise grow by rubbing one spot.
    Touch(*chair.beard[0], "Razor");
    Touch(*chair.beard[0], "Machine");
    EXPECT_EQ(area->grooming.CountRemoveable, 1) << "a counted piece never counts again";

    Touch(*chair.moustache[0], "Razor");
    EXPECT_EQ(area->grooming.totalCountUnRemoveable, 1) << "a protected piece lost";
    for (const char* tag : {"Untagged", "Player", "ColorBrush"}) {
        Touch(*chair.beard[1], tag);
    }
    EXPECT_FALSE(chair.beard[1]->isChecked) << "other tags, and the brush on a style without colouring";
    EXPECT_TRUE(Visible(chair.beard[1]));

    // Piece 2 has not been touched yet and Machine did remove piece 0 above, so a refusal here
    // comes from the piece's own tag.
    chair.beard[2]->gameObject().setTag("Hair");
    Touch(*chair.beard[2], "Machine");
    EXPECT_FALSE(chair.beard[2]->isChecked) << "a piece tagged neither Beard nor ShortBeard";
}

// Colour 1 changes the material but leaves isChecked and the percentage alone; colour 3, the
// wanted one, then counts on the same piece. A wrong first coat therefore does not use the piece
// up.
TEST_F(PieceContacts, AWrongPaintRecoloursWithoutCountingTheWantedOneCounts)
{
    OpenWorkingArea();
    SeatCustomer(0, 5); // wants otherAfterpaintColor[3]
    area->StartingWorkingOnCharacter(0);
    RemoveBeard& piece = *chairs[0].beard[0];
    area->changeHairColor(1);
    Touch(piece, "ColorBrush");
    EXPECT_EQ(piece.GetComponent<Renderer>()->sharedMaterial(), area->otherAfterpaintColor[1]);
    EXPECT_FALSE(piece.isChecked);
    EXPECT_EQ(chairs[0].styles->getPercentage(), 0.0f);

    area->changeHairColor(3);
    EXPECT_EQ(area->BrushColor->material()->color(), Color(1.0f, 0.0f, 0.0f, 1.0f)) << "red tint";
    Touch(piece, "ColorBrush");
    Touch(piece, "ColorBrush");
    EXPECT_TRUE(piece.isChecked);
    EXPECT_EQ(area->grooming.CountRemoveable, 1);
    EXPECT_TRUE(Visible(&piece)) << "painted, not removed";
}

// One row per tool number. The highlight is the tool number less one, and the panel has the same
// index except for the shower: tool 4 lights image 3 and has panel -1. Tool 0 puts the tools away,
// with -1 for both.
struct ToolRowCase {
    int tool;
    const char* shown; // the one tool object out
    int highlight;
    int panel;         // -1: no variant bar
    bool maskSurface;
};

// The rows run in one scene with no reset between them, so each change also has to put away what
// the row before it had shown.
TEST_F(Tools, EachToolShowsItsObjectHighlightAndVariantBar)
{
    OpenWorkingArea();
    SeatCustomer(0, 0);
    area->StartingWorkingOnCharacter(0);
    const ToolRowCase rows[] = {
        {1, "Razor", 0, 0, false},         {2, "Trimmer", 1, 1, false},
        {3, "FaceMaskBrush", 2, 2, true},  {4, "FaceShower", 3, -1, true},
        {5, "HairPaintBrush", 4, 4, false}, {0, nullptr, -1, -1, false},
    };
    GameObject* tools[] = {area->Razor, area->Trimmer, area->FaceMask, area->ShowerMask, area->HairColor};
    for (const ToolRowCase& row : rows) {
        area->ChangeTool(row.tool);
        EXPECT_EQ(static_cast<int>(area->myCurrentTool), row.tool);
        for (GameObject* tool : tools) {
            // The null test comes first because the row for tool 0 has no name to compare with;
            // there, all five objects must be hidden.
            EXPECT_EQ(Active(tool), row.shown != nullptr && tool->name() == row.shown) << tool->name() << " for " << row.tool;
        }
        EXPECT_EQ(Active(area->Paintable), row.tool == 3);
        EXPECT_EQ(Active(area->Removeable), row.tool == 4);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Active(area->SelectedImages[static_cast<std::size_t>(i)]), i == row.highlight) << row.tool;
            EXPECT_EQ(Active(area->LowerBar[static_cast<std::size_t>(i)]), i == row.panel) << row.tool;
        }
        EXPECT_EQ(Active(area->LowerBarMain), row.panel >= 0);
        EXPECT_EQ(chairs[0].seat->FatFaceMask->GetComponent<Renderer>() != nullptr, true);
    }

    area->ChangeTool(5);
    EXPECT_TRUE(toolButtons[3]->interactable);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(toolButtons[static_cast<std::size_t>(i)]->interactable);
        EXPECT_EQ(toolButtons[static_cast<std::size_t>(i)]->transform().GetChild(1).gameObject().GetComponent<Image>()->color,
                  Color(0.5f, 0.5f, 0.5f, 1.0f));
    }
    area->ChangeTool(4);
    EXPECT_TRUE(toolButtons[3]->interactable) << "the shower leaves the buttons as they were";
    // Valid tool numbers run from 0 to 5, so -1 and 6 are the nearest ones outside. The shower
    // chosen just before must remain the current tool and stay visible.
    for (int out : {-1, 6}) {
        area->ChangeTool(out);
        EXPECT_EQ(area->myCurrentTool, SelectedTool::FaceShowerTool) << out << " changes nothing";
        EXPECT_TRUE(Active(area->ShowerMask));
    }
}

// The chosen skins live in static members of the controller, which is why they survive a second
// OpenWorkingArea. Trimmer 2 and razor 1 are chosen in the first scene and must appear again in
// the second when the tools are taken out.
TEST_F(Tools, SkinsOutliveTheSceneAndAreNeverStored)
{
    // A static keeps its value from test to test in one process, so the start at skin 0 is set
    // here and not assumed.
    WorkingAreaController::selectedTrimmerValue = 0;
    OpenWorkingArea();
    area->ChangeTool(2);
    EXPECT_TRUE(Active(area->TrimmerSelected[0]));
    area->changeTrimmer(2);
    area->changeRazor(1);
    OpenWorkingArea(); // the next day's shop
    area->ChangeTool(2);
    EXPECT_TRUE(Active(area->TrimmerSelected[2]));
    EXPECT_FALSE(Active(area->TrimmerSelected[0]));
    EXPECT_EQ(area->TrimmerObject->GetComponent<Renderer>()->sharedMaterial(), area->TrimmerMaterials[2]);
    area->ChangeTool(1);
    EXPECT_EQ(area->RazorObject->GetComponent<Renderer>()->sharedMaterial(), area->RazorMaterial[1]);
    // Skin 2 is in use at this point, so a 0 here shows that the choice was not written under this
    // key.
    EXPECT_EQ(prefs.GetInt("selectedTrimmerValue"), 0);
    WorkingAreaController::selectedTrimmerValue = 0; // a fresh program starts at 0
    WorkingAreaController::selectedRazorValue = 0;
}

// Style 3 wants mask colour 1, while work begins with colour 0. The fill's isAllowed follows
// whether the chosen colour is the wanted one, and a fill of 0.95 in the wrong colour must still
// show as 0%.
TEST_F(Tools, TheMaskFillFollowsThePaintOnlyInTheWantedColour)
{
    OpenWorkingArea();
    SeatCustomer(0, 3); // wants yellow
    area->StartingWorkingOnCharacter(0);
    EXPECT_EQ(area->selectedFaceMask, 0);
    EXPECT_FALSE(maskFill->isAllowed) << "black chosen";
    EXPECT_EQ(maskPainter->color, Color(0.0f, 0.0f, 0.0f, 1.0f));
    area->faceMaskFill->setFillAmount(0.95f);
    Step();
    EXPECT_EQ(area->PercentageText->text, "0%");
    area->changeFaceMask(1);
    EXPECT_TRUE(maskFill->isAllowed);
    EXPECT_EQ(maskPainter->color, Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    EXPECT_TRUE(Active(area->FaceMaskSelected[1]));
    EXPECT_FALSE(Active(area->FaceMaskSelected[0]));
}

// Entering the place starts work only if a customer has the seat. Style 4 then selects the shower,
// and the reference view opens first: the seat canvas is active but transparent and the seat
// camera is off until CloseReferenceScene swaps the views.
TEST_F(WorkFlow, WalkingIntoATakenSeatStartsTheWorkWithTheStylesToolAndTheReference)
{
    OpenWorkingArea();
    GameObject& body = engine->activeScene().CreateGameObject("PlayerBody");
    auto* contact = body.AddComponent<SeatZoneContact>();
    Collider& freePlace = *chairs[1].place->gameObject().AddComponent<SphereCollider>();
    contact->OnTriggerEnter(freePlace);
    EXPECT_FALSE(area->isWorking) << "a free seat";

    SeatCustomer(1, 4); // the face rinse
    contact->OnTriggerEnter(freePlace);
    EXPECT_TRUE(area->isWorking);
    EXPECT_EQ(area->SelectedSeat, 1);
    EXPECT_FALSE(Active(&chairs[1].place->placeParticles->gameObject()));
    EXPECT_FALSE(Active(player));
    EXPECT_EQ(area->CanvasMain->alpha, 0.0f);
    EXPECT_EQ(area->myCurrentTool, SelectedTool::FaceShowerTool);
    EXPECT_TRUE(Active(area->SeatCanvas));
    EXPECT_EQ(area->SeatCanvasItems->alpha, 0.0f) << "the reference comes first";
    EXPECT_TRUE(Active(area->ReferenceCloseBtn));
    EXPECT_FALSE(Active(area->SeatCamera));
    EXPECT_TRUE(referenceFollow->enabled());
    EXPECT_TRUE(referenceLens->isActiveAndEnabled()) << "the reference view draws while it is shown";
    EXPECT_EQ(reference->GetComponent<StyleHandler>()->selectedStyle, 4);
    EXPECT_TRUE(Active(reference));
    EXPECT_TRUE(LogHas("progression Start GamePlay Style_Started_Style4"));
    // Every tool glides over this head, the shower as well.
    for (GameObject* tool : {area->Razor, area->Trimmer, area->FaceMask, area->HairColor, area->ShowerMask}) {
        EXPECT_EQ(tool->transform().GetChild(0).gameObject().GetComponent<DragObjectWithMouse>()->faceMeshCollider,
                  chairs[1].seat->ThickCharacterHead)
            << tool->name();
    }
    EXPECT_FALSE(Active(&area->CompleteBtn->gameObject()));
    EXPECT_TRUE(Active(&area->SkipBtn->gameObject()));

    area->CloseReferenceScene();
    EXPECT_EQ(area->SeatCanvasItems->alpha, 1.0f);
    EXPECT_TRUE(Active(area->SeatCamera));
    EXPECT_FALSE(referenceFollow->enabled());
    EXPECT_FALSE(referenceLens->isActiveAndEnabled()) << "hidden under the close-up, it would draw every frame twice";
    EXPECT_TRUE(Active(area->ReferenceCamera)) << "it keeps the audio listener";
    EXPECT_EQ(seatFollow->target, area->SeatFollowPoint[1]);

    area->ShowReferenceScene(true); // the player looks at the wanted style again
    EXPECT_TRUE(referenceLens->isActiveAndEnabled());
    EXPECT_FALSE(Active(area->SeatCamera));
    area->CloseReferenceScene();
    EXPECT_FALSE(referenceLens->isActiveAndEnabled());
}

// Reaching 90 percent brings out CompleteBtn in place of SkipBtn, and a later drop does not take
// it back. CharacterDone(true) then frees the seat, returns the player and opens the ad countdown.
TEST_F(WorkFlow, CompleteShowsOnceAt90AndStaysThenEndsTheCustomerWithTheAdCountdown)
{
    OpenWorkingArea();
    GameObject& walker = SeatCustomer(0, 0);
    area->StartingWorkingOnCharacter(0);
    area->CloseReferenceScene();
    // Five of the six wanted pieces make 83.3 percent, shown as 83% and still under 90; the sixth
    // takes it to 100%.
    for (int i = 0; i < 5; ++i) {
        Touch(*chairs[0].beard[static_cast<std::size_t>(i)], "Machine");
    }
    Step();
    EXPECT_EQ(area->PercentageText->text, "83%");
    EXPECT_FALSE(Active(&area->CompleteBtn->gameObject()));
    Touch(*chairs[0].beard[5], "Machine");
    Step();
    EXPECT_EQ(area->PercentageText->text, "100%");
    EXPECT_TRUE(Active(&area->CompleteBtn->gameObject()));
    EXPECT_TRUE(area->CompleteBtn->interactable);
    EXPECT_FALSE(Active(&area->SkipBtn->gameObject()));
    Touch(*chairs[0].moustache[0], "Machine");
    Step();
    EXPECT_EQ(area->PercentageText->text, "75%");
    EXPECT_TRUE(Active(&area->CompleteBtn->gameObject())) << "falling below 90 keeps the button";

    area->CharacterDone(true);
    EXPECT_FALSE(area->isWorking);
    EXPECT_TRUE(Active(player));
    EXPECT_EQ(area->CanvasMain->alpha, 1.0f);
    EXPECT_FALSE(Active(area->SeatCanvas));
    EXPECT_FALSE(chairs[0].place->isAllowed) << "the seat is free again";
    EXPECT_TRUE(Active(day->AdComingPopup)) << "a completed customer leads to an interstitial";
    EXPECT_TRUE(LogHas("progression Complete GamePlay Style_Ended_Style0"));
    EXPECT_TRUE(walker.activeSelf()) << "the customer walks on";
}

// Whichever way the customer leaves the chair, the style's start and end are each
// reported once, the end after the start; a skip reports the video's reward before it.
TEST_F(WorkFlow, EachWayOffTheChairReportsTheStylesStartAndEndOnce)
{
    struct Exit {
        const char* name;
        void (*leave)(WorkingAreaController&);
        bool rewarded;
    };
    const Exit exits[] = {
        {"completed", [](WorkingAreaController& a) { a.CharacterDone(true); }, false},
        {"skipped", [](WorkingAreaController& a) { a.CharacterDone(false); }, true},
        {"let go", [](WorkingAreaController& a) { a.LetCustomerGo(); }, false},
    };
    constexpr std::string_view kReward = "ad RewardReceived RewardedVideo GamePlay SkipCharacter";
    OpenWorkingArea();
    for (const Exit& exit : exits) {
        // The log is emptied for each exit, or the counts of 1 below would include the turns
        // before.
        analytics.Clear();
        SeatCustomer(0, 2);
        area->StartingWorkingOnCharacter(0);
        exit.leave(*area);
        EXPECT_FALSE(area->isWorking) << exit.name;
        EXPECT_EQ(LogCount("progression Start GamePlay Style_Started_Style2"), 1) << exit.name;
        EXPECT_EQ(LogCount("progression Complete GamePlay Style_Ended_Style2"), 1) << exit.name;
        EXPECT_EQ(LogCount(kReward), exit.rewarded ? 1 : 0) << exit.name;
        const auto& log = analytics.log();
        // find gives end() for a missing entry, and a start would still compare as earlier than
        // that. The counts above are what prove that both entries exist; this part proves their
        // order.
        const auto ended = std::find(log.begin(), log.end(), "progression Complete GamePlay Style_Ended_Style2");
        EXPECT_LT(std::find(log.begin(), log.end(), "progression Start GamePlay Style_Started_Style2"), ended) << exit.name;
        if (exit.rewarded) {
            EXPECT_LT(std::find(log.begin(), log.end(), kReward), ended) << exit.name;
        }
        Step();
    }
}

// SkipYesRewarded is tried twice with the same popup open. Offline it shows NoInternetPopup and
// the customer stays; online the work ends once the rewarded ad has run, so the test has to wait
// for isWorking to drop.
TEST_F(WorkFlow, SkippingNeedsTheNetworkAndARewardedAd)
{
    OpenWorkingArea();
    SeatCustomer(0, 2);
    area->StartingWorkingOnCharacter(0);
    area->SkipBtnPress();
    EXPECT_TRUE(Active(area->SkipCustomerPopup));
    Device::SetFixedReachability(NetworkReachability::NotReachable);
    area->SkipYesRewarded();
    EXPECT_TRUE(Active(day->NoInternetPopup));
    EXPECT_TRUE(area->isWorking) << "the customer stays in the chair";
    EXPECT_TRUE(Active(area->SkipCustomerPopup));

    Device::SetFixedReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Run(3.0); // the rewarded ad loads
    area->SkipYesRewarded();
    RunUntil([this] { return !area->isWorking; }, 60.0);
    EXPECT_FALSE(Active(area->SkipCustomerPopup));
    EXPECT_FALSE(Active(day->AdComingPopup)) << "a skip brings no interstitial countdown";
}

// The price is met to the cent: 99.99 does not buy an item at 100.00, and one cent more does,
// leaving exactly 0. A refused press must leave both the stored key and the lock object as they
// were.
TEST_F(Unlocking, ExactlyEnoughCashBuysTooLittleOpensTheNotEnoughPopup)
{
    OpenWorkingArea(99.99f);
    GameObject& lock = engine->activeScene().CreateGameObject("UnlockTrimmerGold");
    lock.AddComponent<Button>();
    auto* unlock = lock.AddComponent<UnlockItem>();
    unlock->unlockValue = 100.0f;
    unlock->lockingString = "UnlockTrimmerGold";
    unlock->item = "Gold";
    Step();
    ASSERT_TRUE(lock.GetComponent<Button>()->Press());
    EXPECT_TRUE(Active(area->NotEnoughPopup));
    EXPECT_EQ(prefs.GetInt("UnlockTrimmerGold"), 0);
    EXPECT_TRUE(lock.activeSelf());
    area->closeNotEnough();
    EXPECT_FALSE(Active(area->NotEnoughPopup));

    day->updateCashValue(0.01f);
    ASSERT_TRUE(lock.GetComponent<Button>()->Press());
    EXPECT_EQ(prefs.GetInt("UnlockTrimmerGold"), 1);
    EXPECT_EQ(prefs.GetFloat(PrefKeys::Cash), 0.0f);
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_TRUE(Active(area->CongratulationPopup));
    EXPECT_EQ(area->CongratulationText->text, "Gold");
    EXPECT_TRUE(LogHas("design GamePlay:ItemUnlocked_Gold"));
}

// The purchase is kept as a 1 under the lock's lockingString. It is set here before the scene
// opens, as a purchase in an earlier scene would have left it.
TEST_F(Unlocking, ABoughtItemStaysUnlockedInLaterScenes)
{
    prefs.SetInt("UnlockRazorBlue", 1);
    OpenWorkingArea();
    GameObject& lock = engine->activeScene().CreateGameObject("UnlockRazorBlue");
    auto* unlock = lock.AddComponent<UnlockItem>();
    unlock->lockingString = "UnlockRazorBlue";
    // lockingString is filled in after AddComponent, so the lock can look up the right key no
    // earlier than this frame, and it hides itself then.
    Step();
    EXPECT_FALSE(lock.activeSelf());
}

} // namespace
} // namespace bd::test
