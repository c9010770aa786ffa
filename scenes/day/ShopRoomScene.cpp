/*
 * Builds the whole shop scene in code, from the room's model to the keyboard shortcuts. BuildShop
 * does the work in a fixed order for both public builders; the day-end builder then hangs one more
 * component on the day controller it returns. The ShopRoomLayout that comes back from
 * BuildShopRoom ties the steps together: its boxes and markers tell the helpers which objects to
 * put components on and where things stand. The player, the day controller and the settings button
 * are made by one step and passed to later ones, so a step can't move above the one that yields
 * its argument.
 */
#include "scenes/day/ShopRoomScene.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "base/UiNames.h"
#include "frontend/LoadingInGame.h"
#include "frontend/ShopExits.h"
#include "game/customers/AICharacterControl.h"
#include "game/customers/FootStep.h"
#include "game/day/GameplayController.h"
#include "game/day/ShopDoorSounds.h"
#include "game/customers/SofaSittingHandler.h"
#include "game/customers/StyleHandler.h"
#include "game/grooming/WorkingAreaController.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/kits/firstperson/FirstPersonController.h"
#include "platform/kits/firstperson/SlidingDoor.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "scenes/day/DayEndPreview.h"
#include "scenes/day/DayTuningTable.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"
#include "scenes/room/PriceBoard.h"
#include "scenes/frontend/SettingsPanel.h"
#include "scenes/customers/ShopCustomers.h"
#include "scenes/day/ShopDayScreens.h"
#include "scenes/day/ShopKeys.h"
#include "scenes/room/ShopMirror.h"
#include "scenes/register/ShopRegister.h"
#include "scenes/room/ShopRoom.h"
#include "scenes/tutorial/ShopTutorial.h"
#include "scenes/grooming/ShopWorkingArea.h"
#include "scenes/customers/StyleTable.h"
#include "scenes/customers/ShopCustomers.h"
#include "scenes/day/ShopDayScreens.h"
#include "scenes/day/ShopKeys.h"
#include "scenes/frontend/SettingsPanel.h"
#include "scenes/grooming/ShopWorkingArea.h"
#include "scenes/register/ShopRegister.h"
#include "scenes/room/ShopMirror.h"
#include "scenes/room/ShopRoom.h"
#include "scenes/tutorial/ShopTutorial.h"
#include "services/SoundSetup.h"
#include "services/clips/GameSounds.h"

namespace bd {
namespace {

using look::Palette;

// Offset of the Head object above the Player object's origin, not above the capsule's centre.
constexpr float kEyeHeight = 1.6f;
constexpr float kStartPitch = 8.0f;
// Delay handed to the lit trail on the floor (FootStep::delayTime); the player's own step sounds
// take their timing from the first-person controller instead.
constexpr float kFootstepPace = 0.35f;
// Key looked up in the GameSounds bank, so it has to match a name there exactly.
constexpr std::string_view kFootstepClip = "Footstep";

// The player in first person at the start marker: the character capsule, the kit's
// controller turning the body (yaw) and the head (pitch), the camera at eye height and
// the footstep sounds, which the settings popup switches with the sound effects.
FirstPersonController& AddPlayer(Scene& scene, const ShopMarker& start)
{
    GameObject& player = scene.CreateGameObject("Player");
    player.setTag("Player");
    player.transform().SetPositionAndRotation(start.position, start.rotation);
    CharacterController& body = *player.AddComponent<CharacterController>();
    // The capsule is centred 0.9 above the object's origin, the same origin that the start marker
    // places and that the eye height is measured from.
    body.center = {0.0f, 0.9f, 0.0f};
    // Body, head and camera are nested: turning the body carries the head and camera round with
    // it, while pitching the head leaves the capsule upright.
    GameObject& head = scene.CreateGameObject("Head", &player.transform());
    head.transform().setLocalPosition({0.0f, kEyeHeight, 0.0f});
    AddShopEyes(scene.CreateGameObject("Main Camera", &head.transform()));

    AudioSource& steps = *player.AddComponent<AudioSource>();
    steps.setClip(&GameSounds::Bank().Get(kFootstepClip));
    FirstPersonController& controller = *player.AddComponent<FirstPersonController>();
    controller.head = &head.transform();
    // The clip is read from the source at each step, so a later setClip changes the sound without
    // touching this callback. The reference stays good because the source sits on the same object
    // as the controller that holds the lambda.
    controller.onFootstep = [&steps] { steps.PlayOneShot(steps.clip()); };
    // The yaw comes from the same marker that turned the body above, so the controller's own
    // angles agree with the transform from the start.
    controller.SetLook(start.rotation.eulerAngles().y, kStartPitch);
    return controller;
}

// The room model's boxes become what the day collides with and what its triggers see;
// each box's object is scaled to half the box, so a collider of size 2 fills it.
void AddRoomColliders(const ShopRoomLayout& room)
{
    for (const ShopBox& box : room.colliders) {
        // Example: a box 3 wide has an object scale of 1.5, and 2 x 1.5 gives a collider 3 wide
        // again.
        box.transform->gameObject().AddComponent<BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
    }
    for (const ShopBox& box : room.triggers) {
        BoxCollider& trigger = *box.transform->gameObject().AddComponent<BoxCollider>();
        trigger.size = {2.0f, 2.0f, 2.0f};
        // A trigger reports who is inside it but does not block movement, which is what sets these
        // boxes apart from the solid ones above.
        trigger.isTrigger = true;
    }
}

// The sliding door opens for whoever comes near; the shop hears it open and close.
void AddDoor(const ShopRoomLayout& room)
{
    GameObject& doorway = room.doorTrigger.transform->gameObject();
    SlidingDoor& door = *doorway.AddComponent<SlidingDoor>();
    // The layout must have found both panels: their pointers are dereferenced here without a
    // check.
    door.leftPanel = &room.doorPanelLeft->transform();
    door.rightPanel = &room.doorPanelRight->transform();
    // The offset is one panel width along x, so a change to the panel model's width carries over
    // to how far the door opens.
    door.openOffset = {room.doorPanelWidth, 0.0f, 0.0f};
    ShopDoorSounds& sounds = *doorway.AddComponent<ShopDoorSounds>();
    // Both callbacks hold a reference to the sounds component, which lives on the same doorway
    // object as the door that calls them.
    door.onOpen = [&sounds] { sounds.DoorOpened(); };
    door.onClose = [&sounds] { sounds.DoorClosed(); };
}

// Footprints that light up one after another from the street to the door.
void AddFootstepTrail(Scene& scene, const ShopRoomLayout& room)
{
    GameObject& trailObject = scene.CreateGameObject("FootStepTrail");
    // Switched off while it is being filled, so that FootStep does not begin its run with an empty
    // list and no delay; the last line of this function switches it on.
    trailObject.SetActive(false);
    FootStep& trail = *trailObject.AddComponent<FootStep>();
    trail.delayTime = kFootstepPace;
    // One material serves every print, so changing it recolours the whole trail.
    auto print = Material::Create(ShaderKind::Unlit, Palette::gold);
    int index = 0;
    for (const ShopMarker& place : room.footsteps) {
        // A sole and a heel; the markers already take the left and right foot by turns.
        GameObject& step = scene.CreateGameObject("FootPrint" + std::to_string(index), place.transform);
        // Each pair is a position and a scale for a flattened cylinder. With a cylinder one unit
        // across, the sole covers z from -0.05 to 0.21 and the heel from -0.225 to -0.095, which
        // leaves a gap of 0.045 between them.
        for (const auto& [at, scale] : {std::pair{Vector3{0.0f, 0.005f, 0.08f}, Vector3{0.15f, 0.004f, 0.26f}},
                                        std::pair{Vector3{0.0f, 0.005f, -0.16f}, Vector3{0.12f, 0.004f, 0.13f}}}) {
            GameObject& part = scene.CreateGameObject("Print", &step.transform());
            part.transform().setLocalPosition(at);
            part.transform().setLocalScale(scale);
            part.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cylinder), print);
        }
        // Every footprint starts hidden, and its two parts with it. The prints hang under the
        // room's markers rather than under the trail object, so switching the trail object off
        // does not hide a print that is already lit.
        step.SetActive(false);
        // The list keeps the order of room.footsteps, so the markers have to run from the street
        // to the door.
        trail.FootStepList.push_back(&step);
        ++index;
    }
    trailObject.SetActive(true);
}

// Creates the day controller, loads its tuning, connects its exits and gives it the places it
// sends people to. Its sofa list is filled here as well, and the later builders receive the
// controller by reference.
GameplayController& AddDayController(Scene& scene, const ShopRoomLayout& room)
{
    GameObject& object = scene.CreateGameObject("GameplayController");
    GameplayController& day = *object.AddComponent<GameplayController>();
    day.tuning = LoadDayTuning();
    ConnectShopExits(day);
    day.characterPlace = room.footstepStart.transform;
    day.outsidePoint = room.outsidePoint.transform;
    // Each sofa's handler sits on its "Sofa" trigger in front of it: where a new customer
    // walks first, and where it is given its exact point.
    const std::array<const std::array<ShopMarker, 3>*, 2> points{&room.sofaAPoints, &room.sofaBPoints};
    // The trigger at index i is matched with the points at index i, so the layout's triggers must
    // come in the order A, B and number no more than the two point sets.
    for (std::size_t i = 0; i < room.sofaTriggers.size(); ++i) {
        SofaSittingHandler& sofa = *room.sofaTriggers[i].transform->gameObject().AddComponent<SofaSittingHandler>();
        for (const ShopMarker& point : *points[i]) {
            sofa.sittingPoints.push_back(point.transform);
        }
        // One flag per sitting point under the same index, so the flags can only be sized once the
        // points are in.
        sofa.availablePoint.assign(sofa.sittingPoints.size(), false);
        day.sofaArea.push_back(&sofa);
    }
    return day;
}

// Builds the overlay shown while the shop closes and hands its parts to LoadingInGame, which
// switches them. The component sits on the holder and the popup is a child of it.
void AddLoadingOverlay(Scene& scene)
{
    Canvas& canvas = ui::MakeCanvas(scene, "LoadingInGameCanvas", 15);
    RectTransform& holder = ui::MakeRect(canvas, "LoadingInGame", ui::RectPlacement::Fill());
    LoadingInGame& overlay = *holder.gameObject().AddComponent<LoadingInGame>();

    Image& popup = ui::MakePanel(holder, UiNames::LoadingPopup, ui::RectPlacement::Fill(), Palette::backdrop.withAlpha(0.96f));
    look::AddTitleRibbon(popup, ui::RectPlacement::At(TextAnchor::UpperCenter, {520, 118}, {0, -40}), 80);
    // The bar and both text lines share this x offset, so they stay in one column when the popup's
    // layout shifts.
    constexpr float kColumn = look::kPopupOffsetX;
    Image& bar = look::AddProgressBar(popup, "Bar", ui::RectPlacement::Center({640, 54}, {kColumn, 0}));
    RectTransform& plain = ui::MakeRect(popup, UiNames::LoadingText, ui::RectPlacement::Center({700, 46}, {kColumn, -64}));
    look::AddShadowedText(plain, "Label", "Closing up the shop...", ui::RectPlacement::Fill(),
                          {32, Palette::cream, TextAnchor::MiddleCenter, true});
    // Takes the very same rectangle as the plain line, so the two would print over each other if
    // both were active.
    RectTransform& withAd = ui::MakeRect(popup, UiNames::LoadingAdText, ui::RectPlacement::Center({700, 46}, {kColumn, -64}));
    look::AddShadowedText(withAd, "Label", "Closing up... an ad is coming up", ui::RectPlacement::Fill(),
                          {32, Palette::gold, TextAnchor::MiddleCenter, true});
    // Only the popup is hidden. The holder stays active, so the LoadingInGame component on it is
    // not disabled along with the picture.
    popup.gameObject().SetActive(false);

    overlay.LoadingPopup = &popup.gameObject();
    overlay.LoadingText = &plain.gameObject();
    overlay.LoadingAdText = &withAd.gameObject();
    overlay.Bar = &bar;
}

} // namespace

namespace {

// Runs every builder of the shop once and returns the day controller, which the scene's object
// owns. The room comes first because almost every later step reads its layout.
GameplayController& BuildShop(Scene& scene)
{
    EnsureAdsManager(scene);
    EnsureBackgroundMusic(scene);
    AddSoundManager(scene, true);

    const ShopRoomLayout room = BuildShopRoom(scene);
    DressPriceBoard(*room.root, LoadStyles()); // the board lists the style table's own prices
    AddShopMirror(room);
    AddRoomColliders(room);
    AddDoor(room);
    FirstPersonController& player = AddPlayer(scene, room.playerStart);
    AddFootstepTrail(scene, room);

    GameplayController& day = AddDayController(scene, room);
    AddShopCustomers(scene, room, player, day);
    Button& settingsOpen = AddShopDayScreens(scene, day);
    // The controller is looked up by name and used at once, so an earlier step must already have
    // created an object with exactly this name that carries the component.
    AddShopWorkingArea(scene, *scene.Find("WorkingAreaController")->GetComponent<WorkingAreaController>(), player);
    AddShopRegister(scene, room, player.gameObject());
    AddShopTutorial(scene, room);
    // The button that opens the settings belongs to the day's screens, so those have to be built
    // before this panel.
    SettingPopup& settings = AddSettingsPanel(scene, &settingsOpen, 10);
    // The same controller fills both roles, so the popup's settings for the character and for
    // looking around act on one object.
    settings.myCharacter = &player;
    settings.mouseLook = &player;
    AddLoadingOverlay(scene);
    AddShopKeys(scene);
    return day;
}

} // namespace

void BuildShopRoomScene(Scene& scene) { BuildShop(scene); }

void BuildShopDayEndScene(Scene& scene)
{
    GameplayController& day = BuildShop(scene);
    // The pointer is set after AddComponent returns, so DayEndPreview cannot rely on it in its
    // constructor.
    scene.CreateGameObject("DayEndPreview").AddComponent<DayEndPreview>()->day = &day;
}

} // namespace bd
