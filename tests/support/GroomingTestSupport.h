/*
 * Builds by hand the object tree that the grooming code works on, then lets a test seat a customer
 * and bring tools into contact with beard pieces. A test first calls OpenWorkingArea, which opens
 * a day, fills the active scene through the private builders and runs a frame; the seating helper
 * depends on the pointers this leaves behind. The builders wire each public reference of the
 * controller and also keep the objects tests look at in the fixture's own fields. Those fields are
 * plain pointers to objects in the scene, so they hold only as long as that scene does.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "base/UiNames.h"
#include "game/grooming/CameraFollow.h"
#include "game/grooming/DragObjectWithMouse.h"
#include "game/grooming/RemoveBeard.h"
#include "game/grooming/SeatHandling.h"
#include "game/customers/SeatPlaceHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/kits/paint/CoverageFillDriver.h"
#include "platform/kits/paint/SpherePainter.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/support/DayTestSupport.h"

namespace bd::test {

// A regular shop day with the working area of two seats: each chair model has a body,
// legs, a head collider and a style handler whose style 0 is a trimmer beard trim of
// six beard pieces keeping two moustache pieces, style 1 a razor shave of all eight,
// style 3 a face mask, style 5 a hair colouring of the six. The reference model, both
// cameras, the working view's texts, buttons, bars and popups, and the five tools with
// their drag on the first child and their tagged contact, all under one scene.
class GroomingTest : public DayTest {
protected:
    // Sizes the chairs array and drives the seat loop in BuildWorkingArea, so valid seat numbers
    // are 0 and 1.
    static constexpr int kSeats = 2;
    // Also the index of the first moustache piece: beard pieces take 0 to 5 and moustache pieces 6
    // and 7.
    static constexpr int kBeardPieces = 6;
    static constexpr int kMoustachePieces = 2;

    // Pointers into one chair model and its seat place, filled in two steps: BuildWorkingArea sets
    // the place, Model sets the rest. The reference model has no Chair.
    struct Chair {
        GameObject* root = nullptr;
        SeatHandling* seat = nullptr;
        StyleHandler* styles = nullptr;
        SeatPlaceHandler* place = nullptr;
        std::vector<RemoveBeard*> beard;
        std::vector<RemoveBeard*> moustache;
    };

    // Can be called again within a test: the area, the chairs and the other pointers are then
    // overwritten with those of the new scene, and pointers a test copied earlier must not be used
    // any more.
    void OpenWorkingArea(float cash = 0.0f)
    {
        OpenRegularDay(2, cash);
        // Needs the day open already, since the objects go into whichever scene is active at this
        // point. The frame comes last so that it runs with all references wired.
        BuildWorkingArea(engine->activeScene());
        Step();
    }

    // A customer of style `style` sits on seat `seat`, as the customer agent leaves it.
    GameObject& SeatCustomer(int seat, int style)
    {
        // The customer carries a StyleHandler of its own, separate from the one on the chair
        // model; only the walker's gets the chosen style here.
        GameObject& walker = engine->activeScene().CreateGameObject("Walker" + std::to_string(seat));
        auto* styles = walker.AddComponent<StyleHandler>();
        styles->selectedStyle = style;
        styles->SetPaintMaterialStarting(area->otherBeforepaintColor[0]);
        // Index 3 is the last of the four materials BuildWorkingArea adds to each colour list, so
        // shrinking that loop would make this read out of range.
        styles->SetPaintMaterialRequired(area->otherAfterpaintColor[3]);
        styles->setMaskValue(1);
        // Set before the call below, so the seat place already allows a customer when the
        // controller handles the seating.
        chairs[seat].place->isAllowed = true;
        area->setCharacterOnSeat(&walker, 0, 0, seat);
        return walker;
    }

    // Another object's collider, tagged as a tool's contact, entering `piece`.
    void Touch(RemoveBeard& piece, const char* tag)
    {
        // Each call makes a new contact object that stays in the scene. The trigger handler is
        // called directly, so the touch takes effect without a physics step and wherever the piece
        // and the tool stand.
        GameObject& tool = engine->activeScene().CreateGameObject(std::string("Contact ") + tag);
        tool.setTag(tag);
        piece.OnTriggerEnter(*tool.AddComponent<SphereCollider>());
    }

    // Reads the object's own flag and ignores its parents: SeatCanvasItems counts as active even
    // while SeatCanvas above it is off. A null pointer counts as inactive.
    static bool Active(const GameObject* object) { return object != nullptr && object->activeSelf(); }

    WorkingAreaController* area = nullptr;
    // Indexed by seat number, the same number SeatCustomer takes and SeatPlaceHandler holds as
    // SeatIndex.
    Chair chairs[kSeats];
    GameObject* reference = nullptr;
    CameraFollow* seatFollow = nullptr;
    CameraFollow* referenceFollow = nullptr;
    Camera* referenceLens = nullptr;
    GameObject* player = nullptr;
    CoverageFillDriver* maskFill = nullptr;
    SpherePainter* maskPainter = nullptr;
    std::vector<Button*> toolButtons;

private:
    // With no parent the object becomes a root of the scene. The active flag is set before the
    // caller adds components, so those of an inactive object are added while it is off.
    GameObject& Make(Scene& scene, const std::string& name, Transform* parent = nullptr, bool active = true)
    {
        GameObject& made = scene.CreateGameObject(name, parent);
        made.SetActive(active);
        return made;
    }
    // Inactive root objects named by number: "LowerBar" with a count of 5 gives LowerBar0 to
    // LowerBar4.
    std::vector<GameObject*> Marks(Scene& scene, const std::string& name, int count)
    {
        std::vector<GameObject*> marks;
        for (int i = 0; i < count; ++i) {
            marks.push_back(&Make(scene, name + std::to_string(i), nullptr, false));
        }
        return marks;
    }
    GameObject& Tool(Scene& scene, const std::string& name, const char* contactTag)
    {
        GameObject& tool = Make(scene, name, nullptr, false);
        // Made before the contact, which keeps the drag component on the tool's first child. Body
        // and contact are active themselves, so switching on the tool's root is enough to bring up
        // both.
        GameObject& body = Make(scene, name + "Body", &tool.transform());
        auto* drag = body.AddComponent<DragObjectWithMouse>();
        GameObject& contact = Make(scene, name + "Contact", &tool.transform());
        contact.setTag(contactTag);
        drag->toMoveOnFace = &contact;
        return tool;
    }
    // The tag doubles as the name's prefix, so "Beard" with index 6 gives an object Beard6 tagged
    // Beard. The renderer goes on first and is there when RemoveBeard is added.
    RemoveBeard* Piece(Scene& scene, Transform& head, const char* tag, int index)
    {
        GameObject& piece = Make(scene, std::string(tag) + std::to_string(index), &head);
        piece.setTag(tag);
        piece.AddComponent<MeshRenderer>();
        return piece.AddComponent<RemoveBeard>();
    }
    // Builds one seated character and leaves it inactive. With a chair it also records the parts
    // for the tests; the reference model passes null and is otherwise built the same way.
    SeatHandling& Model(Scene& scene, const std::string& name, Chair* chair)
    {
        GameObject& root = Make(scene, name);
        auto* seat = root.AddComponent<SeatHandling>();
        seat->ThickCharacter = &Make(scene, name + "Body", &root.transform());
        seat->thicklegs = {&Make(scene, name + "Legs0", &root.transform()), &Make(scene, name + "Legs1", &root.transform())};
        GameObject& head = Make(scene, name + "Head", &root.transform());
        seat->ThickCharacterHead = head.AddComponent<MeshCollider>();
        GameObject& mask = Make(scene, name + "Mask", &head.transform(), false);
        mask.AddComponent<MeshRenderer>()->setMaterial(std::make_shared<Material>());
        seat->FatFaceMask = &mask;
        auto* styles = root.AddComponent<StyleHandler>();
        std::vector<RemoveBeard*> beard, moustache;
        for (int i = 0; i < kBeardPieces; ++i) {
            beard.push_back(Piece(scene, head.transform(), "Beard", i));
        }
        for (int i = 0; i < kMoustachePieces; ++i) {
            // Moustache pieces carry the same tag as the beard, so only the style lists tell them
            // apart. The offset continues the numbering and keeps the names under this head
            // unique.
            moustache.push_back(Piece(scene, head.transform(), "Beard", kBeardPieces + i));
        }
        // Indexed by style number: style 0 gets 2, style 1 gets 1 and style 5 gets 5. It needs an
        // entry for every style up to kStyleCount.
        const int tools[] = {2, 1, 2, 3, 4, 5};
        for (int s = 0; s < StyleHandler::kStyleCount; ++s) {
            Style& style = styles->AllStyles[static_cast<std::size_t>(s)];
            style.styleName = "Style" + std::to_string(s);
            style.machineValue = tools[s];
            // Gives every style a different price, so a payment shows which style was paid: style
            // 0 is worth 10, style 3 is worth 13.
            style.cashValue = 10.0f + static_cast<float>(s);
        }
        // Styles 0, 1 and 5 point at the same piece objects, so a piece changed under one style is
        // changed for the others too. Styles 2 and 4 get nothing beyond name, tool value and
        // price.
        styles->AllStyles[0].Removeable = beard;
        styles->AllStyles[0].UnRemoveable = moustache;
        styles->AllStyles[1].Removeable = beard;
        styles->AllStyles[1].Removeable.insert(styles->AllStyles[1].Removeable.end(), moustache.begin(), moustache.end());
        styles->AllStyles[3].isFaceMask = true;
        styles->AllStyles[3].FaceMask = &mask;
        styles->AllStyles[5].isColoringHair = true;
        styles->AllStyles[5].Removeable = beard;
        // Only the root is switched off; body, legs and head keep their own active flag and
        // reappear with it, while the mask stays hidden until switched on itself.
        root.SetActive(false);
        if (chair != nullptr) {
            chair->root = &root;
            chair->seat = seat;
            chair->styles = styles;
            chair->beard = beard;
            chair->moustache = moustache;
        }
        return *seat;
    }

    void BuildWorkingArea(Scene& scene)
    {
        toolButtons.clear(); // a reopened shop has new buttons
        GameObject& areaObject = Make(scene, "WorkingAreaController");
        area = areaObject.AddComponent<WorkingAreaController>();
        for (int i = 0; i < 4; ++i) {
            area->otherBeforepaintColor.push_back(std::make_shared<Material>());
            area->otherAfterpaintColor.push_back(std::make_shared<Material>());
        }
        player = &Make(scene, "PlayerMain");
        area->PlayerMain = player;
        area->CanvasMain = Make(scene, "CanvasMain").AddComponent<CanvasGroup>();
        for (int i = 0; i < kSeats; ++i) {
            GameObject& place = Make(scene, "SeatPlace" + std::to_string(i));
            place.setTag("SeatCollider");
            chairs[i].place = place.AddComponent<SeatPlaceHandler>();
            // Must match the position in SeatPoint, SeatFollowPoint and CharacterOnSeat, which
            // this loop fills in the same order.
            chairs[i].place->SeatIndex = i;
            chairs[i].place->placeParticles = Make(scene, "SeatParticles" + std::to_string(i)).AddComponent<ParticleSystem>();
            area->SeatPoint.push_back(&place.transform());
            area->SeatFollowPoint.push_back(&Make(scene, "SeatFollowPoint" + std::to_string(i)).transform());
            area->CharacterOnSeat.push_back(&Model(scene, "CharacterOnSeat" + std::to_string(i), &chairs[i]).gameObject());
        }
        reference = &Model(scene, "ReferenceCharacterSeat", nullptr).gameObject();
        area->ReferenceCharacterSeat = reference;

        GameObject& seatCamera = Make(scene, "SeatCamera");
        seatCamera.AddComponent<Camera>();
        seatFollow = seatCamera.AddComponent<CameraFollow>();
        seatCamera.SetActive(false);
        area->SeatCamera = &seatCamera;
        GameObject& referenceCamera = Make(scene, "ReferenceCamera");
        referenceLens = referenceCamera.AddComponent<Camera>();
        referenceFollow = referenceCamera.AddComponent<CameraFollow>();
        referenceFollow->isRefereneceCamera = true;
        referenceFollow->target = &reference->transform();
        // Disabled separately from its object, so activating the reference camera does not by
        // itself start the follow.
        referenceFollow->setEnabled(false);
        referenceCamera.SetActive(false);
        area->ReferenceCamera = &referenceCamera;
        area->ReferenceCloseBtn = &Make(scene, UiNames::ReferenceCloseBtn, nullptr, false);
        area->ReferenceText = &Make(scene, UiNames::ReferenceText, nullptr, false);

        GameObject& seatCanvas = Make(scene, UiNames::SeatCanvas, nullptr, false);
        area->SeatCanvas = &seatCanvas;
        area->SeatCanvasItems = Make(scene, UiNames::SeatCanvasItems, &seatCanvas.transform()).AddComponent<CanvasGroup>();
        // This text, the fill and the two buttons below are roots, not children of SeatCanvas, so
        // hiding the canvas leaves them active.
        area->PercentageText = Make(scene, UiNames::PercentageText).AddComponent<Text>();
        GameObject& fill = Make(scene, "FaceMaskFill");
        area->faceMaskFill = fill.AddComponent<Image>();
        // Sits on the same object as the Image the controller holds as faceMaskFill.
        maskFill = fill.AddComponent<CoverageFillDriver>();
        area->CompleteBtn = Make(scene, UiNames::CompleteBtn).AddComponent<Button>();
        area->SkipBtn = Make(scene, UiNames::SkipBtn).AddComponent<Button>();
        area->SkipCustomerPopup = &Make(scene, UiNames::SkipCustomerPopup, nullptr, false);
        area->CongratulationText = Make(scene, UiNames::CongratulationText).AddComponent<Text>();
        area->CongratulationPopup = &Make(scene, UiNames::CongratulationPopup, nullptr, false);
        area->NotEnoughPopup = &Make(scene, UiNames::NotEnoughPopup, nullptr, false);

        area->SelectedImages = Marks(scene, "SelectedImage", 5);
        area->LowerBar = Marks(scene, "LowerBar", 5);
        area->LowerBarMain = &Make(scene, UiNames::LowerBarMain, nullptr, false);
        // The order fixes the indices in toolButtons and AllTools: 0 razor, 1 trimmer, 2 mask, 3
        // paint. Under each button the frame is child 0 and the icon child 1.
        for (const char* name : {"RazorBtn", "TrimmerBtn", "MaskBtn", "PaintBtn"}) {
            GameObject& button = Make(scene, name);
            Make(scene, std::string(name) + "Frame", &button.transform());
            Make(scene, std::string(name) + "Icon", &button.transform()).AddComponent<Image>();
            toolButtons.push_back(button.AddComponent<Button>());
        }
        area->AllTools = toolButtons;

        area->Razor = &Tool(scene, "Razor", "Razor");
        area->Trimmer = &Tool(scene, "Trimmer", "Machine");
        area->FaceMask = &Tool(scene, "FaceMaskBrush", "Untagged");
        // Shares the trimmer's contact tag, so a piece cannot tell the two apart by tag.
        area->ShowerMask = &Tool(scene, "FaceShower", "Machine");
        area->HairColor = &Tool(scene, "HairPaintBrush", "ColorBrush");
        // The meshes are added after Tool has made body and contact, so they come third and the
        // drag stays on the first child.
        area->RazorObject = &Make(scene, "RazorMesh", &area->Razor->transform());
        area->RazorObject->AddComponent<MeshRenderer>();
        area->TrimmerObject = &Make(scene, "TrimmerMesh", &area->Trimmer->transform());
        area->TrimmerObject->AddComponent<MeshRenderer>();
        for (int i = 0; i < 3; ++i) {
            area->RazorMaterial.push_back(std::make_shared<Material>());
            area->TrimmerMaterials.push_back(std::make_shared<Material>());
        }
        area->RazorSelected = Marks(scene, "RazorMark", 3);
        area->TrimmerSelected = Marks(scene, "TrimmerMark", 3);
        area->FaceMaskSelected = Marks(scene, "MaskMark", 4);
        area->HairColorSelected = Marks(scene, "PaintMark", 4);
        GameObject& painter = Make(scene, "MaskPainter", nullptr, false);
        maskPainter = painter.AddComponent<SpherePainter>();
        maskPainter->paintEveryFrame = false;
        area->Paintable = &painter;
        area->Removeable = &Make(scene, "ShowerFoam", nullptr, false);
        GameObject& tip = Make(scene, "BrushTip", &area->HairColor->transform());
        area->BrushColor = tip.AddComponent<MeshRenderer>();
        // A material of its own, shared with neither colour list, so changing it in place leaves
        // the lists as they were.
        area->BrushColor->setMaterial(std::make_shared<Material>());
        area->HairEffect = Make(scene, "HairEffect").AddComponent<ParticleSystem>();
    }
};

} // namespace bd::test
