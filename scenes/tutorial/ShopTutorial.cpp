/*
 * Builds the tutorial's objects in a shop scene that already stands and hands their pointers to
 * the two components that run it, TutorialController and BookReadingScript. AddShopTutorial lays
 * the floor trails, the payment arrow and the hand tags, hooks the shop door to the day's events
 * and finishes with the dialogue canvas. Screens and controls are looked up once, during the
 * build, so whatever is created later is not picked up. A missing HUD or a bad dialogue file ends
 * the build with an error, while several other absent objects just leave a null pointer behind.
 */
#include "scenes/tutorial/ShopTutorial.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/UiNames.h"
#include "game/tutorial/BookReadingScript.h"
#include "game/day/DayEvents.h"
#include "game/tutorial/TutorialController.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentFile.h"
#include "platform/engine/GameObject.h"
#include "platform/kits/firstperson/SlidingDoor.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "scenes/FrontendLook.h"
#include "scenes/tutorial/GuidePanelPlacement.h"
#include "scenes/tutorial/GuideBob.h"

namespace bd {
namespace {

using look::Palette;

// Holds no height: AddGuide supplies it, 0.02 for chevrons and 1.1 for the arrow at the end.
struct FloorPoint {
    float x;
    float z;
};

// The ways the tutorial walks, on the floor (x, z). The chair's way goes round the south
// end of the counter to the barber's side, where the register zone is.
const std::vector<FloorPoint> kStartToDoor{{1.0f, -2.4f}, {2.1f, -2.9f}, {2.9f, -3.3f}};
const std::vector<FloorPoint> kDoorToSofa{{2.9f, -3.0f}, {0.5f, -2.3f}, {-2.2f, -1.9f}, {-3.3f, -2.1f}};
const std::vector<FloorPoint> kSofaToChair{{-3.2f, -1.2f}, {-2.9f, 0.4f}, {-2.6f, 1.5f}};
const std::vector<FloorPoint> kChairToRegister{{-2.0f, 1.5f}, {0.5f, 0.2f}, {2.1f, -1.0f},
                                               {3.6f, -1.05f}, {4.4f, -0.8f}, {4.4f, 0.3f}};
// Over the paying customer's hand, seen from the register camera.
constexpr Vector3 kPaymentArrow{2.98f, 1.55f, 0.6f};
// Measured along one leg of a way; the count starts afresh at each corner.
constexpr float kChevronSpacing = 0.6f;

// Created on the first call and then shared by every guide part, so a change to this material
// shows on all of them at once.
std::shared_ptr<Material> GuideMaterial()
{
    static const std::shared_ptr<Material> gold = Material::Create(ShaderKind::Unlit, Palette::gold);
    return gold;
}

// Position, angles and scale are local to `parent`, so a part follows when its parent bobs, turns
// or is switched off.
void AddPart(GameObject& parent, PrimitiveType type, Vector3 at, Vector3 scale, float yaw = 0.0f, float pitch = 0.0f)
{
    GameObject& part = parent.scene().CreateGameObject(parent.name() + "Part", &parent.transform());
    part.transform().setLocalPosition(at);
    part.transform().setLocalEulerAngles({pitch, yaw, 0.0f});
    part.transform().setLocalScale(scale);
    part.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(type), GuideMaterial())->castShadows = false;
}

// A ">" on the floor pointing along +z of `parent`.
void AddChevron(GameObject& parent, Vector3 at, float yaw)
{
    GameObject& chevron = parent.scene().CreateGameObject("Chevron", &parent.transform());
    chevron.transform().setLocalPosition(at);
    chevron.transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
    // The bars lean towards each other and meet in front. For side 1, taking a cube of one unit,
    // the bar is centred at x 0.09, z -0.07 and turned -40 degrees; half its 0.26 length reaches
    // 0.084 inwards and 0.10 forwards, so its front end is near x 0.006, z 0.03. Side -1 mirrors
    // it.
    for (const float side : {-1.0f, 1.0f}) {
        AddPart(chevron, PrimitiveType::Cube, {side * 0.09f, 0.0f, -0.07f}, {0.05f, 0.01f, 0.26f}, side * -40.0f);
    }
}

// An arrow pointing down at `at` (in `parent`'s space), bobbing and turning.
void AddDownArrow(GameObject& parent, Vector3 at)
{
    GameObject& arrow = parent.scene().CreateGameObject("Arrow", &parent.transform());
    arrow.transform().setLocalPosition(at);
    AddPart(arrow, PrimitiveType::Cube, {0.0f, 0.17f, 0.0f}, {0.06f, 0.22f, 0.06f});
    for (const float side : {-1.0f, 1.0f}) {
        // The tilt is a roll about z, which AddPart has no argument for, so an empty object
        // carries it and the cube sits unturned inside.
        GameObject& barb = parent.scene().CreateGameObject("Barb", &arrow.transform());
        // The two barbs meet at the tip below the shaft, opening upwards: a "V" under the "|".
        barb.transform().setLocalPosition({side * 0.05f, 0.06f, 0.0f});
        // With a cube of one unit, half the barb's 0.16 length at 40 degrees is about 0.051 across
        // and 0.061 down, which cancels the offset of 0.05 and 0.06. The tip therefore lies on the
        // arrow's own origin, and `at` is the spot pointed to, give or take the bob.
        barb.transform().setLocalEulerAngles({0.0f, 0.0f, -side * 40.0f});
        AddPart(barb, PrimitiveType::Cube, {}, {0.06f, 0.16f, 0.06f});
    }
    // GuideBob takes its resting place from the local position at Start, so the arrow has to be
    // positioned before then.
    GuideBob& bob = *arrow.AddComponent<GuideBob>();
    bob.height = 0.06f;
    bob.degreesPerSecond = 90.0f;
}

// Chevrons every kChevronSpacing along the way and a bobbing arrow at its end.
GameObject& AddGuide(Scene& scene, const char* name, const std::vector<FloorPoint>& way, bool shown)
{
    // The guide is left where it is created, so the way's room coordinates serve directly as its
    // children's local positions.
    GameObject& guide = scene.CreateGameObject(name);
    // A way needs at least one point, because back() is read below. A single point gives an arrow
    // with no chevrons.
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const float dx = way[i + 1].x - way[i].x;
        const float dz = way[i + 1].z - way[i].z;
        const float length = std::sqrt(dx * dx + dz * dz);
        // The angle runs from +z towards +x, matching a chevron that points along +z: dx 1, dz 0
        // gives 90 degrees.
        const float yaw = std::atan2(dx, dz) * 180.0f / 3.14159265f;
        // Chevrons start 0.3 into the leg and stop 0.1 short of its end. The first leg of
        // kStartToDoor is about 1.21 long, so they fall at 0.3 and 0.9, and 1.5 is past the limit.
        // A leg of 0.4 or less gets none, which also keeps a zero length out of the division.
        for (float along = 0.3f; along < length - 0.1f; along += kChevronSpacing) {
            const float t = along / length;
            // The height of 0.02 lifts the 0.01 thick bars clear of the floor at y 0, so the two
            // surfaces do not coincide.
            AddChevron(guide, {way[i].x + dx * t, 0.02f, way[i].z + dz * t}, yaw);
        }
    }
    AddDownArrow(guide, {way.back().x, 1.1f, way.back().z});
    // The whole trail hangs below this one object, so one switch shows or hides the chevrons and
    // the arrow together.
    guide.SetActive(shown);
    return guide;
}

// A gold tag with a pointing label, for the walking stick and the interact button.
GameObject& AddHand(ui::Parent parent, const char* name, const char* label, const ui::RectPlacement& rect)
{
    Image& tag = ui::MakePanel(parent, name, rect, Palette::gold, rect.size.y * 0.5f);
    // Neither the tag nor its text takes pointer hits, so they cannot swallow a press meant for a
    // control behind them.
    tag.raycastTarget = false;
    Text& text = ui::MakeText(tag, "Text", label, ui::RectPlacement::Fill(), {30, Palette::ink, TextAnchor::MiddleCenter, true});
    text.raycastTarget = false;
    return tag.gameObject();
}

// The scene's first object of this name, switched on or not.
GameObject* FindPlaced(const Scene& scene, std::string_view name)
{
    // Destroyed objects can still be in the list, so they are passed over. The scene keeps
    // ownership of the result, which is null when nothing matches.
    for (const auto& object : scene.objects()) {
        if (object->name() == name && !object->isDestroyed()) {
            return object.get();
        }
    }
    return nullptr;
}

// Reuses a CanvasGroup already on the object, so a second one is never stacked on it. Null passes
// through, which lets a failed FindPlaced be handed in directly.
CanvasGroup* GroupOn(GameObject* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    CanvasGroup* group = object->GetComponent<CanvasGroup>();
    return group != nullptr ? group : &ui::AddCanvasGroup(*object);
}

// The script sits on the canvas object and not on the panel, so switching the panel off leaves the
// script's own object active.
void AddDialogue(Scene& scene)
{
    Canvas& canvas = ui::MakeCanvas(scene, UiNames::TutorialCanvas, 4);
    BookReadingScript& dialogue = *canvas.gameObject().AddComponent<BookReadingScript>();
    const ui::RectPlacement overTheRoom = ui::RectPlacement::At(TextAnchor::UpperCenter, {760, 230}, {-20, -126});
    Image& panel = ui::MakePanel(canvas, UiNames::DialogueHolder, overTheRoom, Palette::cream, 24);
    ui::MakePanel(panel, "Ribbon", ui::RectPlacement::At(TextAnchor::UpperLeft, {220, 44}, {24, 22}), Palette::red, 14);
    ui::MakeText(panel, "Speaker", "YOUR GUIDE", ui::RectPlacement::At(TextAnchor::UpperLeft, {220, 44}, {24, 22}),
                 {24, Palette::cream, TextAnchor::MiddleCenter, true});
    dialogue.Task = &ui::MakeText(panel, UiNames::DialogueTask, "", ui::RectPlacement::Insets(kTaskInsetX, kTaskInsetBottom, kTaskInsetX, kTaskInsetTop),
                                  {31, Palette::ink, TextAnchor::UpperLeft, false});
    dialogue.nextButton = &look::AddButton(panel, UiNames::NextButton, "NEXT",
                                           ui::RectPlacement::At(TextAnchor::LowerRight, {190, 66}, {-24, 14}), Palette::green, 32);
    dialogue.SkipButton = &look::AddButton(panel, UiNames::SkipButton, "SKIP TUTORIAL",
                                           ui::RectPlacement::At(TextAnchor::LowerLeft, {250, 56}, {24, 18}), Palette::grey, 24);
    // At the chair and at the register the panel keeps to the lower left corner, a little
    // smaller: over the tool bar's lower buttons (only the style's tool is usable), clear
    // of the head being groomed, of the DUE figures and of the customer paying.
    auto& placement = *panel.gameObject().AddComponent<GuidePanelPlacement>();
    placement.panel = panel.gameObject().GetComponent<RectTransform>();
    placement.home = overTheRoom;
    const ui::RectPlacement corner = ui::RectPlacement::At(TextAnchor::LowerLeft, kCornerPanel, {12, 12});
    const WorkingAreaController* chairs = scene.FindObjectOfType<WorkingAreaController>(true);
    // A missing working area or register canvas gives a null view, which GuidePanelPlacement
    // skips, so the panel then stays at home. If both views were shown, this first entry would
    // win.
    placement.placements[0] = {chairs != nullptr ? chairs->SeatCamera : nullptr, corner, kCornerScale};
    placement.placements[1] = {FindPlaced(scene, UiNames::CashCanvas), corner, kCornerScale};
    panel.gameObject().SetActive(false);
    dialogue.dailogueHolder = &panel.gameObject();
    dialogue.story = LoadTutorialLines();
    dialogue.JoyStickController = GroupOn(FindPlaced(scene, "Joystick"));
    // The chair view's grooming controls, which the reference step fades.
    const WorkingAreaController* area = scene.FindObjectOfType<WorkingAreaController>(true);
    // The working area's own group is preferred. Otherwise the object is looked up by name and
    // given a group if it has none, and the field ends up null when neither exists.
    dialogue.WorkingController = area != nullptr && area->SeatCanvasItems != nullptr ? area->SeatCanvasItems
                                                                                       : GroupOn(FindPlaced(scene, UiNames::SeatCanvasItems));
}

} // namespace

std::vector<std::string> LoadTutorialLines()
{
    const ContentFile file = ContentFile::Load(kDialogueFile);
    file.root().RejectUnknownFields({"tutorial"});
    std::vector<std::string> lines = file.root().GetStrings("tutorial");
    // The count must match exactly, so adding or removing a line in the content file means
    // changing kTutorialLineCount too.
    if (static_cast<int>(lines.size()) != kTutorialLineCount) {
        file.root().Fail("tutorial", "holds " + std::to_string(lines.size()) + " lines; the tutorial day reads exactly " +
                                         std::to_string(kTutorialLineCount));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) {
            file.root().Fail("tutorial", "line " + std::to_string(i) + " is empty; every step needs its words");
        }
    }
    return lines;
}

TutorialController& AddShopTutorial(Scene& scene, const ShopRoomLayout& room)
{
    TutorialController& guide = *scene.CreateGameObject("TutorialController").AddComponent<TutorialController>();
    // Only the first leg of the route starts visible; the other three are built now and left
    // switched off.
    guide.startToDoor = &AddGuide(scene, "startToDoor", kStartToDoor, true);
    guide.doorToSofa = &AddGuide(scene, "doorToSofa", kDoorToSofa, false);
    guide.sofaToChair = &AddGuide(scene, "sofaToChair", kSofaToChair, false);
    guide.ChairToCashRegister = &AddGuide(scene, "ChairToCashRegister", kChairToRegister, false);
    // The arrow is a child that bobs and turns by itself, and this still parent is the handle that
    // shows or hides it.
    GameObject& counterArrow = scene.CreateGameObject("arrowPointing");
    AddDownArrow(counterArrow, kPaymentArrow);
    counterArrow.SetActive(false);
    guide.arrowPointing = &counterArrow;

    GameObject* hud = scene.Find("ShopCanvas");
    // The HUD is the parent of both hand tags, so the build cannot go on without it. A missing
    // interact button merely leaves InteractableButton null.
    if (hud == nullptr) {
        throw ContentError("the tutorial needs the walking HUD \"ShopCanvas\"; build the day's screens first");
    }
    guide.joyStickHand = &AddHand(*hud, "joyStickHand", "DRAG HERE TO WALK",
                                  ui::RectPlacement::At(TextAnchor::LowerLeft, {330, 66}, {90, 250}));
    GameObject& interactHand = AddHand(*hud, "interactableHand", "TAP USE  >",
                                       ui::RectPlacement::At(TextAnchor::LowerRight, {210, 66}, {-260, 200}));
    guide.interactableHand = &interactHand;
    guide.InteractableButton = FindPlaced(scene, UiNames::InteractButton);

    if (auto* door = room.doorTrigger.transform->gameObject().GetComponent<SlidingDoor>()) {
        // The callback captures nothing, so it holds no pointer into this scene. It raises the
        // event at every report from the door, with no filter for the first time.
        door->onPlayerEntered = [] { DayEvents::Get().doorReached.Raise(); };
    }
    AddDialogue(scene);
    return guide;
}

} // namespace bd
