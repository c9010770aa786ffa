/*
 * Assembles the playable shop: services, room, player, footprints, day controller, screens and
 * loading overlay. The room builder returns a set of markers, and the later steps take their
 * positions and objects from it. BuildShop keeps the order the parts depend on and returns the day
 * controller, which the plain shop scene ignores and the day-end scene passes to a preview
 * component. Objects are tied together by raw pointers between things in the same scene; the
 * customer template is a function-local static instead.
 */
#include "scenes/ShopRoomScene.h"

#include <memory>
#include <string>

#include "frontend/LoadingInGame.h"
#include "game/AICharacterControl.h"
#include "game/FootStep.h"
#include "game/GameplayController.h"
#include "game/ShopDoorSounds.h"
#include "game/SofaSittingHandler.h"
#include "game/StyleHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "scenes/DayEndPreview.h"
#include "scenes/FrontendLook.h"
#include "scenes/PersistentServices.h"
#include "scenes/SettingsPanel.h"
#include "scenes/ShopDayScreens.h"
#include "scenes/ShopStandInRoom.h"
#include "services/SoundSetup.h"

namespace bd {
namespace {

using look::Palette;

// Height of the camera above the Player object, whose own position is taken from the start marker.
constexpr float kEyeHeight = 1.6f;
constexpr float kFootstepPace = 0.35f;

// The mesh goes on a child object, so its offset and scale shape that part alone and leave the
// root, which carries the behaviour components, unscaled.
void AddRenderer(GameObject& object, PrimitiveType type, Color color, Vector3 at, Vector3 scale)
{
    GameObject& part = object.scene().CreateGameObject(object.name() + " Mesh", &object.transform());
    part.transform().setLocalPosition(at);
    part.transform().setLocalScale(scale);
    part.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(type), Material::Create(ShaderKind::Lit, color));
}

// Every customer is a copy of this: a simple figure carrying the agent and the style
// the day controller sets. Placed inactive, as a template in the scene would be.
const Prefab& CustomerTemplate()
{
    // Made on the first call and kept until the program ends. The controller stores its address,
    // so the template has to outlive each scene that uses it.
    static const Prefab customer{"Customer", [](GameObject& root) {
                                     AddRenderer(root, PrimitiveType::Capsule, Color::Hex(0x4C6FA8), {0, 0.85f, 0},
                                                 {0.55f, 0.85f, 0.4f});
                                     AddRenderer(root, PrimitiveType::Sphere, Color::Hex(0xE2B08A), {0, 1.85f, 0},
                                                 {0.36f, 0.4f, 0.38f});
                                     root.AddComponent<AICharacterControl>();
                                     root.AddComponent<StyleHandler>();
                                     root.SetActive(false);
                                 }};
    return customer;
}

// The first person's eyes at the start marker; the movement kit moves this object.
void AddPlayerView(Scene& scene, const Transform& start)
{
    GameObject& player = scene.CreateGameObject("Player");
    player.transform().SetPositionAndRotation(start.position(), start.rotation());
    GameObject& eyes = scene.CreateGameObject("Main Camera", &player.transform());
    eyes.setTag("MainCamera");
    // The eyes are a child of the player, so moving or turning the player carries the camera
    // along; the 6 degree tilt is added on top of the start marker's rotation.
    eyes.transform().setLocalPosition({0.0f, kEyeHeight, 0.0f});
    eyes.transform().setLocalEulerAngles({6.0f, 0.0f, 0.0f});
    Camera& camera = *eyes.AddComponent<Camera>();
    camera.fieldOfView = 62.0f;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 80.0f;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = Color::Hex(0x9CC3DD);
}

// Footprints that light up one after another from the street to the door.
void AddFootstepTrail(Scene& scene, const ShopRoomMarkers& markers)
{
    GameObject& trailObject = scene.CreateGameObject("FootStepTrail");
    // Switched off while the pace and the list are filled in, so that FootStep does not begin with
    // an empty list.
    trailObject.SetActive(false);
    FootStep& trail = *trailObject.AddComponent<FootStep>();
    trail.delayTime = kFootstepPace;
    // One material serves all the prints.
    auto print = Material::Create(ShaderKind::Unlit, Palette::gold.withAlpha(1.0f));
    for (Transform* place : markers.footsteps) {
        GameObject& step = place->gameObject();
        GameObject& mark = scene.CreateGameObject("Print", &step.transform());
        mark.transform().setLocalScale({0.16f, 0.01f, 0.32f});
        mark.AddComponent<MeshRenderer>(PrimitiveMesh::Shared(PrimitiveType::Cylinder), print);
        // The marker's own object is switched, and the print goes with it as its child. The list
        // keeps the order of the markers, which is the order of the trail.
        step.SetActive(false);
        trail.FootStepList.push_back(&step);
    }
    trailObject.SetActive(true);
}

GameplayController& AddDayController(Scene& scene, const ShopRoomMarkers& markers)
{
    GameObject& object = scene.CreateGameObject("GameplayController");
    GameplayController& day = *object.AddComponent<GameplayController>();
    day.Character = &CustomerTemplate();
    day.characterPlace = markers.customerSpawn;
    day.outsidePoint = markers.outside;
    // sofas and sofaPoints run in parallel, so there must be a list of points for each sofa; a
    // missing one would be read past the end.
    for (std::size_t i = 0; i < markers.sofas.size(); ++i) {
        SofaSittingHandler& sofa = *markers.sofas[i]->gameObject().AddComponent<SofaSittingHandler>();
        sofa.sittingPoints = markers.sofaPoints[i];
        // One flag per sitting point, all false at first: a sofa with three points gets three.
        // Both lists must keep the same length.
        sofa.availablePoint.assign(sofa.sittingPoints.size(), false);
        day.sofaArea.push_back(&sofa);
    }
    return day;
}

void AddLoadingOverlay(Scene& scene)
{
    Canvas& canvas = ui::MakeCanvas(scene, "LoadingInGameCanvas", 15);
    // The component sits on this holder, which stays active, while only the popup inside it is
    // hidden. Putting it on the popup would switch the component off too.
    RectTransform& holder = ui::MakeRect(canvas, "LoadingInGame", ui::RectPlacement::Fill());
    LoadingInGame& overlay = *holder.gameObject().AddComponent<LoadingInGame>();

    Image& popup = ui::MakePanel(holder, "LoadingPopup", ui::RectPlacement::Fill(), Palette::backdrop.withAlpha(0.96f));
    look::AddTitleRibbon(popup, ui::RectPlacement::At(TextAnchor::UpperCenter, {520, 118}, {0, -40}), 80);
    constexpr float kColumn = look::kPopupOffsetX;
    Image& bar = look::AddProgressBar(popup, "Bar", ui::RectPlacement::Center({640, 54}, {kColumn, 0}));
    RectTransform& plain = ui::MakeRect(popup, "LoadingText", ui::RectPlacement::Center({700, 46}, {kColumn, -64}));
    look::AddShadowedText(plain, "Label", "Closing up the shop...", ui::RectPlacement::Fill(),
                          {32, Palette::cream, TextAnchor::MiddleCenter, true});
    // Takes the same place as the plain line above it. The overlay receives both objects, so it
    // can show one instead of the other.
    RectTransform& withAd = ui::MakeRect(popup, "LoadingAdText", ui::RectPlacement::Center({700, 46}, {kColumn, -64}));
    look::AddShadowedText(withAd, "Label", "Closing up... an ad is coming up", ui::RectPlacement::Fill(),
                          {32, Palette::gold, TextAnchor::MiddleCenter, true});
    popup.gameObject().SetActive(false);

    overlay.LoadingPopup = &popup.gameObject();
    overlay.LoadingText = &plain.gameObject();
    overlay.LoadingAdText = &withAd.gameObject();
    overlay.Bar = &bar;
}

} // namespace

namespace {

// The order matters. The markers place everything after them, the controller must exist before the
// screens store pointers in it, and the screens return the button that the settings panel needs.
GameplayController& BuildShop(Scene& scene)
{
    EnsureAdsManager(scene);
    EnsureBackgroundMusic(scene);
    AddSoundManager(scene, true);

    const ShopRoomMarkers markers = BuildStandInShopRoom(scene);
    // playerStart is dereferenced without a check, as is the door below, so the room builder must
    // set both.
    AddPlayerView(scene, *markers.playerStart);
    AddFootstepTrail(scene, markers);
    markers.door->gameObject().AddComponent<ShopDoorSounds>();

    GameplayController& day = AddDayController(scene, markers);
    Button& settingsOpen = AddShopDayScreens(scene, day);
    AddSettingsPanel(scene, &settingsOpen, 10);
    AddLoadingOverlay(scene);
    return day;
}

} // namespace

void BuildShopRoomScene(Scene& scene) { BuildShop(scene); }

void BuildShopDayEndScene(Scene& scene)
{
    GameplayController& day = BuildShop(scene);
    // The preview lives in the same scene as the controller it points to. Apart from this extra
    // object the scene is the ordinary shop.
    scene.CreateGameObject("DayEndPreview").AddComponent<DayEndPreview>()->day = &day;
}

} // namespace bd
